#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the information window's picture: a flying fish gliding over a moonlit sea.

Regenerate the committed JPEG from the repository root with (cjpeg is in Debian's
libjpeg-turbo-progs):

    python3 ui/information/picture/make_picture.py \
        | cjpeg -baseline -quality 85 -outfile ui/information/picture/flying_fish.jpg

The script writes a binary PPM (600 x 739) to standard output, or to the path given as its
only argument. It uses the standard library alone and no randomness beyond a seeded generator,
so the same Python gives the same pixels.
"""

import math
import random
import sys

WIDTH, HEIGHT = 600, 739

# The camera looks level at the sea; rows below the horizon map to distances on the water.
HORIZON = 200
FOCAL = 700.0
CENTRE_X = WIDTH / 2
EYE_HEIGHT = 3.0

# The moon is just above the frame, so only its path on the water and the clouds it lights show.
MOON_ELEVATION = math.radians(21.0)
MOON_AZIMUTH = math.atan2(430 - CENTRE_X, FOCAL)


def normalise(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


MOON = normalise((math.sin(MOON_AZIMUTH) * math.cos(MOON_ELEVATION),
                  math.sin(MOON_ELEVATION),
                  math.cos(MOON_AZIMUTH) * math.cos(MOON_ELEVATION)))


MOON_LIGHT = (0.55, 0.72, 1.0)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------------------------------------
# Sky and sea

def sky_radiance(d):
    """Clear night sky along the unit direction d (x right, y up, z forward), linear 0..1."""
    elevation = max(0.0, d[1])
    zenith = (0.0004, 0.0012, 0.007)
    horizon = (0.0013, 0.0032, 0.012)
    c = mix(horizon, zenith, smoothstep(0.0, 0.45, elevation) ** 0.7)
    # A thin band of haze marks the horizon. It is a few pixels tall, so that at the window's
    # size it falls between two lines of the red text, which needs a dark ground.
    haze = 0.018 * math.exp(-elevation / 0.004)
    return (c[0] + haze * 0.6, c[1] + haze * 0.8, c[2] + haze * 1.0)


class Noise:
    """Value noise on a seeded lattice, summed over octaves: soft texture for the clouds."""

    def __init__(self, rng):
        self.values = [rng.random() for _ in range(256)]
        self.perm = list(range(256))
        rng.shuffle(self.perm)

    def lattice(self, i, j):
        return self.values[self.perm[(self.perm[i & 255] + j) & 255]]

    def smooth(self, x, y):
        i, j = math.floor(x), math.floor(y)
        fx, fy = x - i, y - j
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = self.lattice(i, j), self.lattice(i + 1, j)
        c, d = self.lattice(i, j + 1), self.lattice(i + 1, j + 1)
        return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy

    def fbm(self, x, y, octaves=4):
        total = norm = 0.0
        weight = 1.0
        for _ in range(octaves):
            total += weight * self.smooth(x, y)
            norm += weight
            x, y, weight = x * 2.03, y * 2.03, weight * 0.5
        return total / norm


# Its own generator, so the clouds do not shift the waves and glitter drawn from the main one.
NOISE = Noise(random.Random(2008))

# The moon, just above the frame, lights a thin cloud deck from behind. The deck is what makes the
# top of the picture pale: the window writes its title there in pure blue, which needs a light
# ground. Its ragged edge sits just below the version line, because the bold paragraph under it
# is white and needs the clear dark sky.
CLOUD_EDGE = 80
CLOUD_LIGHT = (0.58, 0.68, 0.92)


def cloud(sx, sy):
    """Cover (0..1) and linear colour of the deck at a point of the picture plane; sy may be
    above the frame, where reflections look."""
    edge = CLOUD_EDGE + 7 * (NOISE.fbm(sx / 80, 3.7) - 0.5) + 2.0 * math.sin(sx / 53 + 1.0)
    deck = smoothstep(edge + 5, edge - 6, sy)
    # Brightest high up and towards the hidden moon, dimmer where the deck is further from it;
    # never so dim under the title lines that the blue text sinks.
    texture = NOISE.fbm(sx / 75, sy / 24 + 5.0)
    moon = math.exp(-((sx - 430) / 260) ** 2)
    light = (0.84 + 0.14 * smoothstep(70, -20, sy) + 0.18 * moon * smoothstep(90, -40, sy)
             + 0.20 * (texture - 0.5))
    # Faint streaks trail below the edge; dim, since the bold white paragraph lies over them.
    streak = smoothstep(0.52, 0.78, NOISE.fbm(sx / 140, sy / 5 + 11.0)) \
        * smoothstep(edge - 2, edge + 6, sy) * (0.02 + 0.08 * smoothstep(edge + 30, edge, sy)) \
        * smoothstep(168, 120, sy)
    # The deck thins out over a few pixels rather than ending like a coastline.
    fringe = 0.07 * math.exp(-max(0.0, sy - edge) / 9)
    cover = deck + (1 - deck) * min(1.0, streak + fringe)
    return cover, tuple(light * c for c in CLOUD_LIGHT)


def sky_with_cloud(sx, sy, d, strength=1.0, tint=(1.0, 1.0, 1.0)):
    cover, colour = cloud(sx, sy)
    if cover <= 0:
        return sky_radiance(d)
    return mix(sky_radiance(d), tuple(strength * t * c for t, c in zip(tint, colour)), cover)


# The water mirrors the deck only faintly, and the far water less still: at full strength it
# turns the sea grey, the fish's fins no longer stand out against it, and the water under the
# red text gets too light for it. The tint keeps the sea blue.
MIRRORED_CLOUD = 0.11
MIRROR_TINT = (0.6, 0.8, 1.0)


def make_waves(rng):
    """Directional sine waves: long swell towards the viewer, shorter chop across it."""
    waves = []
    for i in range(22):
        wavelength = 14.0 * (0.72 ** i)
        k = 2 * math.pi / wavelength
        angle = math.radians(rng.uniform(-70, 70) + (90 if i % 3 == 2 else 0))
        steepness = 0.16 if i < 3 else 0.11 if i < 12 else 0.08
        amplitude = steepness / k / 2.2
        waves.append((k * math.sin(angle), k * math.cos(angle), amplitude,
                      rng.uniform(0, 2 * math.pi)))
    return waves


def view_ray(x, y):
    return normalise(((x + 0.5 - CENTRE_X) / FOCAL, -(y + 0.5 - HORIZON) / FOCAL, 1.0))


def sea_colour(x, y, waves):
    d = view_ray(x, y)
    t = EYE_HEIGHT / -d[1]
    px, pz = d[0] * t, d[2] * t
    # Pixel footprint on the water; waves shorter than that are averaged into roughness
    # instead of being sampled, which would alias into noise near the horizon.
    foot_x = t / FOCAL
    foot_z = t * t / (FOCAL * EYE_HEIGHT)
    sx = sz = 0.0
    roughness = 0.0006
    for kx, kz, a, phase in waves:
        keep = math.exp(-1.5 * ((kx * foot_x) ** 2 + (kz * foot_z) ** 2))
        c = a * math.cos(kx * px + kz * pz + phase)
        sx += c * kx * keep
        sz += c * kz * keep
        roughness += 0.5 * (a * a) * (kx * kx + kz * kz) * (1 - keep * keep)
    n = normalise((-sx, 1.0, -sz))
    dn = d[0] * n[0] + d[1] * n[1] + d[2] * n[2]
    r = (d[0] - 2 * dn * n[0], d[1] - 2 * dn * n[1], d[2] - 2 * dn * n[2])
    if r[1] < 0.01:
        r = normalise((r[0], 0.01, r[2]))
    fresnel = 0.02 + 0.98 * (1 + dn) ** 5
    # Where the reflected ray meets the picture plane tells which part of the deck it sees.
    mirrored = MIRRORED_CLOUD * (0.1 + 0.9 * far_water_calm(y))
    sky = sky_with_cloud(CENTRE_X + FOCAL * r[0] / r[2], HORIZON - FOCAL * r[1] / r[2], r,
                         mirrored, MIRROR_TINT) if r[2] > 0.05 else sky_radiance(r)
    # The moon's reflection off the waves that are resolved; the finer ones are the sparkles.
    cosine = r[0] * MOON[0] + r[1] * MOON[1] + r[2] * MOON[2]
    width = 0.0003 + 2 * roughness
    glint = 30.0 * math.exp((cosine - 1.0) / width) * 0.0003 / width * far_water_calm(y)
    deep = (0.0008, 0.0042, 0.018)
    return tuple(fresnel * (sky[i] + glint * MOON_LIGHT[i]) + (1 - fresnel) * deep[i]
                 for i in range(3))


def far_water_calm(y):
    """0 on the far water, where the window writes its red disclaimer, rising to 1 nearer: the
    moon's path and the mirrored deck fade in below it, as their light patches there would
    break up the letters."""
    return smoothstep(305, 395, y)


def glitter_density(x, y, slope_x, slope_z):
    """How likely a facet here tilts just so that it mirrors the moon (Gaussian slopes)."""
    d = view_ray(x, y)
    h = normalise((MOON[0] - d[0], MOON[1] - d[1], MOON[2] - d[2]))
    gx, gz = h[0] / h[1], h[2] / h[1]
    return math.exp(-0.5 * ((gx / slope_x) ** 2 + (gz / slope_z) ** 2))


def add_glitter(pixels, rng):
    """Short horizontal flashes scattered over the moon's path, denser where it is brightest."""
    slope_x, slope_z = 0.085, 0.16
    for _ in range(26000):
        x = rng.uniform(0, WIDTH)
        y = rng.randrange(HORIZON + 2, HEIGHT)
        # Thinned out at the bottom, where the window writes over the picture.
        keep = glitter_density(x, y, slope_x, slope_z) * (1 - 0.9 * smoothstep(560, 720, y)) \
            * far_water_calm(y)
        if rng.random() > keep:
            continue
        near = (y - HORIZON) / (HEIGHT - HORIZON)
        length = rng.uniform(1.5, 3.0 + 9.0 * near)
        strength = rng.uniform(0.05, 0.45) * (0.6 + 0.4 * near)
        rows = [y] if near < 0.55 or rng.random() < 0.5 else [y, y + 1]
        for yy in rows:
            if yy >= HEIGHT:
                continue
            for xi in range(int(x - length / 2), int(x + length / 2) + 2):
                if not 0 <= xi < WIDTH:
                    continue
                # Tapered ends read as glints rather than as dashes.
                along = abs(xi + 0.5 - x) / (length / 2)
                w = max(0.0, 1 - along * along) * strength
                c = pixels[yy][xi]
                pixels[yy][xi] = tuple(c[i] + w * MOON_LIGHT[i] for i in range(3))


