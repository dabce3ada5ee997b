// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window of the game's client size with one label, the start
// screen's question in its font and colour: the yardstick the game's start-up
// and memory are measured against. It links against nothing of the game.

#include "firstpaint.h"

#include <QLabel>

int main(int argc, char* argv[])
{
    const double entered = bench::msSinceProcessStart();
    // As the game has Qt lay it out: in the screen's own pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
    QApplication app(argc, argv);
    const double ready = bench::msSinceProcessStart();
    QWidget window;
    window.setFixedSize(798, 534);
    // As the game's window sets its fonts up: the face it carries on Windows,
    // Liberation Sans, stands in for "MS Sans Serif", bold at 17 pixels, navy.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Sans Serif")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(17);
    font.setBold(true);
    QLabel question(QStringLiteral("Сколько лет желаете править ?"), &window);
    question.setTextFormat(Qt::PlainText);
    question.setFont(font);
    QPalette navy = question.palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    question.setPalette(navy);
    question.move(32, 104);
    question.adjustSize();
    return bench::runUntilFirstPaint(window, {entered, ready});
}
