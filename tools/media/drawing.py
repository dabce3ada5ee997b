# SPDX-License-Identifier: GPL-3.0-or-later
"""Vector shapes written as ImageMagick drawing commands (MVG).

The pictures are drawn here as shapes and handed to `convert -draw`, so the
only renderer is ImageMagick and a picture is plain text until then.
"""

import contextlib
import math

INK = '#2b1d14'


def pt(x, y):
    return f'{x:.2f},{y:.2f}'


class Drawing:
    def __init__(self, width, height):
        self.lines = [f'viewbox 0 0 {width} {height}', 'stroke-linejoin round']

    def mvg(self):
        return '\n'.join(self.lines) + '\n'

    def _style(self, fill, stroke, width):
        self.lines.append(f"fill '{fill or 'none'}' stroke '{stroke or 'none'}' "
                          f'stroke-width {width}')

    def poly(self, points, fill, stroke=INK, width=1):
        self._style(fill, stroke, width)
        self.lines.append('polygon ' + ' '.join(pt(*p) for p in points))

    def polyline(self, points, stroke=INK, width=1):
        self._style(None, stroke, width)
        self.lines.append('polyline ' + ' '.join(pt(*p) for p in points))

    def line(self, a, b, stroke=INK, width=1):
        self._style(None, stroke, width)
        self.lines.append(f'line {pt(*a)} {pt(*b)}')

    def rect(self, x0, y0, x1, y1, fill, stroke=INK, width=1):
        self._style(fill, stroke, width)
        self.lines.append(f'rectangle {pt(x0, y0)} {pt(x1, y1)}')

    def ellipse(self, cx, cy, rx, ry, fill, stroke=INK, width=1):
        self._style(fill, stroke, width)
        self.lines.append(f'ellipse {pt(cx, cy)} {pt(rx, ry)} 0,360')

    def circle(self, cx, cy, r, fill, stroke=INK, width=1):
        self.ellipse(cx, cy, r, r, fill, stroke, width)

    def path(self, d, fill, stroke=INK, width=1):
        self._style(fill, stroke, width)
        self.lines.append(f"path '{d}'")

    def text(self, x, y, text, font, size, fill, stroke=None, width=1):
        self._style(fill, stroke, width)
        self.lines.append(f"font '{font}' font-size {size} text-anchor middle "
                          f"text {pt(x, y)} '{text}'")

    @contextlib.contextmanager
    def moved(self, dx=0.0, dy=0.0, turn=0.0, scale=1.0):
        """Shapes drawn inside are shifted, then turned (degrees) and scaled
        about the new origin."""
        self.lines += ['push graphic-context', f'translate {pt(dx, dy)}',
                       f'rotate {turn:.2f}', f'scale {scale:.4f},{scale:.4f}']
        yield
        self.lines.append('pop graphic-context')


def arc(cx, cy, rx, ry, start, end, steps):
    """Points along an elliptic arc, angles in degrees, y pointing down."""
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start + (end - start) * i / steps for i in range(steps + 1))]


def star(cx, cy, outer, inner, tips=4, turn=-90.0):
    """A star polygon with the given number of tips, the first one up."""
    points = []
    for i in range(2 * tips):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + 180.0 * i / tips)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def wave(t, k, speed=1.0, lag=0.8):
    """A travelling wave: the swing at step k along a cloth at time t (0..1),
    periodic in t so that a clip loops without a jump."""
    return math.sin(2 * math.pi * speed * t - lag * k)
