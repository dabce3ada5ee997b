// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog: the game only keeps a file name in it and never shows it.

#include <QString>

namespace platform {

class TSaveDialog {
public:
    void setFileName(const QString& name) { fileName_ = name; }
    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};

} // namespace platform