# ---------------------------------------------------------------------------------------------
# Polygon coverage, anti-aliased by sub-scanlines

def coverage(polygons, sub=4):
    """Returns {row: [coverage per column]} for the even-odd union of the polygons."""
    ys = [p[1] for poly in polygons for p in poly]
    top = max(0, int(math.floor(min(ys))))
    bottom = min(HEIGHT - 1, int(math.ceil(max(ys))))
    rows = {}
    for row in range(top, bottom + 1):
        acc = [0.0] * WIDTH
        touched = False
        for s in range(sub):
            yy = row + (s + 0.5) / sub
            xs = []
            for poly in polygons:
                n = len(poly)
                for i in range(n):
                    x0, y0 = poly[i]
                    x1, y1 = poly[(i + 1) % n]
                    if (y0 <= yy < y1) or (y1 <= yy < y0):
                        xs.append(x0 + (yy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                a = max(0.0, a)
                b = min(float(WIDTH), b)
                if b <= a:
                    continue
                touched = True
                ia, ib = int(a), int(b)
                if ia == ib:
                    acc[ia] += (b - a) / sub
                    continue
                acc[ia] += (ia + 1 - a) / sub
                for i in range(ia + 1, ib):
                    acc[i] += 1.0 / sub
                if ib < WIDTH:
                    acc[ib] += (b - ib) / sub
        if touched:
            rows[row] = [min(1.0, v) for v in acc]
    return rows


def bezier(points, steps=24):
    """Samples a chain of cubic Bézier segments given as p0, c1, c2, p1, c1, c2, p2, ..."""
    out = []
    for s in range(0, len(points) - 1, 3):
        p0, p1, p2, p3 = points[s:s + 4]
        for i in range(steps):
            t = i / steps
            u = 1 - t
            out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0]
                        + t * t * t * p3[0],
                        u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1]
                        + t * t * t * p3[1]))
    out.append(points[-1])
    return out


