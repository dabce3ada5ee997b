// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/listbox.h"

#include "widgets/listboxaccessible.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

// The entries by position: runs of consecutive lines of one owner each,
// since a later placing replaces only the first entries.
class ListEntries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The list is flat: a valid parent is an entry, and entries have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows_)
            return {};
        if (role != Qt::DisplayRole)
            return {};
        // Asks for one character more than is drawn, so that shown() can tell a longer entry from
        // one that just fits without fetching all of it.
        return shown(text(index.row(), TListBox::shownLength + 1));
    }

    // Entry `row`'s text, to `most` characters.
    QString text(int row, qsizetype most) const
    {
        // upper_bound finds the first run that starts after the row, and the one before it holds
        // the row: with runs starting at 0, 3 and 10, row 5 is in the second. The row must exist,
        // or there may be no run to step back to.
        const auto run = std::prev(std::upper_bound(runs_.begin(), runs_.end(), row,
                                                    [](int r, const Run& each) { return r < each.firstRow; }));
        return run->lines->text(run->firstLine + (row - run->firstRow), most);
    }

    // The first entry of [from, to) that begins with `prefix`, or -1: each
    // run's owner finds it among its lines.
    int find(QStringView prefix, int from, int to) const
    {
        // Runs are in row order, so the first hit is the lowest matching row. Each run is searched
        // only where it overlaps [from, to).
        for (size_t r = 0; r < runs_.size(); ++r) {
            const Run& run = runs_[r];
            const int end = r + 1 < runs_.size() ? runs_[r + 1].firstRow : rows_;
            const int first = std::max(from, run.firstRow);
            const int last = std::min(to, end);
            if (first >= last)
                continue;
            const qsizetype found = run.lines->find(prefix, run.firstLine + (first - run.firstRow),
                                                    run.firstLine + (last - run.firstRow));
            if (found >= 0)
                return int(found - run.firstLine) + run.firstRow;
        }
        return -1;
    }

    void place(std::shared_ptr<const ListLines> lines)
    {
        // Qt counts rows in int, so lines past INT_MAX are left out here; TListBox::place reports
        // them.
        const int placed = int(std::min<qsizetype>(lines->count(), INT_MAX));
        const int before = rows_;
        std::vector<Run> runs{{std::move(lines), 0, 0}};
        for (size_t r = 0; r < runs_.size(); ++r) {
            const int end = r + 1 < runs_.size() ? runs_[r + 1].firstRow : rows_;
            const int skipped = std::max(0, placed - runs_[r].firstRow);
            if (runs_[r].firstRow + skipped < end)
                runs.push_back({runs_[r].lines, runs_[r].firstLine + skipped, runs_[r].firstRow + skipped});
        }
        // Qt needs the insertion announced before the row count changes and ended after it. Only
        // rows beyond the old end are new.
        if (placed > before)
            beginInsertRows({}, before, placed - 1);
        runs_ = std::move(runs);
        rows_ = std::max(before, placed);
        if (placed > before)
            endInsertRows();
        // Rows that existed before and are now covered keep their number but have another text.
        if (std::min(before, placed) > 0)
            emit dataChanged(index(0), index(std::min(before, placed) - 1), {Qt::DisplayRole});
    }

private:
    // Shows the owner's lines from firstLine on at the rows from firstRow on. The length is not
    // stored: a run ends where the next begins, the last one at rows_. The shared pointer keeps
    // the owner alive while the run is in use.
    struct Run {
        std::shared_ptr<const ListLines> lines;
        qsizetype firstLine;
        int firstRow;
    };

    // Draws an entry's first shownLength characters at most, then "…": laying
    // out an entry of millions of characters would hold up every repaint. A
    // lone LF is drawn as a blank, as the list has one line for each entry.
    static QString shown(QString text)
    {
        if (text.size() > TListBox::shownLength) {
            qsizetype cut = TListBox::shownLength;
            if (text[cut - 1].isHighSurrogate())
                --cut; // keeps a surrogate pair whole
            text.truncate(cut);
            text += u'…';
        }
        return text.replace(u'\n', u' ');
    }

    // Sorted by firstRow and starting at row 0; empty until the first placing.
    std::vector<Run> runs_;
    int rows_ = 0;
};

