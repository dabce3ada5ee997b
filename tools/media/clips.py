# SPDX-License-Identifier: GPL-3.0-or-later
"""The five cue clips, one drawing per frame.

usage: clips.py SCENE FRAMES OUTDIR   writes OUTDIR/000.mvg ... one per frame

Every scene is a function of the time t from 0 to 1 (exclusive) over one
loop, built from periodic motions only, so the last frame leads into the
first. The figures keep off the frame's edges: the player takes the top-left
pixel's colour, the flat background, as transparent.
"""

import math
import os
import sys

from drawing import INK, Drawing, arc, star, wave

WIDTH, HEIGHT = 120, 150
BACKGROUND = '#ff00ff'
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'

SKIN = '#f0c49c'
GOLD = '#f2c230'
GOLD_DARK = '#b8860b'
WOOD = '#8b5a2b'
WOOD_DARK = '#5c3a1a'
STEEL = '#a8b0b8'
WHITE = '#fafafa'
RED = '#c8282c'
BLUE = '#2850b0'
GREEN = '#2e7d32'
HAIR_DARK = '#4a2c14'
HAIR_FAIR = '#e8c050'


def turn(t, amplitude, phase=0.0):
    return amplitude * math.sin(2 * math.pi * t + phase)


def face(d, cx, cy, r, hair, smile=True):
    d.circle(cx, cy, r, SKIN)
    d.rect(cx - 4, cy - 1, cx - 3, cy, INK, None)
    d.rect(cx + 3, cy - 1, cx + 4, cy, INK, None)
    if smile:
        d.polyline(arc(cx, cy + 2, 3.5, 3, 20, 160, 4), '#a02828')
    d.path(f'M {cx - r - 1},{cy + 1} A {r + 1},{r + 1} 0 0 1 {cx + r + 1},{cy + 1} '
           f'L {cx + r - 2},{cy - 3} L {cx - r + 2},{cy - 3} Z', hair)


def coin(d, cx, cy, r, t):
    """A coin spinning about its upright axis."""
    rx = max(1.0, r * abs(math.cos(2 * math.pi * t)))
    d.ellipse(cx, cy, rx, r, GOLD, GOLD_DARK)


def treasury(d, t):
    """Coins fall into an open chest full of gold, which sparkles."""
    d.poly([(22, 98), (98, 98), (92, 64), (28, 64)], WOOD_DARK)
    d.poly([(30, 66), (36, 66), (37, 96), (31, 96)], GOLD, GOLD_DARK)
    d.poly([(84, 66), (90, 66), (89, 96), (83, 96)], GOLD, GOLD_DARK)
    for x, y in [(32, 96), (46, 93), (60, 91), (74, 93), (88, 96), (39, 97), (53, 96),
                 (67, 96), (81, 97)]:
        d.ellipse(x, y, 8, 4, GOLD, GOLD_DARK)
    for k, x in enumerate([44, 70, 56, 82]):
        s = (t + k / 4) % 1
        coin(d, x, -8 + 116 * s * s, 6, 2 * s)
    d.rect(20, 98, 100, 140, WOOD)
    for y in (112, 126):
        d.line((21, y), (99, y), WOOD_DARK)
    d.rect(18, 96, 102, 102, GOLD, GOLD_DARK)
    for x in (32, 82):
        d.rect(x, 102, x + 6, 140, GOLD, GOLD_DARK)
    d.rect(53, 104, 67, 120, GOLD, GOLD_DARK)
    d.poly([(59, 109), (61, 109), (62, 116), (58, 116)], INK, None)
    for k, (x, y) in enumerate([(40, 88), (66, 84), (86, 90)]):
        size = 7 * max(0.0, math.sin(2 * math.pi * (t + k / 3)))
        if size > 1:
            d.poly(star(x, y, size, size / 4), WHITE, None)