# ---------------------------------------------------------------------------------------------
# The fish, in its own frame: u from the snout (0) to the tail fork (about 1), v downwards,
# both in body lengths.

def half_height(u):
    if u < 0.30:
        return 0.066 * math.sin(0.5 * math.pi * u / 0.30) ** 0.55
    return 0.066 * (1 - 0.72 * ((u - 0.30) / 0.54) ** 1.25)


def body_outline():
    us = [0.84 * (i / 80) ** 1.3 for i in range(81)]
    upper = [(u, -0.93 * half_height(u)) for u in us]
    lower = [(u, 1.07 * half_height(u)) for u in reversed(us)]
    return upper + lower


def tail_outline():
    return bezier([(0.80, -0.016), (0.88, -0.05), (0.95, -0.11), (1.00, -0.155),
                   (1.00, -0.10), (0.96, -0.03), (0.935, 0.012),
                   (0.99, 0.07), (1.05, 0.14), (1.085, 0.205),
                   (1.02, 0.15), (0.90, 0.06), (0.80, 0.018)])


def dorsal_outline():
    return bezier([(0.60, -0.035), (0.66, -0.075), (0.74, -0.07), (0.79, -0.024)])


def anal_outline():
    return bezier([(0.64, 0.030), (0.70, 0.07), (0.76, 0.065), (0.80, 0.022)])


