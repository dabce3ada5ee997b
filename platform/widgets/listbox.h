// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list box whose entries are placed by position and never sorted. Its
// entries are lines that their owner keeps in whatever form it likes and that
// become text only when drawn; its rows are all of one height, so it lays
// nothing out ahead: a list of millions costs next to nothing beyond its
// owner's bytes. A screen reader reads it as a list of its rows
// (listboxaccessible.h).

#include "system/errors.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <memory>

namespace platform {

// Lines for a list box: how many, and the text of each.
class ListLines {
public:
    virtual ~ListLines() = default;
    virtual qsizetype count() const = 0;
    // The text of line i, of no more than `most` characters (a surrogate pair
    // may count as one more).
    virtual QString text(qsizetype i, qsizetype most) const = 0;
    // The first of lines [from, to) whose text begins with `prefix`, letter
    // case aside as QString::startsWith(prefix, Qt::CaseInsensitive) sets it
    // aside, a LF counting as the blank the list draws for it; -1 if none.
    // The list asks this of every letter typed into it, so it must not cost
    // a decode of every line.
    virtual qsizetype find(QStringView prefix, qsizetype from, qsizetype to) const = 0;
};

class ListEntries;

class TListBox : public QAbstractItemView {
public:
    // The most characters of an entry that are drawn; the rest is shown as "…".
    static constexpr qsizetype shownLength = 4000;

    explicit TListBox(QWidget* parent = nullptr);
    // Puts line i of `lines` at position i, i from 0: it replaces the entry
    // there, or is added at the end when there is none; entries past the last
    // line stay. A selection stays where it was. When the list cannot take
    // every line (more than it can count), the first ones are placed and
    // the box throws unableToInsert().
    void place(std::shared_ptr<const ListLines> lines);
    // The error of an entry the list cannot take: "Unable to insert a line".
    static Exception unableToInsert();

    int count() const;
    // Entry i's whole text.
    QString entry(int i) const;
    QStringList entries() const;
    int currentRow() const;
    void setCurrentRow(int row);
    void setItemHeight(int height);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Type-to-find, timed as Qt's views time it: the letters typed within
    // the keyboard input interval make one word, and the next entry that
    // begins with it becomes the current one, from the current entry on
    // (after it, for a new word or the same letter again), round to the
    // first. Nothing changes when no entry does; an empty search forgets
    // the word.
    void keyboardSearch(const QString& search) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int topRow() const;
    // The rows wholly within the viewport.
    int rowsShown() const;
    // The row at height y of the viewport, which may lie past either end.
    qint64 rowAtY(int y) const;
    // Tells a screen reader that the current row has the focus.
    void tellCurrentRow();

    ListEntries* entries_;
    int itemHeight_ = 16;
    QString typed_;                    // the word typed so far
    QElapsedTimer lastTyped_;          // since its last letter
    bool rowToldSinceFocusIn_ = false; // a row told since the list got the focus
};

} // namespace platform
