# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop icon: a golden crown on a blue shield.

usage: icon.py mvg SIZE   prints the drawing (MVG), SIZE x SIZE
       icon.py svg        prints the scalable icon (SVG)

The icon is a list of paths on a 256 x 256 box, so both forms come from the
same shapes.
"""

import sys

from drawing import Drawing

BOX = 256
INK = '#1e1a2e'
GOLD = '#f2c230'

SHIELD = ('M 128,14 C 170,28 206,30 234,24 L 234,118 C 234,180 192,222 128,246 '
          'C 64,222 22,180 22,118 L 22,24 C 50,30 86,28 128,14 Z')
CROWN = 'M 70,160 L 60,86 L 98,120 L 128,68 L 158,120 L 196,86 L 186,160 Z'


def jewel(x, y, r):
    return f'M {x - r},{y} A {r},{r} 0 1 0 {x + r},{y} A {r},{r} 0 1 0 {x - r},{y} Z'


SHAPES = [
    (SHIELD, '#2850b0', INK, 16),
    (SHIELD, None, GOLD, 7),
    (CROWN, GOLD, INK, 6),
    ('M 70,158 L 186,158 L 186,184 L 70,184 Z', GOLD, INK, 6),
    (jewel(60, 84, 9), GOLD, INK, 4),
    (jewel(128, 64, 10), GOLD, INK, 4),
    (jewel(196, 84, 9), GOLD, INK, 4),
    (jewel(98, 171, 7), '#d02828', INK, 3),
    (jewel(128, 171, 7), '#28a048', INK, 3),
    (jewel(158, 171, 7), '#d02828', INK, 3),
]


def mvg(size):
    d = Drawing(size, size)
    with d.moved(scale=size / BOX):
        for path, fill, stroke, width in SHAPES:
            d.path(path, fill, stroke, width)
    return d.mvg()


def svg():
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{BOX}" height="{BOX}" '
             f'viewBox="0 0 {BOX} {BOX}">']
    for path, fill, stroke, width in SHAPES:
        lines.append(f'  <path d="{path}" fill="{fill or "none"}" stroke="{stroke}" '
                     f'stroke-width="{width}" stroke-linejoin="round"/>')
    lines.append('</svg>')
    return '\n'.join(lines) + '\n'


if __name__ == '__main__':
    print(mvg(int(sys.argv[2])) if sys.argv[1] == 'mvg' else svg(), end='')