def wing(root_a, lead, tip, trail, root_b):
    """A fin outline from its root along the leading edge to the tip and back along the trailing
    edge; rays() relies on the outline starting at the root."""
    return bezier([root_a, lead[0], lead[1], tip, trail[0], trail[1], root_b], steps=40)


def far_wing():
    return wing((0.20, -0.035), [(0.24, -0.19), (0.42, -0.36)], (0.66, -0.41),
                [(0.74, -0.40), (0.50, -0.14)], (0.30, -0.045))


def near_wing():
    return wing((0.21, 0.020), [(0.26, 0.20), (0.44, 0.38)], (0.69, 0.44),
                [(0.78, 0.43), (0.52, 0.16)], (0.31, 0.040))


def far_pelvic():
    return wing((0.53, -0.030), [(0.58, -0.09), (0.66, -0.13)], (0.74, -0.145),
                [(0.76, -0.12), (0.66, -0.05)], (0.61, -0.028))


def near_pelvic():
    return wing((0.54, 0.032), [(0.59, 0.10), (0.67, 0.15)], (0.76, 0.17),
                [(0.78, 0.14), (0.67, 0.06)], (0.62, 0.030))


def rays(fin, root, count, width=0.0035):
    """Thin quads from the fin's root to points spread along its outer edge."""
    n = len(fin)
    quads = []
    for j in range(count):
        end = fin[int(n * (0.12 + 0.70 * j / (count - 1)))]
        dx, dy = end[0] - root[0], end[1] - root[1]
        ln = math.hypot(dx, dy)
        ox, oy = -dy / ln * width, dx / ln * width
        quads.append([(root[0] + ox * 0.4, root[1] + oy * 0.4), (end[0] + ox, end[1] + oy),
                      (end[0] - ox, end[1] - oy), (root[0] - ox * 0.4, root[1] - oy * 0.4)])
    return quads


class Pose:
    def __init__(self, nose_x, nose_y, length, tilt_degrees, squash=1.0):
        self.x, self.y, self.length, self.squash = nose_x, nose_y, length, squash
        self.c = math.cos(math.radians(tilt_degrees))
        self.s = math.sin(math.radians(tilt_degrees))

    def to_screen(self, p):
        u, v = p
        return (self.x + self.length * (u * self.c - v * self.s),
                self.y + self.squash * self.length * (u * self.s + v * self.c))

    def to_fish(self, x, y):
        dx = (x - self.x) / self.length
        dy = (y - self.y) / (self.length * self.squash)
        return (dx * self.c + dy * self.s, -dx * self.s + dy * self.c)

    def polys(self, outlines):
        return [[self.to_screen(p) for p in poly] for poly in outlines]


