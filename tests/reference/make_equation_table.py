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


# EOS-80 in the anomaly form of the SVAN listing, with its bracketed constants (a0, e0, h0, k0
# as differences from the reference state) and its R3500, DR350 and A0.
EOS = {name: K(lit) for name, lit in (
    ("a0", "-28.263737"), ("a1", "6.793952e-2"), ("a2", "-9.095290e-3"), ("a3", "1.001685e-4"),
    ("a4", "-1.120083e-6"), ("a5", "6.536332e-9"), ("b0", "8.24493e-1"), ("b1", "-4.0899e-3"),
    ("b2", "7.6438e-5"), ("b3", "-8.2467e-7"), ("b4", "5.3875e-9"), ("c0", "-5.72466e-3"),
    ("c1", "1.0227e-4"), ("c2", "-1.6546e-6"), ("d0", "4.8314e-4"), ("e0", "-1930.06"),
    ("e1", "148.4206"), ("e2", "-2.327105"), ("e3", "1.360477e-2"), ("e4", "-5.155288e-5"),
    ("h0", "-0.1194975"), ("h1", "1.43713e-3"), ("h2", "1.16092e-4"), ("h3", "-5.77905e-7"),
    ("k0", "3.47718e-5"), ("k1", "-6.12293e-6"), ("k2", "5.2787e-8"), ("f0", "54.6746"),
    ("f1", "-0.603459"), ("f2", "1.09987e-2"), ("f3", "-6.1670e-5"), ("g0", "7.944e-2"),
    ("g1", "1.6483e-2"), ("g2", "-5.3009e-4"), ("i0", "2.2838e-3"), ("i1", "-1.0981e-5"),
    ("i2", "-1.6078e-6"), ("j0", "1.91075e-4"), ("m0", "-9.9348e-7"), ("m1", "2.0816e-8"),
    ("m2", "9.1697e-10"), ("K0", "21582.27"), ("A0", "3.359406"), ("B0", "5.03217e-5"),
    ("R3500", "1028.1063"), ("DR350", "28.106331"), ("scale", "1.0e8"), ("thousand", "1000"))}

# CPSW with the paper's a0 = -7.643575; the p1 names are the pressure terms at S = 0.
CP = {name: K(lit) for name, lit in (
    ("a0", "-7.643575"), ("a1", "0.1072763"), ("a2", "-1.38385e-3"), ("b0", "0.1770383"),
    ("b1", "-4.07718e-3"), ("b2", "5.148e-5"), ("c0", "4217.4"), ("c1", "-3.720283"),
    ("c2", "0.1412855"), ("c3", "-2.654387e-3"), ("c4", "2.093236e-5"), ("p1a0", "-0.49592"),
    ("p1a1", "1.45747e-2"), ("p1a2", "-3.13885e-4"), ("p1a3", "2.0357e-6"), ("p1a4", "1.7168e-8"),
    ("p1b0", "2.4931e-4"), ("p1b1", "-1.08645e-5"), ("p1b2", "2.87533e-7"),
    ("p1b3", "-4.0027e-9"), ("p1b4", "2.2956e-11"), ("p1c0", "-5.422e-8"), ("p1c1", "2.6380e-9"),
    ("p1c2", "-6.5637e-11"), ("p1c3", "6.136e-13"), ("d0", "4.9247e-3"), ("d1", "-1.28315e-4"),
    ("d2", "9.802e-7"), ("d3", "2.5941e-8"), ("d4", "-2.9179e-10"), ("e0", "-1.2331e-4"),
    ("e1", "-1.517e-6"), ("e2", "3.122e-8"), ("f0", "-2.9558e-6"), ("f1", "1.17054e-7"),
    ("f2", "-2.3905e-9"), ("f3", "1.8448e-11"), ("g0", "9.971e-8"), ("h0", "5.540e-10"),
    ("h1", "-1.7682e-11"), ("h2", "3.513e-13"), ("j1", "-1.4300e-12"))}

