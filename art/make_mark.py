#!/usr/bin/env python3
"""Writes Gavelry's mark (a gavel over its sound block) as a plain SVG.

The shapes are rotated here rather than with SVG transforms so that any
rasteriser, ImageMagick's built-in one included, draws them the same way.
"""
import math
import sys

YELLOW = "#f1c40f"
AMBER = "#c9a30c"


def rotated_rect(cx, cy, w, h, degrees):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    pts = []
    for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        pts.append(f"{cx + dx * ca - dy * sa:.1f},{cy + dx * sa + dy * ca:.1f}")
    return " ".join(pts)


def along(cx, cy, dist, degrees):
    a = math.radians(degrees)
    return cx + dist * math.cos(a), cy + dist * math.sin(a)


def mark_svg():
    tilt = -40  # the gavel leans up to the right
    head_c = (236.0, 190.0)
    # the handle runs perpendicular to the head, downwards to the right
    hx, hy = along(*head_c, 125, tilt + 90)
    faces = [along(*head_c, d, tilt) for d in (-112, 112)]
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">',
        '<rect x="0" y="0" width="512" height="512" rx="96" ry="96" fill="#111111"/>',
        f'<rect x="24" y="24" width="464" height="464" rx="80" ry="80" fill="none" stroke="{YELLOW}" stroke-opacity="0.35" stroke-width="12"/>',
        f'<polygon points="{rotated_rect(hx, hy, 40, 200, tilt)}" fill="{YELLOW}"/>',
        f'<polygon points="{rotated_rect(*head_c, 212, 96, tilt)}" fill="{YELLOW}"/>',
    ]
    for fx, fy in faces:
        parts.append(f'<polygon points="{rotated_rect(fx, fy, 26, 116, tilt)}" fill="{AMBER}"/>')
    parts += [
        f'<rect x="112" y="366" width="176" height="34" rx="10" ry="10" fill="{AMBER}"/>',
        f'<rect x="88" y="396" width="224" height="42" rx="12" ry="12" fill="{YELLOW}"/>',
        "</svg>",
    ]
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    sys.stdout.write(mark_svg())
