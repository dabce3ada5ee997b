// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/listboxaccessible.h"

#include "widgets/listbox.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace platform {

namespace {

// One row of a list box. It reads everything from the list when asked, so
// it stays right while the list's lines are placed anew; rows are never
// taken away.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(TListBox* list, int row) : list_(list), row_(row) {}

    int row() const { return row_; }
    const TListBox* list() const { return list_; }

    // The pointer clears itself when the list is destroyed, so a row that outlives its list
    // answers false here instead of reading freed memory. With 3 entries, rows 0 to 2 are valid.
    bool isValid() const override { return list_ && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect() is in viewport coordinates while a reader expects screen ones, so the
        // corner is mapped and the size kept.
        const QRect shown = list_->visualRect(index());
        return QRect(list_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = list_->selectionModel()->isSelected(index());
        s.focused = list_->hasFocus() && list_->currentRow() == row_;
        s.active = s.focused;
        s.disabled = !list_->isEnabled();
        s.invisible = !list_->isVisible();
        // A row cut by the viewport's edge still intersects it and counts as on screen.
        s.offscreen = s.invisible || !list_->viewport()->rect().intersects(list_->visualRect(index()));
        return s;
    }

private:
    // Looked up afresh on each call, since a QModelIndex is not meant to be kept across model
    // changes.
    QModelIndex index() const { return list_->model()->index(row_, 0); }

    QPointer<TListBox> list_;
    int row_;
};

// Makes the row objects on demand and holds their ids, so that asking for the same row again gives
// the same object.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(TListBox* list) : QAccessibleWidget(list, QAccessible::List) {}

    ~ListAccessible() override
    {
        // The rows have no QObject whose destruction would make Qt drop them, so they must be
        // deleted by id.
        for (QAccessible::Id id : std::as_const(rows_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->count(); }

    QAccessibleInterface* child(int row) const override
    {
        // Also catches the row -1 that focusChild() may pass when no row is current.
        if (row < 0 || row >= list()->count())
            return nullptr;
        if (const auto made = rows_.constFind(row); made != rows_.constEnd())
            return QAccessible::accessibleInterface(*made);
        auto* iface = new RowAccessible(list(), row);
        // Registering hands the object to Qt's accessibility cache; only the id is kept here.
        rows_.insert(row, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        // The inverse of child(): child(5) gives back 5, while a null pointer, a row of another
        // list box or a row past the end gives -1.
        return row && row->list() == list() && row->isValid() ? row->row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point comes in screen coordinates, and indexAt() takes viewport ones.
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        return list()->hasFocus() ? child(list()->currentRow()) : nullptr;
    }

private:
    TListBox* list() const { return static_cast<TListBox*>(widget()); }

    // Row number to id; mutable because the const child() fills it.
    mutable QHash<int, QAccessible::Id> rows_; // the rows a reader asked for
};

} // namespace

QAccessibleInterface* listBoxAccessible(const QString&, QObject* object)
{
    if (auto* list = dynamic_cast<TListBox*>(object))
        return new ListAccessible(list);
    // Null lets Qt go on to the other installed factories.
    return nullptr;
}

} // namespace platform