ATG = {name: K(lit) for name, lit in (
    ("a0", "3.5803e-5"), ("a1", "8.5258e-6"), ("a2", "-6.8360e-8"), ("a3", "6.6228e-10"),
    ("b0", "1.8932e-6"), ("b1", "-4.2393e-8"), ("c0", "1.8741e-8"), ("c1", "-6.7795e-10"),
    ("c2", "8.7330e-12"), ("c3", "-5.4481e-14"), ("d0", "-1.1351e-10"), ("d1", "2.7759e-12"),
    ("e0", "-4.6206e-13"), ("e1", "1.8676e-14"), ("e2", "-2.1687e-16"))}
PER_THOUSAND = K("1000")

# THETA's Runge-Kutta constants as the listing prints them, not the sqrt(2) forms.
RK = [K(v) for v in ("0.29289322", "0.58578644", "0.121320344", "1.707106781", "3.414213562",
                     "4.121320344")]
TWO = K("2")
SIX = K("6")

T68_PER_T90 = K("1.00024")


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


def state_anomalies(s, t, p0):
    """(SVAN, SIGMA) in the listing's order: the one-atmosphere part, the return at P = 0, then
    the bulk modulus as a difference from the reference state's."""
    c = EOS
    p = dbl(div(p0, TEN))
    sr = dbl(sqrt(fabs(s)))
    r1 = dbl(horner(t, [c["a5"], c["a4"], c["a3"], c["a2"], c["a1"], c["a0"]]))
    r2 = dbl(horner(t, [c["b4"], c["b3"], c["b2"], c["b1"], c["b0"]]))
    r3 = dbl(horner(t, [c["c2"], c["c1"], c["c0"]]))
    sig = dbl(add(mul(add(add(mul(c["d0"], s), mul(r3, sr)), r2), s), r1))
    v350p = dbl(div(ONE, c["R3500"]))
    sva = dbl(div(mul(neg(sig), v350p), add(c["R3500"], sig)))
    sigma = dbl(add(sig, c["DR350"]))
    svan = dbl(mul(sva, c["scale"]))
    if is_zero(p):
        return svan, sigma
    e = dbl(horner(t, [c["m2"], c["m1"], c["m0"]]))
    bw = dbl(horner(t, [c["k2"], c["k1"], c["k0"]]))
    b = dbl(add(bw, mul(e, s)))
    cc = dbl(horner(t, [c["i2"], c["i1"], c["i0"]]))
    aw = dbl(horner(t, [c["h3"], c["h2"], c["h1"], c["h0"]]))
    a = dbl(add(mul(add(mul(c["j0"], sr), cc), s), aw))
    b1 = dbl(horner(t, [c["g2"], c["g1"], c["g0"]]))
    a1 = dbl(horner(t, [c["f3"], c["f2"], c["f1"], c["f0"]]))
    kw = dbl(horner(t, [c["e4"], c["e3"], c["e2"], c["e1"], c["e0"]]))
    k0s = dbl(add(mul(add(mul(b1, sr), a1), s), kw))
    dk = dbl(add(mul(add(mul(b, p), a), p), k0s))
    k35 = dbl(add(mul(add(mul(c["B0"], p), c["A0"]), p), c["K0"]))
    gam = dbl(div(p, k35))
    pk = dbl(sub(ONE, gam))
    sva = dbl(add(mul(sva, pk),
                  div(mul(mul(add(v350p, sva), p), dk), mul(k35, add(k35, dk)))))
    svan = dbl(mul(sva, c["scale"]))
    v350p = dbl(mul(v350p, pk))
    dr35p = dbl(div(gam, v350p))
    dvan = dbl(div(sva, mul(v350p, add(v350p, sva))))
    sigma = dbl(sub(add(c["DR350"], dr35p), dvan))
    return svan, sigma


def in_situ_density(s, t, p):
    return dbl(add(EOS["thousand"], state_anomalies(s, t, p)[1]))


