# SPDX-License-Identifier: GPL-3.0-or-later
"""The title picture of the start screen: a castle on a hill at dusk, banners
on its towers and the game's name on a ribbon across the sky.

usage: title.py   prints the drawing (MVG), 700 x 991

The window squeezes the picture to 417 x 537 and cuts its top 8 rows, so the
lettering is big and nothing that matters lies near the top edge.
"""

import math

from drawing import Drawing, arc, star

WIDTH, HEIGHT = 700, 991
HORIZON = 700
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf'
OUTLINE = '#2a1e1a'
STONE = '#bdb4a4'
STONE_LIGHT = '#d4ccbc'
ROOF = '#a8322c'
WINDOW = '#ffd060'
GOLD = '#f2c230'
POLE = 70

SKY = [(0, (16, 24, 62)), (360, (58, 70, 136)), (560, (186, 120, 150)),
       (HORIZON, (246, 170, 96))]


def sky_colour(y):
    for (y0, c0), (y1, c1) in zip(SKY, SKY[1:]):
        if y <= y1:
            f = (y - y0) / (y1 - y0)
            return '#' + ''.join(f'{round(a + (b - a) * f):02x}' for a, b in zip(c0, c1))
    return '#' + ''.join(f'{c:02x}' for c in SKY[-1][1])


def sky(d):
    for y in range(0, HORIZON, 4):
        d.rect(0, y, WIDTH, y + 4, sky_colour(y + 2), None)
    seed = 7
    for _ in range(70):
        seed = (seed * 1103515245 + 12345) % 2**31
        x, y = seed % WIDTH, (seed // WIDTH) % 420
        d.circle(x, y, 1 + seed % 3 * 0.6, '#fff8e0', None)
    for x, y in [(90, 330), (600, 380), (520, 60), (140, 40)]:
        d.poly(star(x, y, 12, 3), '#fff8e0', None)
    d.path('M 150,377 A 44,44 0 1 0 150,463 A 38,38 0 1 1 150,377 Z', '#f8f0c8', None)
    d.circle(350, HORIZON - 40, 170, '#f9c77e', None)
    d.circle(350, HORIZON - 40, 130, '#ffdc96', None)


def land(d):
    d.path('M 0,640 L 90,560 L 170,610 L 260,530 L 330,600 L 420,520 L 520,600 '
           'L 610,545 L 700,610 L 700,720 L 0,720 Z', '#6a5a8a', None)
    d.path('M 0,690 L 120,630 L 220,680 L 480,670 L 590,625 L 700,680 L 700,800 '
           'L 0,800 Z', '#544878', None)
    d.path('M 0,770 C 120,700 220,672 350,672 C 480,672 580,700 700,780 '
           'L 700,991 L 0,991 Z', '#4a8a3c', OUTLINE, 3)
    d.path('M 330,730 L 370,730 C 380,790 470,820 470,991 L 250,991 '
           'C 260,880 330,800 330,730 Z', '#d8c08a', OUTLINE, 3)
    d.path('M 0,860 C 90,820 170,840 240,900 L 240,991 L 0,991 Z', '#2f6a2c', OUTLINE, 3)
    d.path('M 700,840 C 600,810 520,850 480,920 L 480,991 L 700,991 Z', '#2f6a2c',
           OUTLINE, 3)
    for x, y, r in [(70, 820, 34), (150, 845, 26), (620, 800, 36), (545, 840, 26)]:
        d.rect(x - 5, y, x + 5, y + r + 16, '#5c3a1a', OUTLINE, 2)
        d.circle(x, y - r / 3, r, '#24552a', OUTLINE, 3)


def battlements(d, x0, x1, y, colour):
    """A crenellated top from x0 to x1 standing on the line y."""
    merlon = 22
    count = max(2, round((x1 - x0 + merlon) / (2 * merlon)))
    step = (x1 - x0 - merlon) / (count - 1)
    for k in range(count):
        x = x0 + k * step
        d.rect(x, y - 20, x + merlon, y + 2, colour, OUTLINE, 3)


def window(d, x, y, w=18, h=34):
    d.path(f'M {x},{y + h} L {x},{y + w / 2} A {w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} '
           f'L {x + w},{y + h} Z', WINDOW, OUTLINE, 3)


def banner(d, x, y, length, colour):
    """A pole with a pennant flying to the right."""
    d.line((x, y), (x, y - POLE), OUTLINE, 5)
    d.circle(x, y - POLE - 4, 6, GOLD, OUTLINE, 2)
    top = [(x + length * k / 6, y - POLE + 4 + 10 * math.sin(k * 1.1) * k / 6)
           for k in range(7)]
    bottom = [(px, py + 44 * (1 - k / 8)) for k, (px, py) in enumerate(top)]
    d.poly(top + bottom[::-1], colour, OUTLINE, 3)
    d.poly(star(x + length * 0.35, y - POLE + 26, 11, 5, 5), GOLD, OUTLINE, 1.5)


def tower(d, x0, x1, base, top, pennant):
    mid = (x0 + x1) / 2
    d.rect(x0, top, x1, base, STONE, OUTLINE, 3)
    window(d, mid - 9, top + 50)
    d.poly([(x0 - 14, top), (mid, top - 120), (x1 + 14, top)], ROOF, OUTLINE, 3)
    banner(d, mid, top - 120, 70, pennant)


def castle(d):
    wall_top, base = 560, 690
    d.rect(200, wall_top, 500, base, STONE, OUTLINE, 3)
    battlements(d, 200, 500, wall_top, STONE)
    for y in range(wall_top + 30, base, 30):
        d.line((203, y), (497, y), '#9a9284', 2)
    d.rect(288, 400, 412, base, STONE_LIGHT, OUTLINE, 3)
    battlements(d, 288, 412, 400, STONE_LIGHT)
    for x in (305, 341, 377):
        window(d, x, 440)
    banner(d, 350, 380, 110, '#2850b0')
    d.path('M 318,690 L 318,620 A 32,32 0 0 1 382,620 L 382,690 Z', '#2a1c14', OUTLINE, 3)
    for x in range(328, 380, 12):
        d.line((x, 596), (x, 690), '#6a6a6a', 3)
    for y in range(610, 690, 14):
        d.line((320, y), (380, y), '#6a6a6a', 3)
    tower(d, 150, 232, 700, 470, ROOF)
    tower(d, 468, 550, 700, 470, ROOF)


def ribbon(d):
    """The scroll with the game's name."""
    for side in (-1, 1):
        x = 350 + side * 300
        tail = [(x, 140), (x + side * 48, 140), (x + side * 26, 220), (x + side * 48, 300),
                (x, 300)]
        d.poly(tail, '#c9a86a', OUTLINE, 4)
    top = arc(350, 2110, 2000, 2000, 260.8, 279.2, 24)
    bottom = arc(350, 2280, 2000, 2000, 279.2, 260.8, 24)
    d.poly(top + bottom, '#f1e0b0', OUTLINE, 5)
    d.text(354, 254, 'Тавелира', FONT, 118, '#3a0a0a')
    d.text(350, 250, 'Тавелира', FONT, 118, '#9a1c1c', '#3a0a0a', 2)


def main():
    d = Drawing(WIDTH, HEIGHT)
    sky(d)
    land(d)
    with d.moved(0, 40):
        castle(d)
    ribbon(d)
    print(d.mvg(), end='')


if __name__ == '__main__':
    main()
