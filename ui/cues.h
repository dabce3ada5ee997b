// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every cue file the game plays, as golos and anim take it: relative to the
// run folder, with the backslashes the game writes.

#include <QString>

namespace cues {

// Sounds.
inline const QString openingSound = QStringLiteral("Audio\\del1.wav");    // a trading year opens
inline const QString refusalSound = QStringLiteral("Audio\\nedur.wav");   // "don't play the fool"
inline const QString shortageSound = QStringLiteral("Audio\\netden.wav"); // not enough money or stock
inline const QString warSound = QStringLiteral("Audio\\voev1.wav");
inline const QString wifeSound = QStringLiteral("Audio\\gena1.wav");
inline const QString daughterSound = QStringLiteral("Audio\\doch1.wav");
inline const QString bankerSound = QStringLiteral("Audio\\ban1.wav");
inline const QString inheritanceSound = QStringLiteral("Audio\\voev2.wav");

// Clips.
inline const QString tradingClip = QStringLiteral("Delo\\d.avi");
inline const QString soldiersClip = QStringLiteral("Voev\\v.avi"); // the war and the inheritance
inline const QString wifeClip = QStringLiteral("Gena\\g.avi");
inline const QString daughterClip = QStringLiteral("Doch\\d.avi");
inline const QString bankerClip = QStringLiteral("Bandit\\b.avi");

} // namespace cues
