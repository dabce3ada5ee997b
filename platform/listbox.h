// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list box whose entries are placed by position and never sorted.

#include <QListWidget>

namespace platform {

class TListBox : public QListWidget {
public:
    // The most characters of an entry that are drawn; the rest is shown as "…".
    static constexpr qsizetype shownLength = 4000;

    explicit TListBox(QWidget* parent = nullptr);
    // Replaces entry i, or adds the text at the end when there is none.
    // Throws Exception "Unable to insert a line" when the list cannot take it.
    void placeAt(int i, const QString& text);
    QStringList entries() const;
    void setItemHeight(int height) { itemHeight_ = height; }

private:
    int itemHeight_ = 16;
};

} // namespace platform