def herald(d, t):
    """A herald in a quartered tabard holds a banner that streams in the wind."""
    pole = 72
    steps = 10
    swing = [4 * (k / steps) * wave(t, k) for k in range(steps + 1)]
    top = [(pole + 44 * k / steps, 14 + swing[k]) for k in range(steps + 1)]
    bottom = [(x, y + 30) for x, y in top]
    notch = (top[-1][0] - 9, (top[-1][1] + bottom[-1][1]) / 2)
    d.poly(top + [notch] + bottom[::-1], BLUE)
    d.circle(pole + 22, 29 + swing[steps // 2], 7, GOLD, GOLD_DARK)
    d.rect(pole - 1, 10, pole + 1, 142, WOOD)
    d.circle(pole, 8, 3, GOLD, GOLD_DARK)

    d.rect(40, 108, 46, 136, '#3c3c64')
    d.rect(50, 108, 56, 136, '#3c3c64')
    d.ellipse(42, 138, 6, 3, INK)
    d.ellipse(54, 138, 6, 3, INK)
    d.poly([(36, 56), (60, 56), (64, 112), (32, 112)], RED)
    d.poly([(48, 56), (60, 56), (62, 84), (48, 84)], GOLD, None)
    d.poly([(34, 84), (48, 84), (48, 112), (32, 112)], GOLD, None)
    d.poly([(36, 56), (60, 56), (64, 112), (32, 112)], None)
    d.rect(33, 82, 63, 86, WOOD_DARK)
    d.poly([(35, 58), (30, 96), (35, 97), (40, 64)], RED)
    d.circle(32, 99, 3, SKIN)
    d.poly([(56, 58), (70, 74), (67, 79), (54, 66)], RED)
    d.circle(pole, 76, 3.5, SKIN)

    face(d, 48, 44, 9, HAIR_DARK)
    d.path('M 37,41 A 11,10 0 0 1 59,41 Z', STEEL)
    d.rect(34, 40, 62, 43, STEEL)
    with d.moved(48, 32, turn(t, 12) - 20):
        d.path('M 0,0 C -4,-10 -14,-14 -22,-12 C -14,-8 -8,-4 0,0 Z', RED)


def lady(d, t):
    """A lady in a gown fans herself."""
    d.path('M 51,72 L 69,72 C 74,100 88,122 94,140 L 26,140 C 32,122 46,100 51,72 Z',
           '#b03070')
    d.path('M 30,130 C 50,134 70,134 90,130 L 94,140 L 26,140 Z', GOLD, GOLD_DARK)
    d.poly([(50, 56), (70, 56), (68, 74), (52, 74)], '#8c2258')
    d.poly([(52, 58), (44, 80), (48, 84), (56, 64)], '#8c2258')
    d.circle(46, 85, 3, SKIN)
    d.poly([(68, 58), (82, 68), (80, 72), (66, 64)], '#8c2258')
    d.poly([(80, 72), (84, 60), (87, 62), (83, 71)], SKIN)

    d.rect(57, 50, 63, 57, SKIN)
    d.path('M 54,56 Q 60,62 66,56', None, GOLD)
    d.circle(60, 26, 6, HAIR_DARK)
    face(d, 60, 40, 10, HAIR_DARK)
    d.poly([(53, 30), (55, 23), (57, 28), (60, 21), (63, 28), (65, 23), (67, 30)],
           GOLD, GOLD_DARK)

    with d.moved(85, 61, turn(t, 20) - 5):
        ribs = arc(0, 0, 24, 24, -160, -40, 8)
        for k in range(8):
            d.poly([(0, 0), ribs[k], ribs[k + 1]], RED if k % 2 else '#f4e4c8')
    d.circle(85, 61, 3, SKIN)


def heart(d, cx, cy, size):
    s = size
    d.path(f'M {cx},{cy + s} C {cx - 2 * s},{cy - s / 2} {cx - s},{cy - 1.6 * s} '
           f'{cx},{cy - s / 2} C {cx + s},{cy - 1.6 * s} {cx + 2 * s},{cy - s / 2} '
           f'{cx},{cy + s} Z', '#e03048', None)


def bride(d, t):
    """A girl under a veil holds flowers; hearts rise beside her."""
    steps = 8
    outer = [(46 - 14 * k / steps + 5 * (k / steps) * wave(t, k), 34 + 96 * k / steps)
             for k in range(steps + 1)]
    d.poly([(58, 30)] + outer + [(56, 130), (56, 60)], '#eef2ff', '#8898b0')
    d.poly([(52, 64), (68, 64), (84, 140), (36, 140)], '#bcd8f0')
    for x in range(40, 84, 6):
        d.circle(x, 138, 2, WHITE, '#8898b0')
    d.poly([(52, 64), (48, 86), (56, 98), (58, 94), (53, 84), (56, 68)], '#9cc0e0')
    d.poly([(68, 64), (72, 86), (64, 98), (62, 94), (67, 84), (64, 68)], '#9cc0e0')

    d.rect(57, 52, 63, 65, SKIN)
    face(d, 60, 44, 9, HAIR_FAIR)
    d.poly([(52, 48), (50, 66), (54, 66), (55, 50)], HAIR_FAIR)
    d.poly([(68, 48), (70, 66), (66, 66), (65, 50)], HAIR_FAIR)
    for k, x in enumerate(range(52, 70, 4)):
        d.circle(x, 35 - (2 if 0 < k < 4 else 0), 2, ['#e84060', WHITE, GOLD][k % 3])

    with d.moved(60, 106, turn(t, 6)):
        for x, y, colour in [(-9, -22, '#e84060'), (0, -27, GOLD), (9, -22, '#f070b0'),
                             (-5, -16, WHITE), (5, -16, '#e84060')]:
            d.line((0, 0), (x, y), GREEN)
            d.circle(x, y, 4, colour)
            d.circle(x, y, 1, GOLD_DARK, None)
        d.poly([(-3, -6), (-8, 0), (-3, -3), (3, -3), (8, 0), (3, -6)], '#f070b0')
    d.circle(57, 98, 3, SKIN)
    d.circle(63, 98, 3, SKIN)

    for k in range(2):
        s = (t + k / 2) % 1
        heart(d, 88 + 6 * math.sin(2 * math.pi * s), 80 - 66 * s, 5 * math.sin(math.pi * s))


def banker(d, t):
    """A stout banker with a bag of money tosses a gold coin."""
    bob = turn(t, 2)
    d.rect(42, 122, 48, 138, '#3a3a3a')
    d.rect(56, 122, 62, 138, '#3a3a3a')
    d.ellipse(44, 139, 7, 3, INK)
    d.ellipse(60, 139, 7, 3, INK)
    d.ellipse(52, 96, 24, 30, '#2e6b3a')
    d.rect(28, 100, 76, 104, WOOD_DARK)
    for y in (80, 92, 112):
        d.circle(52, y, 2, GOLD, GOLD_DARK)

    d.path(f'M 80,{92 + bob} C 64,{100 + bob} 66,{130 + bob} 86,{130 + bob} '
           f'C 106,{130 + bob} 108,{100 + bob} 92,{92 + bob} Z', '#c8a060')
    d.poly([(80, 86 + bob), (92, 86 + bob), (90, 93 + bob), (82, 93 + bob)], '#c8a060')
    d.line((79, 93 + bob), (93, 93 + bob), WOOD_DARK, 2)
    d.text(86, 124 + bob, '$', FONT, 20, GOLD_DARK)
    d.poly([(70, 72), (84, 82 + bob), (80, 86 + bob), (68, 78)], '#2e6b3a')
    d.circle(84, 86 + bob, 3.5, SKIN)

    hand = 84 - bob
    d.poly([(34, 74), (26, hand), (31, hand + 2), (38, 80)], '#2e6b3a')
    face(d, 52, 54, 11, '#8a8a8a', smile=False)
    d.path('M 44,60 Q 52,56 60,60 Q 52,58 44,60 Z', '#5a5a5a')
    d.circle(48, 53, 3, None)
    d.circle(56, 53, 3, None)
    d.ellipse(52, 42, 16, 4, '#7a1f1f')
    d.path('M 41,42 C 41,28 63,28 63,42 Z', '#7a1f1f')
    coin(d, 28, hand - 72 * 4 * t * (1 - t), 5, 3 * t)
    d.circle(28, hand + 1, 3.5, SKIN)


SCENES = {'delo': treasury, 'voev': herald, 'gena': lady, 'doch': bride, 'bandit': banker}


def main(scene, frames, outdir):
    for i in range(frames):
        d = Drawing(WIDTH, HEIGHT)
        d.rect(0, 0, WIDTH, HEIGHT, BACKGROUND, None)
        SCENES[scene](d, i / frames)
        with open(os.path.join(outdir, f'{i:03d}.mvg'), 'w', encoding='utf-8') as f:
            f.write(d.mvg())


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3])
