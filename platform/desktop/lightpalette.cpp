// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/lightpalette.h"

#include <cmath>

namespace platform {

namespace {

// WCAG's relative luminance of a colour.
double luminance(const QColor& colour)
{
    // Undoes the sRGB curve, which is a straight line near black and a power above. The weights
    // below add up to 1, so black gives 0 and white 1.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Dark text on a light ground, as readable as WCAG asks of text.
bool readsDarkOnLight(const QColor& text, const QColor& ground)
{
    // The ground stands on top, so the order matters: black on white gives 1.05 / 0.05 = 21, while
    // white on black gives about 0.05 and fails.
    return (luminance(ground) + 0.05) / (luminance(text) + 0.05) >= 4.5;
}

} // namespace

QPalette lightPalette()
{
    const QColor window(239, 239, 239);
    // darker() divides the brightness by the factor in percent: 239 becomes about 184 here and
    // about 159 for dark.
    const QColor mid = window.darker(130);
    const QColor dark = window.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    QColor placeholder(Qt::black);
    placeholder.setAlpha(128);

    // lighter(150) would pass the top of the range, so the light edge comes out white.
    QPalette p(Qt::black, window, window.lighter(150), dark, mid, Qt::black, Qt::white);
    // Without a group, setColor writes all three groups. The lines for a single group must
    // therefore stay below these, or their colours would be overwritten.
    p.setColor(QPalette::Midlight, mid.lighter(110));
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Shadow, shadow);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    p.setColor(QPalette::PlaceholderText, placeholder);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    // Disabled fields take the window's grey instead of white, so they look flat against it.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    p.setColor(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    return p;
}

QPalette paletteForLightColours(const QPalette& desktop)
{
    const bool light = readsDarkOnLight(desktop.color(QPalette::WindowText), desktop.color(QPalette::Button))
                       && readsDarkOnLight(desktop.color(QPalette::ButtonText), desktop.color(QPalette::Button))
                       && readsDarkOnLight(desktop.color(QPalette::Text), desktop.color(QPalette::Base));
    // One failing pair replaces the whole palette: mixing roles from both could put dark text on a
    // dark ground.
    return light ? desktop : lightPalette();
}

} // namespace platform
