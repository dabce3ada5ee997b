// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/stringgrid.h"

#include "desktop/announcer.h"
#include "widgets/handler.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>
#include <optional>

namespace platform {

namespace {

// The grid line runs along the right and bottom edge of every cell; the sizes
// the program sets are those of the cells without it.
constexpr int gridLine = 1;
constexpr int textInset = 2;

void drawCell(QPainter& painter, const QRect& cell, const QBrush& background, const QColor& textColour,
              const QString& text)
{
    painter.save();
    painter.fillRect(cell, background);
    painter.setPen(textColour);
    painter.drawText(cell.adjusted(textInset, textInset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
    painter.restore();
}

class DataCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        drawCell(*painter, option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base),
                 option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), index.data().toString());
    }
};

// Row 0 is the view's column header, so it stays at the top while the data
// rows scroll, and the player can neither select it nor make it current.
class HeaderRow : public QHeaderView {
public:
    explicit HeaderRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        drawCell(*painter, rect.adjusted(0, 0, -gridLine, -gridLine), palette().button(),
                 palette().color(QPalette::Text), model()->headerData(section, Qt::Horizontal).toString());
        QStyleOption option;
        option.initFrom(this);
        painter->save();
        painter->setPen(QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }
};

const QString editorName = QStringLiteral("qt_stringgrid_editor");

// A screen reader reads the in-place editor as the current cell, by its
// name; the text typed in it changes nothing, so it is read as no field. The
// grid's table has only its cells as children, so the editor is told to be
// the child of the window around the grid.
class EditorAccessible : public QAccessibleWidget {
public:
    explicit EditorAccessible(QWidget* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

    QAccessibleInterface* parent() const override
    {
        QWidget* grid = widget()->parentWidget()->parentWidget(); // the viewport's view
        return QAccessible::queryAccessibleInterface(grid->isWindow() ? grid : grid->parentWidget());
    }
};

QAccessibleInterface* editorAccessible(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && object->objectName() == editorName)
        return new EditorAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent) : QTableWidget(rowCount - 1, colCount, parent)
{
    [[maybe_unused]] static const bool readable = [] {
        QAccessible::installFactory(editorAccessible);
        return true;
    }();
    setHorizontalHeader(new HeaderRow(this));
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(0);
    }
    setItemDelegate(new DataCell(this));
    // The editor is our own, always shown; Qt's editing would open and
    // commit editors at moments of its choosing.
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setFocusPolicy(Qt::StrongFocus);
    for (int col = 0; col < colCount; ++col) {
        setHorizontalHeaderItem(col, new QTableWidgetItem);
        for (int row = 1; row < rowCount; ++row)
            setItem(row - 1, col, new QTableWidgetItem);
    }
    setCurrentCell(0, 0);
}