TListBox::TListBox(QWidget* parent) : QAbstractItemView(parent), entries_(new ListEntries(this))
{
    // The factory serves the whole application, so a static's initializer installs it once, with
    // the first list made.
    [[maybe_unused]] static const bool readable = [] {
        QAccessible::installFactory(listBoxAccessible);
        return true;
    }();
    setModel(entries_);
    setSelectionMode(SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TListBox::place(std::shared_ptr<const ListLines> lines)
{
    // Taken before the move, which leaves `lines` null. The rows that fit are already in place
    // when the exception is thrown.
    const bool fits = lines->count() <= INT_MAX;
    entries_->place(std::move(lines));
    if (!fits)
        throw unableToInsert();
}

Exception TListBox::unableToInsert()
{
    return Exception(QStringLiteral("Unable to insert a line"));
}

int TListBox::count() const
{
    return entries_->rowCount();
}

QString TListBox::entry(int i) const
{
    // The whole text, where data() gives a shortened one for drawing.
    return entries_->text(i, std::numeric_limits<qsizetype>::max());
}

QStringList TListBox::entries() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << entry(i);
    return out;
}

int TListBox::currentRow() const
{
    // Gives -1 when no entry is current, the row of an invalid index.
    return currentIndex().row();
}

void TListBox::setCurrentRow(int row)
{
    setCurrentIndex(entries_->index(row));
}

void TListBox::setItemHeight(int height)
{
    // At least 1, since rowsShown and rowAtY divide by the height.
    itemHeight_ = std::max(1, height);
    updateGeometries();
}

// The vertical scroll bar counts rows, not pixels, so that any number of
// rows can be scrolled through.
int TListBox::topRow() const
{
    return verticalScrollBar()->value();
}

int TListBox::rowsShown() const
{
    // Counts whole rows only, but at least one, so that the page keys still move in a very low
    // viewport.
    return std::max(1, viewport()->height() / itemHeight_);
}

qint64 TListBox::rowAtY(int y) const
{
    // Rounds down, where integer division would round towards zero: with rows 16 high, y = -1
    // belongs to the row above the top one. The result can lie outside the list, so callers check
    // or clamp it.
    return topRow() + qint64(std::floor(double(y) / itemHeight_));
}

int TListBox::verticalOffset() const
{
    // Row 200,000,000 at 16 pixels a row is already past the range of int.
    return int(std::min<qint64>(qint64(topRow()) * itemHeight_, INT_MAX));
}

QRect TListBox::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != entries_)
        return {};
    // Rows far off the viewport are kept from overflowing the coordinates.
    const qint64 y = std::clamp<qint64>(qint64(index.row() - topRow()) * itemHeight_, -(INT_MAX / 4), INT_MAX / 4);
    return QRect(0, int(y), viewport()->width(), itemHeight_);
}

void TListBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int shown = rowsShown();
    int top = topRow();
    // EnsureVisible moves no further than needed: with 10 rows shown from row 0, row 5 changes
    // nothing, while row 12 makes row 3 the top and becomes the last whole row. The scroll bar
    // itself limits a top outside its range.
    if (hint == PositionAtTop || (hint == EnsureVisible && row < top))
        top = row;
    else if (hint == PositionAtBottom || (hint == EnsureVisible && row >= top + shown))
        top = row - shown + 1;
    else if (hint == PositionAtCenter)
        top = row - shown / 2;
    verticalScrollBar()->setValue(top);
}

QModelIndex TListBox::indexAt(const QPoint& point) const
{
    const qint64 row = rowAtY(point.y());
    return point.x() >= 0 && point.x() < viewport()->width() && row >= 0 && row < count() ? entries_->index(int(row))
                                                                                          : QModelIndex();
}

void TListBox::keyboardSearch(const QString& search)
{
    if (count() == 0)
        return;
    // Letters typed within Qt's input interval join into one word; after a longer pause, or an
    // empty search, the word starts afresh.
    const bool joined = !search.isEmpty() && lastTyped_.isValid()
                        && lastTyped_.elapsed() <= QApplication::keyboardInputInterval();
    lastTyped_.start();
    typed_ = joined ? typed_ + search : search;
    if (typed_.isEmpty())
        return; // the word forgotten, the entry kept
    // The same letter again and again steps through the entries it begins.
    const bool sameLetter = typed_.size() > 1
                            && std::count(typed_.cbegin(), typed_.cend(), typed_.back()) == typed_.size();
    // Typing "b" twice makes "bb", which is searched for as "b".
    const QStringView word = sameLetter ? QStringView(typed_).last(1) : QStringView(typed_);
    int start = currentIndex().isValid() ? currentRow() : 0;
    // A fresh word or a repeated letter starts behind the current entry, so that it moves on,
    // wrapping at the end. A word being extended starts at the current entry, which may still
    // match it.
    if ((!joined && currentIndex().isValid()) || sameLetter)
        start = start + 1 < count() ? start + 1 : 0;
    // The second search takes the rows before the start, so that the two together cover the whole
    // list once.
    int found = entries_->find(word, start, count());
    if (found < 0)
        found = entries_->find(word, 0, start);
    if (found >= 0)
        setCurrentIndex(entries_->index(found));
}

