// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A string grid with one fixed header row and an in-place editor that is
// always shown over the current cell.
//
// The grid asks for the editor's text through OnGetEditText:
//  - the first time the program writes the current cell's text while the grid
//    is shown (that creates the editor),
//  - every later time the program writes the current cell's text,
//  - every time the current cell moves (mouse press, arrows, Page Up/Down,
//    Home/End, the wheel while the grid has the focus).
// Text typed into the editor is stored into its cell when the current cell
// moves away, and dropped when the program writes the current cell first.
// A screen reader reads the editor as the current cell: its row's first
// cell, its column's header and its text ("Row, Column: text"), or the first
// cell alone in the first column.

#include <QString>
#include <QTableWidget>
#include <functional>

class QLineEdit;

namespace platform {

class TStringGrid : public QTableWidget {
public:
    // rowCount counts the fixed header row 0; rows 1.. are data rows.
    TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    // Cells are addressed as (column, row), row 0 being the header.
    QString Cells(int col, int row) const;
    // A program write. May run OnGetEditText synchronously, before returning;
    // an exception from it travels to the caller.
    void setCells(int col, int row, const QString& text);

    int currentCol() const;
    int currentGridRow() const;

    // Sizes in pixels, not scaled with the window: one column's width, and
    // the height of every row, the header row's included.
    void setColWidths(int col, int width);
    void setDefaultRowHeight(int height);

    // The in-place editor, or nullptr before it was first created.
    QLineEdit* editor() const;

    // (ACol, ARow, Value): Value holds the cell's text on entry and the
    // editor's text on return.
    std::function<void(int, int, QString&)> OnGetEditText;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidgetItem* cellItem(int col, int row) const;
    bool isCurrent(int col, int row) const;
    bool hasGridFocus() const;
    // Runs OnGetEditText for the current cell and shows its answer, creating
    // the editor the first time this happens while the grid is shown.
    void loadEditor();
    // The current cell as a screen reader reads it.
    QString cellName(int col, int row) const;
    // Keeps the editor over the current cell, hidden while that is out of view.
    void placeEditor();
    // Takes the focus without passing it on to the editor.
    void focusGridItself();
    // The keys that act on the grid rather than the text; true when taken.
    bool editorKey(QKeyEvent* event);
    void leaveGrid(bool next);

    QLineEdit* editor_ = nullptr;
    bool holdFocus_ = false;
    int wheelRemainder_ = 0;
};

} // namespace platform