def box_blur(rows, radius):
    """Blurs a coverage map (rows of columns) in both directions, keeping its row range."""
    if not rows:
        return rows
    top = max(0, min(rows) - radius)
    bottom = min(HEIGHT - 1, max(rows) + radius)
    grid = [rows.get(y, [0.0] * WIDTH) for y in range(top, bottom + 1)]
    span = 2 * radius + 1
    horizontal = []
    for line in grid:
        out = [0.0] * WIDTH
        for x in range(WIDTH):
            lo, hi = max(0, x - radius), min(WIDTH, x + radius + 1)
            out[x] = sum(line[lo:hi]) / span
        horizontal.append(out)
    result = {}
    for i in range(len(horizontal)):
        lo, hi = max(0, i - radius), min(len(horizontal), i + radius + 1)
        result[top + i] = [sum(horizontal[j][x] for j in range(lo, hi)) / span
                           for x in range(WIDTH)]
    return result


# ---------------------------------------------------------------------------------------------

def tone(c):
    """Linear light to 8-bit sRGB-like values."""
    return tuple(max(0, min(255, int(round(255 * (max(0.0, v) ** (1 / 2.2)))))) for v in c)


def linear(rgb):
    return tuple((v / 255) ** 2.2 for v in rgb)


def draw():
    rng = random.Random(1983)
    waves = make_waves(rng)

    pixels = [[(0.0, 0.0, 0.0)] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if y < HORIZON:
                d = normalise(((x + 0.5 - CENTRE_X) / FOCAL, (HORIZON - y - 0.5) / FOCAL, 1.0))
                pixels[y][x] = sky_with_cloud(x + 0.5, y + 0.5, d)
            else:
                pixels[y][x] = sea_colour(x, y, waves)
    add_glitter(pixels, rng)

    # A few faint stars in the clear sky below the deck; dim, as text runs over all of it.
    for _ in range(70):
        x, y = rng.randrange(WIDTH), rng.randrange(HORIZON - 20)
        b = rng.uniform(0.01, 0.045)
        if y < CLOUD_EDGE + 14:
            continue
        c = pixels[y][x]
        pixels[y][x] = (c[0] + b * 0.9, c[1] + b * 0.95, c[2] + b)

    fish = Pose(nose_x=300, nose_y=468, length=255, tilt_degrees=9)
    body = [body_outline()]
    # Each fin with its number of rays.
    fins_far = [(far_wing(), 11), (far_pelvic(), 6)]
    fins_near = [(near_wing(), 11), (near_pelvic(), 6)]
    small_fins = [dorsal_outline(), anal_outline()]
    tail = [tail_outline()]

    # The shadow falls towards the viewer, flattened by the grazing view of the water.
    shadow_pose = Pose(nose_x=318, nose_y=596, length=255, tilt_degrees=4, squash=0.28)
    shadow = {}
    for part in body + [f for f, _ in fins_far + fins_near] + small_fins + tail:
        for y, line in coverage(shadow_pose.polys([part])).items():
            old = shadow.setdefault(y, [0.0] * WIDTH)
            shadow[y] = [max(a, b) for a, b in zip(old, line)]
    shadow = box_blur(shadow, 5)
    for y, line in shadow.items():
        for x in range(WIDTH):
            if line[x] > 0:
                c = pixels[y][x]
                k = 1 - 0.75 * line[x]
                pixels[y][x] = (c[0] * k, c[1] * k, c[2] * k)

    def paint(rows, colour_at, alpha=1.0):
        for y, line in rows.items():
            for x in range(WIDTH):
                a = line[x] * alpha
                if a > 0:
                    pixels[y][x] = mix(pixels[y][x], colour_at(x, y), a)

    def fin_colour(brightness):
        def colour_at(x, y):
            u, v = fish.to_fish(x + 0.5, y + 0.5)
            # Backlit membrane: brighter away from the root, where it is thinnest.
            reach = min(1.0, math.hypot(u - 0.25, v) / 0.45)
            return tuple(brightness * c * (0.45 + 0.75 * reach)
                         for c in (0.055, 0.110, 0.210))
        return colour_at

    def fins(outlines, brightness, alpha):
        for outline, ray_count in outlines:
            rows = coverage(fish.polys([outline]))
            paint(rows, fin_colour(brightness), alpha)
            ray_rows = coverage(fish.polys(rays(outline, outline[0], ray_count)))
            clipped = {y: [a * b for a, b in zip(line, rows.get(y, [0.0] * WIDTH))]
                       for y, line in ray_rows.items()}
            paint(clipped, lambda x, y: (0.010, 0.018, 0.035), 0.7 * alpha)

    def body_colour(x, y):
        u, v = fish.to_fish(x + 0.5, y + 0.5)
        uu = min(max(u, 0.0), 0.84)
        h = half_height(uu)
        top, bottom = -0.93 * h, 1.07 * h
        d = min(1.0, max(0.0, (v - top) / max(1e-6, bottom - top)))
        back, flank, belly = (0.006, 0.014, 0.042), (0.040, 0.064, 0.115), (0.095, 0.120, 0.165)
        c = mix(back, flank, smoothstep(0.0, 0.55, d)) if d < 0.55 else \
            mix(flank, belly, smoothstep(0.55, 1.0, d))
        # Rim of moonlight along the back, and the lit water showing on the belly.
        rim = 0.30 * math.exp(-d / 0.05) + 0.08 * math.exp(-(1 - d) / 0.08)
        return (c[0] + rim * 0.75, c[1] + rim * 0.85, c[2] + rim)

    def tail_colour(x, y):
        u, v = fish.to_fish(x + 0.5, y + 0.5)
        return mix((0.020, 0.035, 0.070), (0.060, 0.100, 0.180), min(1.0, (u - 0.8) / 0.28))

    fins(fins_far, 0.75, 0.8)
    paint(coverage(fish.polys(tail)), tail_colour, 0.95)
    paint(coverage(fish.polys(small_fins)), tail_colour, 0.9)
    paint(coverage(fish.polys(body)), body_colour)

    # Eye: large, as flying fish have, with a catch-light.
    ex, ey = fish.to_screen((0.055, -0.012))
    for y in range(int(ey) - 8, int(ey) + 9):
        for x in range(int(ex) - 8, int(ex) + 9):
            r = math.hypot(x + 0.5 - ex, y + 0.5 - ey)
            ring = min(1.0, max(0.0, 6.2 - r))
            pupil = min(1.0, max(0.0, 4.6 - r))
            pixels[y][x] = mix(pixels[y][x], (0.10, 0.14, 0.20), ring)
            pixels[y][x] = mix(pixels[y][x], (0.002, 0.003, 0.008), pupil)
            spark = min(1.0, max(0.0, 1.6 - math.hypot(x + 0.5 - ex + 1.6, y + 0.5 - ey + 1.6)))
            pixels[y][x] = mix(pixels[y][x], (0.55, 0.6, 0.7), spark)

    # Gill cover line.
    gill = coverage(fish.polys([bezier([(0.145, -0.05), (0.165, -0.02), (0.165, 0.03),
                                        (0.148, 0.062), (0.155, 0.03), (0.157, -0.02),
                                        (0.139, -0.05)], steps=12)]))
    paint(gill, lambda x, y: (0.005, 0.010, 0.022), 0.8)

    fins(fins_near, 1.0, 0.82)

    # Darken the bottom edge, where the window writes its reference lines in white.
    for y in range(HEIGHT):
        k = 1 - 0.35 * smoothstep(620, HEIGHT, y)
        pixels[y] = [(c[0] * k, c[1] * k, c[2] * k) for c in pixels[y]]

    return pixels


def main():
    pixels = draw()
    data = bytearray(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT))
    for line in pixels:
        for c in line:
            data.extend(tone(c))
    if len(sys.argv) > 1:
        with open(sys.argv[1], "wb") as f:
            f.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
