// SPDX-License-Identifier: GPL-3.0-or-later
// The window's two pictures as its start-up pays for them, once each in a
// fresh process: the title picture decoded and made a pixmap, then the glyph
// bitmap read by Qt's image reader ("qt", the first image it reads) or by
// the game's own reader ("own"). Prints milliseconds. Run by hand:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/bench_pictures own

#include "media/bmpimage.h"
#include "media/jpegimage.h"
#include "widgets/bitbtn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>

#include <cstdio>
#include <cstring>

namespace {

QByteArray resource(const char* name)
{
    QFile file(QStringLiteral(":/form1/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool own = argc > 1 && std::strcmp(argv[1], "own") == 0;
    QApplication app(argc, argv);
    const QByteArray jpeg = resource("title.jpg");
    const QByteArray bmp = resource("glyph.bmp");

    QElapsedTimer timer;
    timer.start();
    const QPixmap title = QPixmap::fromImage(*platform::decodeJpeg(jpeg));
    const double titleMs = msSince(timer);
    timer.restart();
    const QImage glyph = own ? *platform::readGlyphBitmap(bmp) : QImage::fromData(bmp);
    const double glyphMs = msSince(timer);
    if (title.size() != QSize(700, 991) || glyph.size() != QSize(12, 16))
        return 1;
    std::printf("title-ms %.3f glyph-ms %.3f\n", titleMs, glyphMs);
    return 0;
}