QModelIndex TListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (count() == 0)
        return {};
    // With no current entry, -1 makes MoveDown land on row 0, and the clamp at the end brings
    // MoveUp's -2 there too.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    qint64 row = current;
    switch (action) {
    case MoveUp:
    case MovePrevious: row = current - 1; break;
    case MoveDown:
    case MoveNext: row = current + 1; break;
    case MovePageUp: row = qint64(current) - rowsShown(); break;
    case MovePageDown: row = qint64(current) + rowsShown(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count() - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    return entries_->index(int(std::clamp<qint64>(row, 0, count() - 1)));
}

void TListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags)
{
    const qint64 first = std::max<qint64>(rowAtY(rect.top()), 0);
    const qint64 last = std::min<qint64>(rowAtY(rect.bottom()), count() - 1);
    // Happens with an empty list or a rectangle wholly above or below the entries. The empty
    // selection is still passed on, so that flags such as Clear take effect.
    if (first > last) {
        selectionModel()->select(QItemSelection(), flags);
        return;
    }
    selectionModel()->select(QItemSelection(entries_->index(int(first)), entries_->index(int(last))), flags);
}

QRegion TListBox::visualRegionForSelection(const QItemSelection& selection) const
{
    const int top = topRow();
    // One row past the whole ones, for the row that the lower edge may cut: with 10 shown from row
    // 0, rows 0 to 10 count.
    const qint64 bottom = qint64(top) + rowsShown();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const int first = std::max(range.top(), top);
        const int last = int(std::min<qint64>(range.bottom(), bottom));
        if (first <= last)
            region += visualRect(entries_->index(first)).united(visualRect(entries_->index(last)));
    }
    return region;
}

// Only the rows in view are drawn, through the item delegate, as a list view draws them.
void TListBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const qint64 first = std::max<qint64>(rowAtY(event->rect().top()), 0);
    const qint64 last = std::min<qint64>(rowAtY(event->rect().bottom()), count() - 1);
    for (qint64 row = first; row <= last; ++row) {
        const QModelIndex index = entries_->index(int(row));
        option.rect = visualRect(index);
        // Set anew for each row, or the selected and focus flags of one would carry over to the
        // next.
        option.state = QStyle::State_Enabled;
        if (isEnabled() && window()->isActiveWindow())
            option.state |= QStyle::State_Active;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == currentIndex() && hasFocus())
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

void TListBox::updateGeometries()
{
    // 100 entries with 10 shown let the top go up to row 90, where the last entry stands at the
    // bottom. The range depends on the count and the row height, so a change of either must come
    // through here.
    verticalScrollBar()->setRange(0, std::max(0, count() - rowsShown()));
    verticalScrollBar()->setPageStep(rowsShown());
    verticalScrollBar()->setSingleStep(1);
    QAbstractItemView::updateGeometries();
}

void TListBox::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // The model has its new count by now, so the scroll range takes in the added rows.
    updateGeometries();
    viewport()->update();
}

void TListBox::scrollContentsBy(int, int)
{
    // The deltas come from a bar that counts rows, so they are no pixel distances to shift the
    // picture by; the viewport is redrawn from the new top row.
    viewport()->update();
}

void TListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // A change made while the list lacks the focus is not told here; focusInEvent tells the row
    // current when the focus arrives.
    if (hasFocus())
        tellCurrentRow();
}

// The selection is one row at most (SingleSelection).
void TListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    const auto tell = [this](const QItemSelection& rows, QAccessible::Event change) {
        for (const QModelIndex& index : rows.indexes()) {
            QAccessibleEvent event(this, change);
            // The accessible child is numbered by its row, as in tellCurrentRow.
            event.setChild(index.row());
            QAccessible::updateAccessibility(&event);
        }
    };
    tell(deselected, QAccessible::SelectionRemove);
    tell(selected, QAccessible::SelectionAdd);
}

// Qt tells a reader of the list's own focus after this event; the row's
// focus is told once that is done, so that the row is what the reader says,
// unless a click has told a row since.
void TListBox::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    rowToldSinceFocusIn_ = false;
    // Queued, so it runs after the present event is handled. With the list as its context, the
    // call is dropped if the list is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
        if (hasFocus() && !rowToldSinceFocusIn_)
            tellCurrentRow();
        },
        Qt::QueuedConnection);
}

void TListBox::tellCurrentRow()
{
    if (!QAccessible::isActive() || !currentIndex().isValid())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(currentRow());
    QAccessible::updateAccessibility(&event);
    // Set only once an event has gone out, so that the queued call from focusInEvent does not tell
    // the row a second time.
    rowToldSinceFocusIn_ = true;
}

} // namespace platform