QTableWidgetItem* TStringGrid::cellItem(int col, int row) const
{
    return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

QString TStringGrid::Cells(int col, int row) const
{
    return cellItem(col, row)->text();
}

void TStringGrid::setCells(int col, int row, const QString& text)
{
    cellItem(col, row)->setText(text);
    if (isCurrent(col, row))
        loadEditor();
}

bool TStringGrid::isCurrent(int col, int row) const
{
    return col == currentCol() && row == currentGridRow();
}

int TStringGrid::currentCol() const
{
    return currentColumn();
}

int TStringGrid::currentGridRow() const
{
    return currentRow() + 1;
}

void TStringGrid::setColWidths(int col, int width)
{
    setColumnWidth(col, width + gridLine);
    placeEditor();
}

void TStringGrid::setDefaultRowHeight(int height)
{
    horizontalHeader()->setFixedHeight(height + gridLine);
    for (int row = 0; row < QTableWidget::rowCount(); ++row)
        setRowHeight(row, height + gridLine);
    placeEditor();
}

QLineEdit* TStringGrid::editor() const
{
    return editor_;
}

void TStringGrid::loadEditor()
{
    if (!editor_) {
        if (!isVisible())
            return;
        editor_ = new QLineEdit(viewport());
        editor_->setObjectName(editorName);
        editor_->setFrame(false);
        // The line edit's own margins put the text where the cells draw it.
        editor_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        editor_->setTextMargins(0, textInset - 1, 0, 0);
        editor_->setMaxLength(std::numeric_limits<int>::max());
        // Tab never stops in the editor: the grid is the stop, and passes
        // the focus on to it.
        editor_->setFocusPolicy(Qt::ClickFocus);
        editor_->installEventFilter(this);
        placeEditor();
    }
    // Emptied first, so that a failing handler leaves no typed text behind
    // to be stored over the program's write.
    editor_->setText(QString());
    QString value = Cells(currentCol(), currentGridRow());
    if (OnGetEditText)
        OnGetEditText(currentCol(), currentGridRow(), value);
    editor_->setText(value);
    editor_->selectAll();
    editor_->setAccessibleName(cellName(currentCol(), currentGridRow()));
}

QString TStringGrid::cellName(int col, int row) const
{
    if (col == 0)
        return Cells(0, row);
    return Cells(0, row) + QStringLiteral(", ") + Cells(col, 0) + QStringLiteral(": ") + editor_->text();
}

void TStringGrid::placeEditor()
{
    if (!editor_)
        return;
    const QRect rect = visualRect(currentIndex());
    editor_->setGeometry(rect);
    const bool inView = viewport()->rect().intersects(rect);
    if (inView != editor_->isHidden())
        return;
    if (inView) {
        editor_->show();
        if (hasFocus())
            editor_->setFocus();
        return;
    }
    // Hiding the focused editor would hand the focus to the next control.
    const bool focused = editor_->hasFocus();
    if (focused)
        focusGridItself();
    editor_->hide();
}

void TStringGrid::focusGridItself()
{
    holdFocus_ = true;
    setFocus();
    holdFocus_ = false;
}

bool TStringGrid::hasGridFocus() const
{
    return hasFocus() || (editor_ && editor_->hasFocus());
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Qt tells a reader of the new current cell as the focus, even while the
    // grid is hidden or another control has the focus.
    std::optional<Unheard> unheard;
    if (!hasGridFocus())
        unheard.emplace();
    QTableWidget::currentChanged(current, previous);
    if (editor_ && editor_->isModified())
        item(previous.row(), previous.column())->setText(editor_->text());
    placeEditor();
    runHandler([this] { loadEditor(); });
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    if (editor_ && !editor_->isHidden() && !holdFocus_)
        editor_->setFocus();
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: QTableWidget::keyPressEvent(event); break;
    default:
        // Letters would otherwise jump to a cell starting with them.
        event->ignore();
    }
}

bool TStringGrid::editorKey(QKeyEvent* event)
{
    const int length = int(editor_->text().length());
    const bool selection = editor_->hasSelectedText();
    const int start = selection ? editor_->selectionStart() : editor_->cursorPosition();
    const int end = selection ? editor_->selectionEnd() : editor_->cursorPosition();
    const bool all = start == 0 && end == length;
    bool toGrid = false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        leaveGrid(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: toGrid = true; break;
    case Qt::Key_Left: toGrid = start == 0 && (end == 0 || all); break;
    case Qt::Key_Right: toGrid = end == length && (start == end || all); break;
    case Qt::Key_Home:
    case Qt::Key_End: toGrid = all; break;
    default: break;
    }
    if (toGrid)
        keyPressEvent(event);
    return toGrid;
}

void TStringGrid::leaveGrid(bool next)
{
    // The editor's own place in the focus chain is wherever it was created;
    // the grid's place is the one that counts.
    focusGridItself();
    focusNextPrevChild(next);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent*>(event));
    return QTableWidget::eventFilter(watched, event);
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTableWidget::mousePressEvent(event);
}

void TStringGrid::wheelEvent(QWheelEvent* event)
{
    if (!hasGridFocus()) {
        event->ignore();
        return;
    }
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
    setCurrentCell(std::clamp(currentRow() - notches, 0, QTableWidget::rowCount() - 1), currentColumn());
}

void TStringGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    placeEditor();
}

void TStringGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    placeEditor();
}

} // namespace platform
