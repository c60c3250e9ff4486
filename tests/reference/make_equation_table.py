#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Exact reference values for the seawater equations.

Regenerate from the repository root with

    python3 tests/reference/make_equation_table.py > tests/reference/equation_table.inc

(or pass the output path as the only argument). Standard library only.

The equations run in x87 extended precision: every +, -, *, / and sqrt is
rounded to a 64-bit significand, every named intermediate and every function
result is rounded on to double. This script evaluates them with exact
rationals and explicit rounding, so the table it writes is what a correct
build must reproduce bit for bit. It refuses to write anything if the
known hand-checked values are not met.
"""

import math
import random
import sys
from fractions import Fraction

# ---------------------------------------------------------------- rounding

EXT_BITS, EXT_EMIN, EXT_EMAX = 64, -16382, 16383
DBL_BITS, DBL_EMIN, DBL_EMAX = 53, -1022, 1023


class _NegZero:
    """IEEE -0: Fraction has no signed zero, but freezingPoint(0, 0) yields one."""

    def __repr__(self):
        return "-0"


NEG_ZERO = _NegZero()
ZERO = Fraction(0)


def val(x):
    return ZERO if x is NEG_ZERO else x


def signbit(x):
    return x is NEG_ZERO or x < 0


def is_zero(x):
    return x is NEG_ZERO or x == 0


def _round(x, bits, emin, emax):
    """Round a nonzero Fraction to `bits` significant bits, nearest-even."""
    n, d = x.numerator, x.denominator
    neg = n < 0
    if neg:
        n = -n
    e = n.bit_length() - d.bit_length()
    if not ((n >= d << e) if e >= 0 else ((n << -e) >= d)):
        e -= 1
    # 2**e <= |x| < 2**(e+1)
    assert e >= emin, "subnormal result"
    shift = bits - 1 - e
    if shift >= 0:
        q, r = divmod(n << shift, d)
        den = d
    else:
        q, r = divmod(n, d << -shift)
        den = d << -shift
    if 2 * r > den or (2 * r == den and q & 1):
        q += 1
        if q >> bits:
            e += 1
    assert e <= emax, "overflow"
    res = Fraction(q, 1 << shift) if shift >= 0 else Fraction(q << -shift)
    return -res if neg else res


def ext(x):
    return x if is_zero(x) else _round(x, EXT_BITS, EXT_EMIN, EXT_EMAX)


def dbl(x):
    return x if is_zero(x) else _round(x, DBL_BITS, DBL_EMIN, DBL_EMAX)


def neg(x):
    if x is NEG_ZERO:
        return ZERO
    if x == 0:
        return NEG_ZERO
    return -x


def fabs(x):
    return ZERO if x is NEG_ZERO else abs(x)


def add(a, b):
    s = val(a) + val(b)
    if s == 0:
        # Exact cancellation gives +0 under round-to-nearest; -0 + -0 stays -0.
        return NEG_ZERO if (is_zero(a) and is_zero(b) and signbit(a) and signbit(b)) else ZERO
    return ext(s)


def sub(a, b):
    return add(a, neg(b))


def mul(a, b):
    p = val(a) * val(b)
    if p == 0:
        return NEG_ZERO if signbit(a) != signbit(b) else ZERO
    return ext(p)


def div(a, b):
    assert not is_zero(b), "division by zero"
    q = val(a) / val(b)
    if q == 0:
        return NEG_ZERO if signbit(a) != signbit(b) else ZERO
    return ext(q)


def sqrt(x):
    """Correctly rounded extended square root."""
    if is_zero(x):
        return x
    assert x > 0
    n, d = x.numerator, x.denominator
    # Scale by 4**k so the integer root has at least 68 bits; then root + 1/2
    # stands in for any inexact root without moving it across a rounding
    # boundary of a 64-bit significand.
    k = (140 - (n.bit_length() - d.bit_length())) // 2 + 1
    if k >= 0:
        num, den = n << (2 * k), d
    else:
        num, den = n, d << (-2 * k)
    big, rem = divmod(num, den)
    q = math.isqrt(big)
    assert q.bit_length() >= 68
    exact = rem == 0 and q * q == big
    scaled = Fraction(2 * q + (0 if exact else 1), 2)
    root = scaled / (1 << k) if k >= 0 else scaled * (1 << -k)
    return ext(root)


def ext_neighbour(x, direction):
    """The next extended value above (+1) or below (-1) a nonzero extended x."""
    assert not is_zero(x) and ext(x) == x
    a = abs(x)
    e = math.floor(math.log2(a))
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    ulp = Fraction(2) ** (e - EXT_BITS + 1)
    up = (direction > 0) == (x > 0)
    if up:
        a2 = a + ulp
    else:
        a2 = a - (ulp / 2 if a == Fraction(2) ** e else ulp)
    return a2 if x > 0 else -a2


def K(literal):
    """A constant as the extended value nearest its decimal literal."""
    return ext(Fraction(literal))


def D(v):
    """An argument: a double, held exactly."""
    if isinstance(v, float) and v == 0 and math.copysign(1.0, v) < 0:
        return NEG_ZERO
    return Fraction(v)


def horner(x, coeffs):
    """((c[0]*x + c[1])*x + ...) + c[-1], each step rounded to extended."""
    acc = coeffs[0]
    for c in coeffs[1:]:
        acc = add(mul(acc, x), c)
    return acc


# ---------------------------------------------------------------- sine

def _sin_fixed(x, frac_bits):
    """sin(x) * 2**frac_bits as an integer, with an error bound in units."""
    xs = x * (1 << frac_bits)
    assert xs.denominator == 1, "argument not exact in fixed point"
    t = xs.numerator
    x2 = (t * t) >> frac_bits
    total, term, n, err = t, t, 1, 2
    while term:
        term = -((term * x2) >> frac_bits) // ((2 * n) * (2 * n + 1))
        total += term
        n += 1
        err += 4
    return total, err


def sin_ext(x):
    """Correctly rounded extended sine of an extended argument."""
    if is_zero(x):
        return x
    assert abs(x) < 4
    exp_needed = x.denominator.bit_length()
    frac_bits = max(320, exp_needed + 256)
    s, err = _sin_fixed(x, frac_bits)
    lo = ext(Fraction(s - err, 1 << frac_bits))
    hi = ext(Fraction(s + err, 1 << frac_bits))
    assert lo == hi, "sine too close to a rounding boundary for the working precision"
    return lo


# ---------------------------------------------------------------- constants

SAL_A = [K(v) for v in ("2.7081", "-7.0261", "14.0941", "25.3851", "-0.1692", "0.0080")]
SAL_B = [K(v) for v in ("-0.0144", "0.0636", "-0.0375", "-0.0066", "-0.0056", "0.0005")]
SAL_K = K("0.0162")
DSAL_A = [K(v) for v in ("13.5405", "-28.1044", "42.2823", "50.7702", "-0.1692")]
DSAL_B = [K(v) for v in ("-0.0720", "0.2544", "-0.1125", "-0.0132", "-0.0056")]
RT35_C = [K(v) for v in ("1.0031e-9", "-6.9698e-7", "1.104259e-4", "2.00564e-2", "0.6766097")]
RPC_E = [K(v) for v in ("3.989e-15", "-6.370e-10", "2.070e-5")]
RPB_D = [K(v) for v in ("4.464e-4", "3.426e-2", "1")]
RPA_D = [K(v) for v in ("-3.107e-3", "4.215e-1")]

ONE = K("1")
FOUR = K("4")
HALF = K("0.5")
TEN = K("10")
FIFTEEN = K("15")
THIRTY_FIVE = K("35")
R_TRAP = K("0.0005")
S_TRAP = K("0.2")
DELS_LIMIT = K("1.0e-4")

DEG = K("57.29578")
GRAV = [K(v) for v in ("9.780318", "5.2788e-3", "2.36e-5", "1.092e-6")]
DEPTH_Z = [K(v) for v in ("-1.82e-15", "2.279e-10", "-2.2512e-5", "9.72659")]
ANOMALY_G = K("9.81")

TF_A0, TF_A1, TF_A2, TF_B = (K(v) for v in ("-0.0575", "1.710523e-3", "-2.154996e-4", "-7.53e-4"))

SV = {name: K(lit) for name, lit in (
    ("C00", "1402.388"), ("C01", "5.03711"), ("C02", "-5.80852e-2"), ("C03", "3.3420e-4"),
    ("C04", "-1.47800e-6"), ("C05", "3.1464e-9"), ("C10", "0.153563"), ("C11", "6.8982e-4"),
    ("C12", "-8.1788e-6"), ("C13", "1.3621e-7"), ("C14", "-6.1185e-10"), ("C20", "3.1260e-5"),
    ("C21", "-1.7107e-6"), ("C22", "2.5974e-8"), ("C23", "-2.5335e-10"), ("C24", "1.0405e-12"),
    ("C30", "-9.7729e-9"), ("C31", "3.8504e-10"), ("C32", "-2.3643e-12"), ("A00", "1.389"),
    ("A01", "-1.262e-2"), ("A02", "7.164e-5"), ("A03", "2.006e-6"), ("A04", "-3.21e-8"),
    ("A10", "9.4742e-5"), ("A11", "-1.2580e-5"), ("A12", "-6.4885e-8"), ("A13", "1.0507e-8"),
    ("A14", "-2.0122e-10"), ("A20", "-3.9064e-7"), ("A21", "9.1041e-9"), ("A22", "-1.6002e-10"),
    ("A23", "7.988e-12"), ("A30", "1.100e-10"), ("A31", "6.649e-12"), ("A32", "-3.389e-13"),
    ("B00", "-1.922e-2"), ("B01", "-4.42e-5"), ("B10", "7.3637e-5"), ("B11", "1.7945e-7"),
    ("D00", "1.727e-3"), ("D10", "-7.9836e-6"))}


# ---------------------------------------------------------------- equations
# Arguments and results are exact doubles (Fraction or NEG_ZERO).

def sal_f(xt):
    return div(xt, add(mul(SAL_K, xt), ONE))


def sal_rt(xr, xt):
    apart = horner(xr, SAL_A)
    bpart = horner(xr, SAL_B)
    return dbl(add(apart, mul(sal_f(xt), bpart)))


def d_sal_rt(xr, xt):
    apart = horner(xr, DSAL_A)
    bpart = horner(xr, DSAL_B)
    return dbl(add(apart, mul(sal_f(xt), bpart)))


def rt35(t):
    return dbl(horner(t, RT35_C))


def rp_c(p):
    return dbl(mul(horner(p, RPC_E), p))


def rp_b(t):
    return dbl(horner(t, RPB_D))


def rp_a(t):
    return dbl(horner(t, RPA_D))


def sal78(value, t, p, mode):
    """Returns (result, corrections, final DELS); corrections/DELS are None where unused."""
    if mode not in (0, 1):
        return ZERO, None, None
    if (R_TRAP if mode == 0 else S_TRAP) >= val(value):
        return ZERO, None, None
    dt = dbl(sub(t, FIFTEEN))
    if mode == 0:
        r = value
        inner = add(mul(rp_a(t), r), rp_b(t))
        rt = dbl(div(r, mul(rt35(t), add(ONE, div(rp_c(p), inner)))))
        xr = dbl(sqrt(fabs(rt)))
        return sal_rt(xr, dt), None, None
    s = value
    xr = dbl(sqrt(fabs(div(s, THIRTY_FIVE))))
    si = sal_rt(xr, dt)
    n = 0
    while True:
        xr = dbl(add(xr, div(sub(s, si), d_sal_rt(xr, dt))))
        si = sal_rt(xr, dt)
        n += 1
        dels = dbl(fabs(sub(si, s)))
        if val(dels) < DELS_LIMIT or n == 10:
            break
    rtt = dbl(mul(mul(rt35(t), xr), xr))
    at = rp_a(t)
    bt = rp_b(t)
    cp = rp_c(p)
    cp = dbl(mul(add(cp, bt), rtt))
    bt = dbl(sub(bt, mul(rtt, at)))
    r = dbl(sub(sqrt(fabs(add(mul(bt, bt), mul(mul(FOUR, at), cp)))), bt))
    return dbl(div(mul(HALF, r), at)), n, dels


def depth_from_pressure(p, lat, anomaly, sine_nudge=0):
    """sine_nudge moves the extended sine by whole ulps, to find rows that
    depend on sinl being correctly rounded."""
    s = sin_ext(div(lat, DEG))
    if sine_nudge and not is_zero(s):
        for _ in range(abs(sine_nudge)):
            s = ext_neighbour(s, sine_nudge)
    x = dbl(s)
    x = dbl(mul(x, x))
    gr = dbl(add(mul(GRAV[0], add(mul(add(mul(GRAV[2], x), GRAV[1]), x), ONE)), mul(GRAV[3], p)))
    z = dbl(mul(horner(p, DEPTH_Z), p))
    return dbl(add(div(z, gr), div(anomaly, ANOMALY_G)))


def freezing_point(s, p):
    inner = add(add(mul(TF_A1, sqrt(fabs(s))), TF_A0), mul(TF_A2, s))
    return dbl(add(mul(inner, s), mul(TF_B, p)))


def sound_speed(s, t, p0):
    c = SV
    p = dbl(div(p0, TEN))
    sr = dbl(sqrt(fabs(s)))
    d = dbl(add(c["D00"], mul(c["D10"], p)))
    b1 = dbl(add(c["B10"], mul(c["B11"], t)))
    b0 = dbl(add(c["B00"], mul(c["B01"], t)))
    b = dbl(add(b0, mul(b1, p)))
    a3 = dbl(horner(t, [c["A32"], c["A31"], c["A30"]]))
    a2 = dbl(horner(t, [c["A23"], c["A22"], c["A21"], c["A20"]]))
    a1 = dbl(horner(t, [c["A14"], c["A13"], c["A12"], c["A11"], c["A10"]]))
    a0 = dbl(horner(t, [c["A04"], c["A03"], c["A02"], c["A01"], c["A00"]]))
    a = dbl(horner(p, [a3, a2, a1, a0]))
    c3 = dbl(horner(t, [c["C32"], c["C31"], c["C30"]]))
    c2 = dbl(horner(t, [c["C24"], c["C23"], c["C22"], c["C21"], c["C20"]]))
    c1 = dbl(horner(t, [c["C14"], c["C13"], c["C12"], c["C11"], c["C10"]]))
    c0 = dbl(horner(t, [c["C05"], c["C04"], c["C03"], c["C02"], c["C01"], c["C00"]]))
    cc = dbl(horner(p, [c3, c2, c1, c0]))
    return dbl(add(mul(add(add(mul(b, sr), a), mul(d, s)), s), cc))


# ---------------------------------------------------------------- self-check

def _check(label, got, printed, errors):
    decimals = len(printed.split(".")[1]) if "." in printed else 0
    shown = f"{float(val(got)):.{decimals}f}"
    if shown == "-" + printed.lstrip("-") and printed.lstrip("-") == f"{0:.{decimals}f}":
        shown = shown.lstrip("-")  # -0 prints as 0 in the hand-checked list
    ok = shown == printed
    if not ok:
        errors.append(f"{label}: got {shown}, expected {printed}")
    return ok


def _sal78_check(value, t, p, mode, printed, corrections, errors, dels_about=None):
    res, n, dels = sal78(D(value), D(t), D(p), mode)
    label = f"sal78({value!r}, {t}, {p}, {mode})"
    _check(label, res, printed, errors)
    if n != corrections:
        errors.append(f"{label}: {n} corrections, expected {corrections}")
    if dels_about is not None and not (0.99 * dels_about < float(dels) < 1.01 * dels_about):
        errors.append(f"{label}: DELS {float(dels)}, expected about {dels_about}")
    return res, n, dels


SANITY_SAL78 = [
    # value, T, P, mode, printed result, corrections, DELS about
    (1.888091, 40.0, 10000.0, 0, "39.99999622", None, None),
    (40.0, 40.0, 10000.0, 1, "1.888091161", 2, None),
    (1.0, 15.0, 0.0, 0, "34.99999992", None, None),
    (35.0, 15.0, 0.0, 1, "1.0000000019", 1, None),
    (0.0005, 15.0, 0.0, 0, "0.01706495840", None, None),
    (math.nextafter(0.0005, 0.0), 15.0, 0.0, 0, "0", None, None),
    (0.2, 15.0, 0.0, 1, "0.007787866611", 2, None),
    (math.nextafter(0.2, 0.0), 15.0, 0.0, 1, "0", None, None),
    (10000.0, 15.0, 0.0, 1, "29.87625829", 9, None),
    (100000.0, 15.0, 0.0, 1, "74.48267038", 10, 1630.0),
    (1.0, 15.0, -100000.0, 0, "5.731221357", None, None),
]
SANITY_DEPTH = [
    (10000.0, 30.0, 0.0, "9712.653072"),
    (10000.0, 0.0, 0.0, "9725.470875"),
    (10000.0, 90.0, 0.0, "9674.231441"),
    (10000.0, 30.0, 9.81, "9713.653072"),
]
SANITY_FREEZING = [
    (40.0, 500.0, "-2.588567466"),
    (40.0, 10000.0, "-9.742067466"),
    (35.0, 0.0, "-1.922301341"),
    (0.0, 0.0, "0"),
    (-35.0, 0.0, "1.394327321"),
]
SANITY_SOUND = [
    (40.0, 40.0, 10000.0, "1731.995394"),
    (35.0, 0.0, 0.0, "1449.138828"),
    (35.0, 15.0, 0.0, "1506.663263"),
    (0.0, 0.0, 0.0, "1402.388"),
    (-35.0, 0.0, 0.0, "1359.868322"),
]


def self_check(log):
    errors = []
    # The trap thresholds must sit just below the doubles nearest them, so that
    # those doubles are converted and the next double down is trapped.
    for lit, thr in (("0.0005", R_TRAP), ("0.2", S_TRAP)):
        near = Fraction(float(lit))
        below = Fraction(math.nextafter(float(lit), 0.0))
        if not (below <= thr < near):
            errors.append(f"trap threshold {lit} not between its double and the next one down")
    for value, t, p, mode, printed, corr, dels_about in SANITY_SAL78:
        res, n, dels = _sal78_check(value, t, p, mode, printed, corr, errors, dels_about)
        extra = f", {n} corrections, DELS {float(dels):.6g}" if n is not None else ""
        log(f"  sal78({value!r}, {t:g}, {p:g}, {mode}) = {float(val(res)):.12g}{extra}")
    got = rt35(D(15.0))
    _check("rt35(15)", got, "1.0000000019", errors)
    log(f"  rt35(15) = {float(got):.12g}")
    for p, lat, an, printed in SANITY_DEPTH:
        got = depth_from_pressure(D(p), D(lat), D(an))
        _check(f"depthFromPressure({p:g}, {lat:g}, {an:g})", got, printed, errors)
        log(f"  depthFromPressure({p:g}, {lat:g}, {an:g}) = {float(got):.12g}")
    for s, p, printed in SANITY_FREEZING:
        got = freezing_point(D(s), D(p))
        _check(f"freezingPoint({s:g}, {p:g})", got, printed, errors)
        log(f"  freezingPoint({s:g}, {p:g}) = {float(val(got)):.12g}"
            + (" (negative zero)" if got is NEG_ZERO else ""))
    for s, t, p, printed in SANITY_SOUND:
        got = sound_speed(D(s), D(t), D(p))
        _check(f"soundSpeed({s:g}, {t:g}, {p:g})", got, printed, errors)
        log(f"  soundSpeed({s:g}, {t:g}, {p:g}) = {float(got):.12g}")
    return errors


# ---------------------------------------------------------------- inputs

class Inputs:
    """Deterministic inputs: half full-precision doubles, half short decimals as typed."""

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def uniform(self, lo, hi):
        x = lo + (hi - lo) * self.rng.random()
        if self.rng.random() < 0.5:
            x = round(x, int(self.rng.random() * 5))
            x = min(max(x, lo), hi)
        return x

    def log_uniform(self, lo, hi):
        x = math.exp(math.log(lo) + (math.log(hi) - math.log(lo)) * self.rng.random())
        if self.rng.random() < 0.5:
            x = float(f"{x:.4g}")
            x = min(max(x, lo), hi)
        return x

    def chance(self, p):
        return self.rng.random() < p


def hexf(x):
    if x is NEG_ZERO:
        return "-0x0p+0"
    f = float(x)
    assert Fraction(f) == x, "not a double"
    assert math.isfinite(f)
    return f.hex() if f != 0 else "0x0p+0"


def build(log):
    g = Inputs(19830101)
    sections = []

    # sal78 ------------------------------------------------------------
    cases = [(v, t, p, m) for v, t, p, m, *_ in SANITY_SAL78]
    for r_or_s, mode in ((0.0005, 0), (0.2, 1)):
        for v in (r_or_s, math.nextafter(r_or_s, 0.0), math.nextafter(r_or_s, 1.0),
                  math.nextafter(math.nextafter(r_or_s, 0.0), 0.0), 0.0, -1.0):
            for t, p in ((15.0, 0.0), (-2.0, 12000.0), (40.0, 0.01)):
                cases.append((v, t, p, mode))
    for mode in (2, -1, 3, 100, -100):
        for v, t, p in ((1.0, 15.0, 0.0), (35.0, 15.0, 0.0), (0.0, 0.0, 0.0),
                        (40.0, 40.0, 10000.0)):
            cases.append((v, t, p, mode))
    for _ in range(900):
        r = g.log_uniform(0.0005, 4.0) if g.chance(0.3) else g.uniform(0.0005, 4.0)
        cases.append((r, g.uniform(-2.0, 40.0), g.uniform(0.01, 12000.0), 0))
    for _ in range(60):
        cases.append((g.uniform(0.0005, 4.0), g.uniform(-2.0, 40.0), -100000.0, 0))
    for _ in range(900):
        cases.append((g.uniform(0.2, 60.0), g.uniform(-2.0, 40.0), g.uniform(0.01, 12000.0), 1))
    for _ in range(150):
        cases.append((g.log_uniform(60.0, 100000.0), g.uniform(-2.0, 40.0),
                      g.uniform(0.01, 12000.0), 1))
    rows = []
    hist = {}
    for v, t, p, mode in cases:
        res, n, dels = sal78(D(v), D(t), D(p), mode)
        hist[n] = hist.get(n, 0) + 1
        rows.append("{%s, %s, %s, %d, %s, %d, %s}," % (
            hexf(D(v)), hexf(D(t)), hexf(D(p)), mode, hexf(res),
            -1 if n is None else n, "-0x1p+0" if dels is None else hexf(dels)))
    log(f"  sal78 corrections histogram: "
        + ", ".join(f"{'n/a' if k is None else k}: {hist[k]}"
                    for k in sorted(hist, key=lambda k: -1 if k is None else k)))
    sections.append(("Sal78Row", "kSal78Rows",
                     "sal78: {value, temperature, pressure, mode, expected, corrections, "
                     "residual}\n"
                     "// corrections and residual (the final DELS) are -1 where nothing iterates:\n"
                     "// mode 0, a trapped value or an unknown mode", rows))

    # salRt and dSalRt --------------------------------------------------
    pts = [(0.0, 0.0), (1.0, 0.0), (1.0, 25.0), (1.0, -17.0), (2.0, 10.0), (0.5, -5.0)]
    for _ in range(400):
        xr = g.uniform(0.0, 2.0) if g.chance(0.85) else g.uniform(2.0, 55.0)
        pts.append((xr, g.uniform(-17.0, 25.0)))
    sections.append(("SalRtRow", "kSalRtRows", "salRt: {xr, xt, expected}",
                     ["{%s, %s, %s}," % (hexf(D(x)), hexf(D(t)), hexf(sal_rt(D(x), D(t))))
                      for x, t in pts]))
    pts = [(0.0, 0.0), (1.0, 0.0), (1.0, 25.0), (1.0, -17.0), (2.0, 10.0), (0.5, -5.0)]
    for _ in range(400):
        xr = g.uniform(0.0, 2.0) if g.chance(0.85) else g.uniform(2.0, 55.0)
        pts.append((xr, g.uniform(-17.0, 25.0)))
    sections.append(("SalRtRow", "kDSalRtRows", "dSalRt: {xr, xt, expected}",
                     ["{%s, %s, %s}," % (hexf(D(x)), hexf(D(t)), hexf(d_sal_rt(D(x), D(t))))
                      for x, t in pts]))

    # one-argument helpers ----------------------------------------------
    temps = (15.0, 0.0, -2.0, 40.0, -50.0, 100.0)
    pressures = (0.0, 0.01, 10000.0, 12000.0, -100000.0, -1.0)
    for label, name, fn, lo, hi, edges in (
            ("rt35", "kRt35Rows", rt35, -2.0, 40.0, temps),
            ("rpA", "kRpARows", rp_a, -2.0, 40.0, temps),
            ("rpB", "kRpBRows", rp_b, -2.0, 40.0, temps),
            ("rpC", "kRpCRows", rp_c, 0.01, 12000.0, pressures)):
        xs = list(edges) + [g.uniform(lo, hi) for _ in range(300)]
        sections.append(("UnaryRow", name, label + ": {x, expected}",
                         ["{%s, %s}," % (hexf(D(x)), hexf(fn(D(x)))) for x in xs]))

    # depthFromPressure -------------------------------------------------
    cases = [c[:3] for c in SANITY_DEPTH]
    cases += [(0.0, 45.0, 0.0), (0.01, -90.0, 0.0), (12000.0, -45.0, 0.0), (5000.0, 60.0, -9.81),
              (1000.0, 90.0, 0.0), (1000.0, -90.0, 0.0), (1000.0, 1e-3, 0.0)]
    for _ in range(700):
        anomaly = 0.0 if g.chance(0.8) else g.uniform(-20.0, 20.0)
        cases.append((g.uniform(0.01, 12000.0), g.uniform(-90.0, 90.0), anomaly))
    rows, excluded = [], []
    for p, lat, an in cases:
        args = (D(p), D(lat), D(an))
        res = depth_from_pressure(*args)
        if any(depth_from_pressure(*args, sine_nudge=k) != res for k in (-1, 1)):
            excluded.append((p, lat, an))
            continue
        rows.append("{%s, %s, %s, %s}," % (hexf(args[0]), hexf(args[1]), hexf(args[2]), hexf(res)))
    log(f"  depthFromPressure: {len(excluded)} of {len(cases)} rows left out as sensitive "
        "to a one-ulp error in the extended sine")
    for p, lat, an in excluded:
        log(f"    left out: P={p!r} LAT={lat!r} anomaly={an!r}")
    sections.append(("DepthRow", "kDepthRows",
                     "depthFromPressure: {pressure, latitude, anomaly, expected}", rows))

    # freezingPoint -----------------------------------------------------
    cases = [c[:2] for c in SANITY_FREEZING]
    cases += [(0.0, 500.0), (0.2, 0.01), (60.0, 12000.0), (-0.5, 0.0), (1e-6, 0.0)]
    for _ in range(500):
        cases.append((g.uniform(0.0, 60.0), g.uniform(0.0, 12000.0)))
    for _ in range(40):
        cases.append((g.uniform(-60.0, 0.0), g.uniform(0.0, 12000.0)))
    sections.append(("FreezingRow", "kFreezingRows",
                     "freezingPoint: {salinity, pressure, expected}",
                     ["{%s, %s, %s}," % (hexf(D(s)), hexf(D(p)),
                                         hexf(freezing_point(D(s), D(p)))) for s, p in cases]))

    # soundSpeed --------------------------------------------------------
    cases = [c[:3] for c in SANITY_SOUND]
    cases += [(0.0, -2.0, 12000.0), (60.0, 40.0, 0.01), (35.0, 15.0, 10000.0), (-1.0, 20.0, 100.0)]
    for _ in range(600):
        cases.append((g.uniform(0.0, 60.0), g.uniform(-2.0, 40.0), g.uniform(0.0, 12000.0)))
    for _ in range(40):
        cases.append((g.uniform(-60.0, 0.0), g.uniform(-2.0, 40.0), g.uniform(0.0, 12000.0)))
    sections.append(("SoundSpeedRow", "kSoundSpeedRows",
                     "soundSpeed: {salinity, temperature, pressure, expected}",
                     ["{%s, %s, %s, %s}," % (hexf(D(s)), hexf(D(t)), hexf(D(p)),
                                             hexf(sound_speed(D(s), D(t), D(p))))
                      for s, t, p in cases]))
    return sections


HEADER = """\
// Generated by tests/reference/make_equation_table.py; never edit by hand, rerun it.
// Values come from an exact-rational model of the extended-precision arithmetic, so
// every expected value must match bit for bit.
//
// Define these before including:
//   struct Sal78Row { double value, temperature, pressure; int mode; double expected;
//                     int corrections; double residual; };
//   struct SalRtRow { double xr, xt, expected; };           // salRt and dSalRt
//   struct UnaryRow { double x, expected; };                 // rt35, rpA, rpB, rpC
//   struct DepthRow { double pressure, latitude, anomaly, expected; };
//   struct FreezingRow { double salinity, pressure, expected; };
//   struct SoundSpeedRow { double salinity, temperature, pressure, expected; };
"""


def main():
    out = open(sys.argv[1], "w") if len(sys.argv) > 1 else sys.stdout
    log = lambda msg: print(msg, file=sys.stderr)
    log("hand-checked values:")
    errors = self_check(log)
    if errors:
        for e in errors:
            log("MISMATCH " + e)
        sys.exit(1)
    sections = build(log)
    parts = [HEADER]
    for struct, name, fields, rows in sections:
        log(f"  {name}: {len(rows)} rows")
        parts.append(f"\n// {fields}\ninline constexpr {struct} {name}[] = {{\n")
        parts.append("".join(f"    {r}\n" for r in rows))
        parts.append("};\n")
    out.write("".join(parts))
    if out is not sys.stdout:
        out.close()


if __name__ == "__main__":
    main()
