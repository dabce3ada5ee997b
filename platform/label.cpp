// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/label.h"

namespace platform {

// Shows plain, unwrapped text with no margin or indent, so the box setCaption measures from the
// font fits the text, its top left corner staying put.
TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setIndent(0);
    setMargin(0);
}

void TLabel::setCaption(const QString& text)
{
    setText(text);
    const QPoint topLeft = pos();
    resize(fontMetrics().horizontalAdvance(text), fontMetrics().height());
    move(topLeft);
}

} // namespace platform
