// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line label that sizes itself to its text, growing to the right from
// its left edge. A screen reader reads its caption in plain words.

#include <QLabel>

namespace platform {

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent = nullptr);
    void setCaption(const QString& text);
};

} // namespace platform