def specific_heat(s, t, p0):
    c = CP
    p = dbl(div(p0, TEN))
    sr = dbl(sqrt(fabs(s)))
    a = dbl(horner(t, [c["a2"], c["a1"], c["a0"]]))
    b = dbl(horner(t, [c["b2"], c["b1"], c["b0"]]))
    cc = dbl(horner(t, [c["c4"], c["c3"], c["c2"], c["c1"], c["c0"]]))
    cp0 = dbl(add(mul(add(mul(b, sr), a), s), cc))
    a = dbl(horner(t, [c["p1a4"], c["p1a3"], c["p1a2"], c["p1a1"], c["p1a0"]]))
    b = dbl(horner(t, [c["p1b4"], c["p1b3"], c["p1b2"], c["p1b1"], c["p1b0"]]))
    cc = dbl(horner(t, [c["p1c3"], c["p1c2"], c["p1c1"], c["p1c0"]]))
    cp1 = dbl(mul(add(mul(add(mul(cc, p), b), p), a), p))
    a = dbl(horner(t, [c["d4"], c["d3"], c["d2"], c["d1"], c["d0"]]))
    b = dbl(horner(t, [c["e2"], c["e1"], c["e0"]]))
    a = dbl(mul(add(a, mul(b, sr)), s))
    b = dbl(horner(t, [c["f3"], c["f2"], c["f1"], c["f0"]]))
    b = dbl(mul(add(b, mul(c["g0"], sr)), s))
    cc = dbl(horner(t, [c["h2"], c["h1"], c["h0"]]))
    cc = dbl(mul(add(cc, mul(mul(c["j1"], t), sr)), s))
    cp2 = dbl(mul(add(mul(add(mul(cc, p), b), p), a), p))
    return dbl(add(add(cp0, cp1), cp2))


def lapse_rate(s, t, p):
    """ATG in one extended expression, pressure in dbar."""
    c = ATG
    ds = dbl(sub(s, THIRTY_FIVE))
    inner = add(add(mul(horner(t, [c["d1"], c["d0"]]), ds),
                    mul(horner(t, [c["c3"], c["c2"], c["c1"]]), t)), c["c0"])
    z = add(mul(horner(t, [c["e2"], c["e1"], c["e0"]]), p), inner)
    return dbl(add(add(add(mul(z, p), mul(horner(t, [c["b1"], c["b0"]]), ds)),
                       mul(horner(t, [c["a3"], c["a2"], c["a1"]]), t)), c["a0"]))


def lapse_rate_per_1000(s, t, p):
    return dbl(mul(PER_THOUSAND, lapse_rate(s, t, p)))


def potential_temperature(s, t0, p0, pr):
    r1, r2, r3, r4, r5, r6 = RK
    p, t = p0, t0
    h = dbl(sub(pr, p))
    xk = dbl(mul(h, lapse_rate(s, t, p)))
    t = dbl(add(t, mul(HALF, xk)))
    q = xk
    p = dbl(add(p, mul(HALF, h)))
    xk = dbl(mul(h, lapse_rate(s, t, p)))
    t = dbl(add(t, mul(r1, sub(xk, q))))
    q = dbl(add(mul(r2, xk), mul(r3, q)))
    xk = dbl(mul(h, lapse_rate(s, t, p)))
    t = dbl(add(t, mul(r4, sub(xk, q))))
    q = dbl(sub(mul(r5, xk), mul(r6, q)))
    p = dbl(add(p, mul(HALF, h)))
    xk = dbl(mul(h, lapse_rate(s, t, p)))
    return dbl(add(t, div(sub(xk, mul(TWO, q)), SIX)))


def t68_from_t90(t):
    return dbl(mul(T68_PER_T90, t))


def t90_from_t68(t):
    return dbl(div(t, T68_PER_T90))


# The conductivity units: plain double arithmetic, one correctly rounded operation each.
UNIT_FACTORS = {0: 1, 1: 10, 2: 10000}  # S/m, mS/cm, uS/cm: values per S/m


def conductivity_to_si(v, unit):
    return v if UNIT_FACTORS[unit] == 1 else _dbl_op(v, UNIT_FACTORS[unit], Fraction.__truediv__)


def conductivity_from_si(v, unit):
    return v if UNIT_FACTORS[unit] == 1 else _dbl_op(v, UNIT_FACTORS[unit], Fraction.__mul__)


def _dbl_op(v, factor, op):
    r = op(val(v), Fraction(factor))
    if r == 0:
        return NEG_ZERO if signbit(v) else ZERO
    return dbl(r)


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


