// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/label.h"

#include "desktop/narration.h"

namespace platform {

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
    // A letter-spaced caption is read as words; shown as it is.
    setAccessibleName(plainWords(text));
    captionGiven(this);
    const QPoint topLeft = pos();
    resize(fontMetrics().horizontalAdvance(text), fontMetrics().height());
    move(topLeft);
}

} // namespace platform