# UNESCO 1983's printed values for the equation of state, specific heat, lapse rate and
# potential temperature, all at IPTS-68 temperatures: (arguments, printed, page).
SANITY_EOS_CHECK = [
    # SIGMA of the SVAN listing's header (p. 20); 981.30210 printed beside it for SVAN came from
    # 24-bit arithmetic: double and extended give 981.30191, checked on its own below.
    ((40.0, 40.0, 10000.0), "59.82037"),
]
SANITY_SVAN = [
    ((40.0, 40.0, 10000.0), "981.30191"),
    ((35.0, 0.0, 0.0), "0.00"),       # p. 22: 0.00 at S 35, T 0 at every pressure
    ((35.0, 0.0, 5000.0), "0.00"),
    ((35.0, 0.0, 10000.0), "0.00"),
]
SANITY_SIGMA_TABLE = [((35.0, 0.0, 0.0), "28.1063"), ((40.0, 40.0, 10000.0), "59.8204")]  # p. 23
# rho(S, T, P) on p. 19 (from Unesco Report 38). The anomaly form with the listing's R3500 and
# A0 gives 1044.1280134 at (0, 5, 10000) where the full form gives 1044.1280157: that one
# printed value is missed by 0.66 of its last unit, and the table holds the miss to its digits.
SANITY_DENSITY = [
    ((0.0, 5.0, 0.0), "999.96675", None),
    ((0.0, 5.0, 10000.0), "1044.12802", "1044.12801"),
    ((0.0, 25.0, 0.0), "997.04796", None),
    ((0.0, 25.0, 10000.0), "1037.90204", None),
    ((35.0, 5.0, 0.0), "1027.67547", None),
    ((35.0, 5.0, 10000.0), "1069.48914", None),
    ((35.0, 25.0, 0.0), "1023.34306", None),
    ((35.0, 25.0, 10000.0), "1062.53817", None),
]
# Cp: 3849.500 printed (p. 35) is a 24-bit result; with the paper's a0 = -7.643575 double and
# extended give 3849.49948. The parts printed on pp. 32-35: Cp(40, 40, 0) = 3980.051.
SANITY_CP = [
    ((40.0, 40.0, 10000.0), "3849.499"),
    ((40.0, 40.0, 10000.0), "3849.49948"),
    ((40.0, 40.0, 0.0), "3980.051"),
]
SANITY_ATG = [((40.0, 40.0, 10000.0), "0.0003255976")]            # p. 39: 3.255976e-4
SANITY_ATG_1000 = [((40.0, 40.0, 10000.0), "0.3256")]             # p. 41's table
SANITY_THETA = [
    ((40.0, 40.0, 10000.0, 0.0), "36.89073"),                      # p. 43
    ((40.0, 40.0, 10000.0, 10000.0), "40.00000"),                  # no step, no change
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
    for args, printed in SANITY_EOS_CHECK:
        got = state_anomalies(*map(D, args))[1]
        _check(f"stateAnomalies{args} SIGMA", got, printed, errors)
        log(f"  stateAnomalies{args} SIGMA = {float(got):.12g}")
    for args, printed in SANITY_SVAN:
        got = state_anomalies(*map(D, args))[0]
        _check(f"stateAnomalies{args} SVAN", got, printed, errors)
        log(f"  stateAnomalies{args} SVAN = {float(val(got)):.12g}")
    for args, printed in SANITY_SIGMA_TABLE:
        got = state_anomalies(*map(D, args))[1]
        _check(f"stateAnomalies{args} SIGMA", got, printed, errors)
    for args, printed, known in SANITY_DENSITY:
        got = in_situ_density(*map(D, args))
        label = f"inSituDensity{args}"
        if known is None:
            _check(label, got, printed, errors)
        else:
            # The known miss must stay exactly what it is, and within one unit of the print.
            _check(label + " (printed " + printed + ")", got, known, errors)
            if abs(float(got) - float(printed)) >= 1e-5:
                errors.append(f"{label}: more than a unit from the printed {printed}")
        log(f"  {label} = {float(got):.12g} (printed {printed})")
    for args, printed in SANITY_CP:
        got = specific_heat(*map(D, args))
        _check(f"specificHeat{args}", got, printed, errors)
        log(f"  specificHeat{args} = {float(got):.12g}")
    for args, printed in SANITY_ATG:
        got = lapse_rate(*map(D, args))
        _check(f"adiabaticLapseRate{args}", got, printed, errors)
        log(f"  adiabaticLapseRate{args} = {float(got):.12g}")
    for args, printed in SANITY_ATG_1000:
        got = lapse_rate_per_1000(*map(D, args))
        _check(f"adiabaticLapseRatePer1000Decibar{args}", got, printed, errors)
    for args, printed in SANITY_THETA:
        got = potential_temperature(*map(D, args))
        _check(f"potentialTemperature{args}", got, printed, errors)
        log(f"  potentialTemperature{args} = {float(got):.12g}")
    # T68 = 1.00024 T90 both ways, and the round trip of a typical reading.
    _check("t68FromT90(25)", t68_from_t90(D(25.0)), "25.006000", errors)
    _check("t90FromT68(25.006)", t90_from_t68(D(25.006)), "25.000000", errors)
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

    # The equation of state, density, specific heat and lapse rate ---------------------------
    # The check points first: the listings' (40, 40, 10000) and p. 19's eight; then P = 0 and
    # -0 (the listing's return before the bulk modulus), negative salinity (sqrt |S|), the
    # corners of S 0..42, T -2..40, P 0..12000, and random points.
    stp = [(40.0, 40.0, 10000.0)] + [a for a, *_ in SANITY_DENSITY]
    stp += [(35.0, 0.0, 0.0), (35.0, 0.0, 10000.0), (35.0, 15.0, 0.0), (40.0, 40.0, 0.0),
            (35.0, 15.0, -0.0), (20.0, 10.0, 0.01), (20.0, 10.0, 1e-3), (-35.0, 10.0, 0.0),
            (-35.0, 10.0, 5000.0), (-1.0, -2.0, 12000.0), (0.0, 0.0, 0.0)]
    stp += [(s, t, p) for s in (0.0, 42.0) for t in (-2.0, 40.0) for p in (0.0, 12000.0)]
    for _ in range(60):
        stp.append((g.uniform(0.0, 42.0), g.uniform(-2.0, 40.0), 0.0))
    for _ in range(600):
        stp.append((g.uniform(0.0, 42.0), g.uniform(-2.0, 40.0), g.uniform(0.0, 12000.0)))
    for _ in range(40):
        stp.append((g.uniform(-42.0, 0.0), g.uniform(-2.0, 40.0), g.uniform(0.0, 12000.0)))
    rows = []
    for s, t, p in stp:
        args = (D(s), D(t), D(p))
        svan, sigma = state_anomalies(*args)
        rows.append("{%s, %s, %s, %s, %s, %s}," % (
            hexf(args[0]), hexf(args[1]), hexf(args[2]), hexf(svan), hexf(sigma),
            hexf(in_situ_density(*args))))
    sections.append(("StateRow", "kStateRows",
                     "stateAnomalies and inSituDensity: {salinity, temperature, pressure,\n"
                     "// specificVolumeAnomaly, densityAnomaly, density}", rows))
    sections.append(("SoundSpeedRow", "kSpecificHeatRows",
                     "specificHeat: {salinity, temperature, pressure, expected}",
                     ["{%s, %s, %s, %s}," % (hexf(D(s)), hexf(D(t)), hexf(D(p)),
                                             hexf(specific_heat(D(s), D(t), D(p))))
                      for s, t, p in stp]))
    sections.append(("LapseRateRow", "kLapseRateRows",
                     "adiabaticLapseRate and ...Per1000Decibar: {salinity, temperature, "
                     "pressure,\n// perDecibar, per1000Decibar}",
                     ["{%s, %s, %s, %s, %s}," % (hexf(D(s)), hexf(D(t)), hexf(D(p)),
                                                 hexf(lapse_rate(D(s), D(t), D(p))),
                                                 hexf(lapse_rate_per_1000(D(s), D(t), D(p))))
                      for s, t, p in stp]))

    # potentialTemperature ----------------------------------------------
    cases = [a for a, _ in SANITY_THETA]
    cases += [(35.0, 10.0, 0.0, 0.0), (35.0, 10.0, 0.0, 10000.0), (35.0, 2.0, 5000.0, 0.0),
              (35.0, 2.0, 5000.0, 1000.0), (0.0, -2.0, 12000.0, 0.0), (42.0, 40.0, 12000.0, 0.0),
              (-35.0, 10.0, 4000.0, 0.0), (35.0, 36.89, 0.0, 10000.0)]
    for _ in range(500):
        pr = 0.0 if g.chance(0.6) else g.uniform(0.0, 12000.0)
        cases.append((g.uniform(0.0, 42.0), g.uniform(-2.0, 40.0), g.uniform(0.0, 12000.0), pr))
    for _ in range(30):
        cases.append((g.uniform(-42.0, 0.0), g.uniform(-2.0, 40.0), g.uniform(0.0, 12000.0),
                      0.0))
    sections.append(("ThetaRow", "kThetaRows",
                     "potentialTemperature: {salinity, temperature, pressure, "
                     "referencePressure, expected}",
                     ["{%s, %s, %s, %s, %s}," % (hexf(D(s)), hexf(D(t)), hexf(D(p)), hexf(D(r)),
                                                 hexf(potential_temperature(D(s), D(t), D(p),
                                                                            D(r))))
                      for s, t, p, r in cases]))

    # Temperature scales --------------------------------------------------
    temps = [0.0, -0.0, 25.0, 25.006, -2.0, 40.0, 1.00024, 100.0, -273.15]
    xs = temps + [g.uniform(-2.0, 40.0) for _ in range(300)]
    sections.append(("UnaryRow", "kT68FromT90Rows", "t68FromT90: {x, expected}",
                     ["{%s, %s}," % (hexf(D(x)), hexf(t68_from_t90(D(x)))) for x in xs]))
    xs = temps + [g.uniform(-2.0, 40.0) for _ in range(300)]
    sections.append(("UnaryRow", "kT90FromT68Rows", "t90FromT68: {x, expected}",
                     ["{%s, %s}," % (hexf(D(x)), hexf(t90_from_t68(D(x)))) for x in xs]))

    # Conductivity units --------------------------------------------------
    values = [0.0, -0.0, 1.0, 4.2914, 0.1, 0.3, 42.914, 6.5, 1e-3, 1e300, -2.5]
    values += [g.log_uniform(1e-4, 100.0) for _ in range(100)]
    rows = []
    for v in values:
        for unit in (0, 1, 2):
            rows.append("{%s, %d, %s, %s}," % (hexf(D(v)), unit,
                                               hexf(conductivity_to_si(D(v), unit)),
                                               hexf(conductivity_from_si(D(v), unit))))
    sections.append(("ConductivityRow", "kConductivityRows",
                     "conductivityToSiemensPerMetre and ...FromSiemensPerMetre:\n"
                     "// {value, unit (0 S/m, 1 mS/cm, 2 uS/cm), toSiemensPerMetre, "
                     "fromSiemensPerMetre}", rows))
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
//   struct UnaryRow { double x, expected; };  // rt35, rpA, rpB, rpC, t68FromT90, t90FromT68
//   struct DepthRow { double pressure, latitude, anomaly, expected; };
//   struct FreezingRow { double salinity, pressure, expected; };
//   struct SoundSpeedRow { double salinity, temperature, pressure, expected; };
//       // soundSpeed and specificHeat
//   struct StateRow { double salinity, temperature, pressure, specificVolumeAnomaly,
//                     densityAnomaly, density; };
//   struct LapseRateRow { double salinity, temperature, pressure, perDecibar,
//                         per1000Decibar; };
//   struct ThetaRow { double salinity, temperature, pressure, referencePressure, expected; };
//   struct ConductivityRow { double value; int unit; double toSiemensPerMetre,
//                            fromSiemensPerMetre; };
"""


def main():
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
    # Opened only now: a failed check leaves an existing table as it was.
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w") as out:
            out.write("".join(parts))
    else:
        sys.stdout.write("".join(parts))


if __name__ == "__main__":
    main()
