#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes docs/accuracy.md and its plots: Halorin against UNESCO 1983's printed figures and
against TEOS-10's reference library (python3-gsw).

Halorin's values come from Halorin's own code: tests/accuracy/accuracy_probe, built by CMake
against halorin::core, evaluates every request. Nothing of the UNESCO formulas is computed here.

Regenerate, from the repository root, after building (run with Debian's Python, which has gsw
and matplotlib):

    /usr/bin/python3 docs/accuracy/make_accuracy.py --probe build/tests/accuracy/accuracy_probe

CTest runs the checks (--check unesco | teos10 | page); `page` writes everything into a scratch
folder and fails when the committed page or a plot differs from it. The plots are compared byte
for byte: without the Software entry matplotlib's PNGs carry no date, and Debian 12's matplotlib
and FreeType write the same bytes on every run. Another matplotlib or font version will draw
them differently; regenerate and commit them then.
"""

import argparse
import difflib
import io
import math
import shutil
import subprocess
import sys
from decimal import Decimal
from pathlib import Path

import gsw
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
PAGE = Path("docs/accuracy.md")
PLOT_DIR = Path("docs/accuracy")

# IPTS-68 (what the calculator's temperature field takes) from ITS-90 (what gsw takes).
T68_PER_T90 = 1.00024
# C(35, 15, 0) in mS/cm, as gsw uses it; Halorin's 4.2914 S/m.
C3515_MS_CM = 42.914
# Where gsw.SA_from_SP takes its Absolute Salinity Anomaly: the subtropical North Atlantic.
LONGITUDE, LATITUDE = -30.0, 30.0

# ------------------------------------------------------------------------------------ sources

SOURCES = {
    "ppsw": (
        "A copy of the UNESCO 1983 Fortran listings headed "
        "`http://sam.ucsd.edu/sio210/propseawater/ppsw_fortran/ppsw.f` (Scripps, SIO 210), found "
        "by code search; the header comments of SAL78, DEPTH, TF and SVEL carry the listings' "
        "check values."
    ),
    "hydrobase": (
        "[stefangary/hydrobase3](https://github.com/stefangary/hydrobase3), `src/phyprops.c`: "
        "HydroBase (R. Curry, WHOI), the Fofonoff & Millard routines converted to C with their "
        "check-value comments (DEPTH, TF, SVEL)."
    ),
    "oce": (
        "[dankelley/oce](https://github.com/dankelley/oce), `tests/testthat/test_sw.R` (check "
        "values 9712.653, -2.588567 \"[1 p29]\", 1731.995), and the comment \"Test values, p9 "
        "of FM83\" (35.000000, 37.245628, 27.995347) in an oce C source found by code search."
    ),
    "csiro": (
        "CSIRO SEAWATER toolbox (P. Morgan, L. Pender), `sw_test.m`, as kept in "
        "[DOI-USGS/COAWST](https://github.com/DOI-USGS/COAWST) "
        "`Tools/mfiles/rutgers/seawater/sw_test.m`; the same tables, and the toolbox's own output "
        "beside them, are in "
        "[pyoceans/python-seawater](https://github.com/pyoceans/python-seawater) "
        "`seawater/tests/sw_test.py` and `seawater/tests/matlab_test.txt`."
    ),
    "scan": (
        "Listing pages as the project read them from the page images of the UNESCO 1983 scan "
        "kept in pyoceans/python-seawater "
        "(`docs/UNESCO-TechPaper44_eo.pdf`): SAL78 pp. 11-12, DEPTH p. 28, TF pp. 29-30, SVEL "
        "p. 49; the EOS-80 check values p. 19, SVAN pp. 20-21, CPSW pp. 32-36, ATG pp. 39-40, "
        "THETA pp. 43-44."
    ),
}

# ------------------------------------------------------------------ UNESCO 1983, as printed

# The listings' check values: (what, request, printed value, page, sources).
CHECK_VALUES = [
    ("SAL78, M=0: CND 1.888091, T 40 °C, P 10000 dbar", ("sal78", 1.888091, 40.0, 10000.0, 0),
     "40.00000", "11 (SAL78 listing)", "ppsw, scan"),
    ("SAL78, M=1: S 40, T 40 °C, P 10000 dbar", ("sal78", 40.0, 40.0, 10000.0, 1),
     "1.888091", "11 (SAL78 listing)", "ppsw, scan"),
    ("DEPTH: P 10000 dbar, latitude 30°", ("depth", 10000.0, 30.0, 0.0),
     "9712.653", "28 (DEPTH listing)", "ppsw, hydrobase, oce, scan"),
    ("TF: S 40, P 500 dbar", ("freeze", 40.0, 500.0),
     "-2.588567", "29-30 (TF listing; oce: p. 29)", "ppsw, hydrobase, oce, scan"),
    ("SVEL: S 40, T 40 °C, P 10000 dbar", ("sound", 40.0, 40.0, 10000.0),
     "1731.995", "49 (SVEL listing)", "ppsw, hydrobase, oce, scan"),
    ("SVAN: S 40, T 40 °C, P 10000 dbar (1e-8 m³/kg)", ("svan", 40.0, 40.0, 10000.0),
     "981.30210", "20 (SVAN listing)", "scan"),
    ("SIGMA: S 40, T 40 °C, P 10000 dbar (kg/m³)", ("sigma", 40.0, 40.0, 10000.0),
     "59.82037", "20-21 (SVAN listing)", "scan"),
    ("CPSW: S 40, T 40 °C, P 0 (J/(kg °C))", ("cp", 40.0, 40.0, 0.0),
     "3980.051", "32 (CPSW text)", "scan"),
    ("CPSW: S 40, T 40 °C, P 10000 dbar (J/(kg °C))", ("cp", 40.0, 40.0, 10000.0),
     "3849.500", "35-36 (CPSW text and listing)", "scan"),
    ("ATG: S 40, T 40 °C, P 10000 dbar (°C/dbar)", ("atg", 40.0, 40.0, 10000.0),
     "3.255976e-4", "39-40 (ATG text and listing)", "scan"),
    ("THETA: S 40, T 40 °C, P 10000 dbar to 0 (°C)", ("theta", 40.0, 40.0, 10000.0, 0.0),
     "36.89073", "43-44 (THETA text and listing)", "scan"),
]

# The printed tables, row by row as transcribed in the sources: (inputs, printed value).
# Temperatures are IPTS-68, as printed (sw_test.m divides them by 1.00024 for its ITS-90 code).
TABLES = [
    {
        "key": "pss78_s",
        "title": "PSS-78, salinity from conductivity ratio",
        "page": "p. 9",
        "sources": "csiro (\"data from Unesco 1983 p9\"), oce",
        "columns": ("R", "T / °C", "P / dbar"),
        "result": "S",
        "rows": [((1.0, 15.0, 0.0), "35.000000"), ((1.2, 20.0, 2000.0), "37.245628"),
                 ((0.65, 5.0, 1500.0), "27.995347")],
        "request": lambda r, t, p: ("sal78", r, t, p, 0),
        "note": "The table also prints Rt (1, 1.0568875, 0.81705885), an intermediate that "
                "Halorin does not expose; it is not compared.",
    },
    {
        "key": "pss78_r",
        "title": "PSS-78, conductivity ratio from salinity",
        "page": "p. 9 (sw_test.m's comment) or p. 14 (its printed heading)",
        "sources": "csiro",
        "columns": ("S", "T / °C", "P / dbar"),
        "result": "R",
        "rows": [((25.0, 0.0, 0.0), "0.498088"), ((25.0, 10.0, 0.0), "0.654990"),
                 ((25.0, 0.0, 1000.0), "0.506244"), ((25.0, 10.0, 1000.0), "0.662975"),
                 ((40.0, 10.0, 0.0), "1.000073"), ((40.0, 30.0, 0.0), "1.529967")],
        "request": lambda s, t, p: ("sal78", s, t, p, 1),
    },
    {
        "key": "depth",
        "title": "Depth from pressure",
        "page": "p. 28 (sw_test.m's printed heading; its comment says p. 30)",
        "sources": "csiro",
        "columns": ("P / dbar", "latitude / °"),
        "result": "depth / m",
        "rows": [((p, lat), v) for p, values in (
            (500.0, ("496.65", "496.00", "495.34", "494.03")),
            (5000.0, ("4915.04", "4908.56", "4902.08", "4889.13")),
            (10000.0, ("9725.47", "9712.65", "9699.84", "9674.23")))
            for lat, v in zip((0.0, 30.0, 45.0, 90.0), values)],
        "request": lambda p, lat: ("depth", p, lat, 0.0),
    },
    {
        "key": "freeze",
        "title": "Freezing point",
        "page": "p. 30",
        "sources": "csiro",
        "columns": ("S", "P / dbar"),
        "result": "freezing point / °C",
        "rows": [((s, p), v) for p, values in (
            (0.0, ("-0.274", "-0.542", "-0.812", "-1.083", "-1.358", "-1.638", "-1.922",
                   "-2.212")),
            (500.0, ("-0.650", "-0.919", "-1.188", "-1.460", "-1.735", "-2.014", "-2.299",
                     "-2.589")))
            for s, v in zip((5.0, 10.0, 15.0, 20.0, 25.0, 30.0, 35.0, 40.0), values)],
        "request": lambda s, p: ("freeze", s, p),
    },
    {
        "key": "sound",
        "title": "Sound speed",
        "page": "p. 50 (sw_test.m's printed heading; its comment names Pond & Pickard, "
                "Introductory Dynamical Oceanography, 2nd ed. 1986, as the data's source)",
        "sources": "csiro",
        "columns": ("S", "T / °C", "P / dbar"),
        "result": "sound speed / m/s",
        "rows": [((s, t, p), v) for t, values in (
            (0.0, ("1435.8", "1520.4", "1610.4", "1449.1", "1534.0", "1623.2")),
            (10.0, ("1477.7", "1561.3", "1647.4", "1489.8", "1573.4", "1659.0")),
            (20.0, ("1510.3", "1593.6", "1676.8", "1521.5", "1604.5", "1687.2")),
            (30.0, ("1535.2", "1619.0", "1700.6", "1545.6", "1629.0", "1710.1")),
            (40.0, ("1553.4", "1638.0", "1719.2", "1563.2", "1647.3", "1727.8")))
            for (s, p), v in zip(((25.0, 0.0), (25.0, 5000.0), (25.0, 10000.0), (35.0, 0.0),
                                  (35.0, 5000.0), (35.0, 10000.0)), values)],
        "request": lambda s, t, p: ("sound", s, t, p),
    },
    {
        "key": "eos80",
        "title": "In-situ density, the EOS-80 check values",
        "page": "p. 19 (repeated there from Unesco Report 38, p. 191)",
        "sources": "scan",
        "columns": ("S", "T / °C", "P / dbar"),
        "result": "density / kg/m³",
        "rows": [((0.0, 5.0, 0.0), "999.96675"), ((0.0, 5.0, 10000.0), "1044.12802"),
                 ((0.0, 25.0, 0.0), "997.04796"), ((0.0, 25.0, 10000.0), "1037.90204"),
                 ((35.0, 5.0, 0.0), "1027.67547"), ((35.0, 5.0, 10000.0), "1069.48914"),
                 ((35.0, 25.0, 0.0), "1023.34306"), ((35.0, 25.0, 10000.0), "1062.53817")],
        "request": lambda s, t, p: ("rho", s, t, p),
        "note": "The page also prints the specific volumes (1e-3 m³/kg); the paper itself expects "
                "those to differ in their last place \"due to round-off\", and Halorin does not "
                "show a specific volume; they are not compared.",
    },
]

# Printed values Halorin does not reproduce to half a unit of their last digit, with the reason.
# The check fails for a row beyond half a unit that is not listed here, and for a listed row that
# is met after all (the list must stay true).
KNOWN_EXCEPTIONS = {
    ("checks", "SVAN: S 40, T 40 °C, P 10000 dbar (1e-8 m³/kg)"): (
        "The paper computed its check values with 24-bit significands (p. 6) and chose the "
        "anomaly form because of them (p. 15); 981.30210 is such a result. The listing evaluated "
        "in double or in extended precision gives 981.30191, as Halorin does, and 1/ρ − "
        "1/ρ(35,0,p) from the full formula gives 981.30190; only 24-bit arithmetic reaches the "
        "printed digits."
    ),
    ("checks", "CPSW: S 40, T 40 °C, P 10000 dbar (J/(kg °C))"): (
        "Also a 24-bit result: with the paper's a0 = −7.643575 double and extended arithmetic "
        "give 3849.49948, 3849.499 to the printed decimals. The parts printed on pp. 32-35 "
        "(3980.051, −177.985, 47.433) are met."
    ),
    ("eos80", (0.0, 5.0, 10000.0)): (
        "The full formula, ρ(S,t,0)/(1 − p/K) with the unmodified constants, gives 1044.1280157; "
        "the listing's anomaly form, which Halorin follows, rounds its reference state "
        "(R3500 = 1028.1063 for 1028.106331, A0 = 3.359406 for 3.35940552) and gives 1044.1280134, "
        "2.3e-6 lower and just across the rounding boundary. With the text's constants instead "
        "this row would be met and the listing's SIGMA check value 59.82037 would not (59.82038): "
        "no one set of the paper's constants meets both."
    ),
    ("pss78_r", (25.0, 0.0, 0.0)): (
        "The transcribed 0.498088 disagrees with every evaluation of the formula at its fourth "
        "decimal: TEOS-10's `gsw.C_from_SP` gives 0.4980082 and the CSIRO toolbox's own "
        "`sw_cndr` prints 0.49800825 beside it in `matlab_test.txt`, while the five other rows "
        "agree to their last digit. It reads as 0.498008 with two digits swapped, in the print or "
        "in the transcription; without the page itself this cannot be settled, so the row stays "
        "as transcribed."
    ),
}

# ------------------------------------------------------------------------------ the probe


class Probe:
    """Runs tests/accuracy/accuracy_probe on a batch of requests."""

    def __init__(self, path):
        self.path = str(path)

    def run(self, requests):
        lines = "".join(" ".join([r[0]] + [repr(float(x)) for x in r[1:]]) + "\n"
                        for r in requests)
        done = subprocess.run([self.path], input=lines, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"accuracy_probe failed ({done.returncode}): {done.stderr}")
        out = done.stdout.split()
        if len(out) != len(requests):
            raise RuntimeError(f"accuracy_probe answered {len(out)} of {len(requests)} requests")
        return np.array([float.fromhex(x) for x in out])

    def grid(self, name, *arrays):
        arrays = np.broadcast_arrays(*[np.asarray(a, dtype=float) for a in arrays])
        flat = [a.ravel() for a in arrays]
        values = self.run([(name,) + tuple(col) for col in zip(*flat)])
        return values.reshape(arrays[0].shape)


# ------------------------------------------------------------------------ formatting helpers


def last_digit_unit(printed):
    exponent = Decimal(printed).as_tuple().exponent
    return Decimal(1).scaleb(exponent)


def units_off(value, printed):
    return float((Decimal(value) - Decimal(printed)) / last_digit_unit(printed))


def num(x):
    """A compact number for the page's text."""
    return f"{x:g}"


def sci(x, digits=2):
    if x == 0:
        return "0"
    exponent = math.floor(math.log10(abs(x)))
    mantissa = x / 10 ** exponent
    if round(abs(mantissa), digits - 1) >= 10:
        mantissa /= 10
        exponent += 1
    if -3 <= exponent <= 3:
        return f"{x:.{max(0, digits - 1 - exponent)}f}"
    return f"{mantissa:.{digits - 1}f}e{exponent}"


def at(labels, arrays, index):
    return ", ".join(f"{label} {num(round(float(a[index]), 6))}"
                     for label, a in zip(labels, arrays))


def extreme(diff, labels, arrays):
    """The largest |diff| with its signed value and where it occurs."""
    index = np.unravel_index(np.nanargmax(np.abs(diff)), diff.shape)
    return float(diff[index]), at(labels, arrays, index)


# ------------------------------------------------------------------- UNESCO's printed values


def unesco_rows(probe):
    """Every printed value beside Halorin's: (table key, inputs, printed, Halorin's, units)."""
    checks = []
    for what, request, printed, page, sources in CHECK_VALUES:
        value = probe.run([request])[0]
        checks.append(dict(what=what, printed=printed, value=value,
                           units=units_off(value, printed), page=page, sources=sources,
                           exception=KNOWN_EXCEPTIONS.get(("checks", what))))
    tables = []
    for table in TABLES:
        values = probe.run([table["request"](*inputs) for inputs, _ in table["rows"]])
        rows = []
        for (inputs, printed), value in zip(table["rows"], values):
            rows.append(dict(inputs=inputs, printed=printed, value=value,
                             units=units_off(value, printed),
                             exception=KNOWN_EXCEPTIONS.get((table["key"], inputs))))
        tables.append((table, rows))
    return checks, tables


def check_unesco(probe):
    checks, tables = unesco_rows(probe)
    failures, exceptions = [], 0
    for c in checks:
        ok = abs(c["units"]) <= 0.5
        if c["exception"]:
            exceptions += 1
            state = "known exception" if not ok else "FAIL (listed exception is met)"
            if ok:
                failures.append(c["what"] + ": listed as an exception but reproduced")
        else:
            state = "ok  " if ok else "FAIL"
            if not ok:
                failures.append(c["what"])
        print(f"{state} {c['what']}: printed {c['printed']}, "
              f"Halorin {c['value']!r} ({c['units']:+.3f} units)")
    for table, rows in tables:
        for r in rows:
            ok = abs(r["units"]) <= 0.5
            label = f"{table['title']} {r['inputs']}"
            if r["exception"]:
                exceptions += 1
                state = "known exception" if not ok else "FAIL (listed exception is met)"
                if ok:
                    failures.append(label + ": listed as an exception but reproduced")
            else:
                state = "ok" if ok else "FAIL"
                if not ok:
                    failures.append(label)
            print(f"{state}: {label}: printed {r['printed']}, Halorin {r['value']!r} "
                  f"({r['units']:+.3f} units)")
    listed = {(t["key"], r["inputs"]) for t, rows in tables for r in rows}
    listed |= {("checks", c["what"]) for c in checks}
    for key in KNOWN_EXCEPTIONS:
        if key not in listed:
            failures.append(f"known exception {key} names no transcribed row")
    total = len(checks) + sum(len(rows) for _, rows in tables)
    print(f"{total - len(failures) - exceptions} passed, {len(failures)} failed, "
          f"{exceptions} known exception(s)")
    return not failures


# ------------------------------------------------------------------------------- TEOS-10


def t90(t68):
    return np.asarray(t68) / T68_PER_T90


def pss78_grid():
    s = np.linspace(2.0, 42.0, 41)
    t = np.linspace(-2.0, 35.0, 38)
    p = np.linspace(0.0, 10000.0, 21)
    return np.meshgrid(s, t, p, indexing="ij")


def pss78_comparison(probe):
    S, T, P = pss78_grid()
    C = gsw.C_from_SP(S, t90(T), P)                      # mS/cm
    R = C / C3515_MS_CM
    s_halorin = probe.grid("sal78", R, T, P, 0)
    s_teos = gsw.SP_from_C(C, t90(T), P)
    r_halorin = probe.grid("sal78", S, T, P, 1)
    r_teos = C / C3515_MS_CM
    round_halorin = probe.grid("sal78", r_halorin, T, P, 0) - S
    round_teos = gsw.SP_from_C(gsw.C_from_SP(S, t90(T), P), t90(T), P) - S
    # The salinity that TEOS-10 reads from Halorin's ratio: the inversion's tolerance, seen
    # from outside.
    s_of_r = gsw.SP_from_C(r_halorin * C3515_MS_CM, t90(T), P) - S
    return dict(S=S, T=T, P=P, ds=s_halorin - s_teos, dr=r_halorin - r_teos,
                round_halorin=round_halorin, round_teos=round_teos, s_of_r=s_of_r)


# Bounds the PSS-78 agreement must keep (the page states them; --check teos10 enforces them).
PSS78_BOUNDS = {
    "ds": 1e-12,             # salinity from ratio: the same polynomial, to rounding
    "s_of_r": 1.0001e-4,     # the salinity of Halorin's ratio: the inversion's tolerance, 1e-4
    "dr": 1e-5,              # ratio from salinity: what that tolerance costs in the ratio
    "round_halorin": 1.0001e-4,
    "round_teos": 1e-12,
}


def check_teos10(probe):
    c = pss78_comparison(probe)
    failures = 0
    for key, bound in PSS78_BOUNDS.items():
        worst = float(np.max(np.abs(c[key])))
        ok = worst <= bound
        failures += not ok
        print(f"{'ok  ' if ok else 'FAIL'} max |{key}| = {worst:.3g} (bound {bound:g})")
    # The inversion must actually stop short: a ratio exact to 1e-14 would mean the tolerance of
    # UNESCO's algorithm is no longer what Halorin runs.
    worst_dr = float(np.max(np.abs(c["dr"])))
    ok = worst_dr > 1e-7
    failures += not ok
    print(f"{'ok  ' if ok else 'FAIL'} the ratio stops short of TEOS-10's by more than 1e-7 "
          f"somewhere ({worst_dr:.3g})")
    print(f"{len(PSS78_BOUNDS) + 1 - failures} passed, {failures} failed")
    return failures == 0


def depth_comparison(probe, p_max):
    lat = np.linspace(0.0, 90.0, 91)
    p = np.linspace(0.0, p_max, int(p_max / 100) + 1)
    LAT, P = np.meshgrid(lat, p, indexing="ij")
    return LAT, P, probe.grid("depth", P, LAT, 0.0) - (-gsw.z_from_p(P, LAT))


def freezing_teos(S, P):
    SA = gsw.SA_from_SP(S, P, LONGITUDE, LATITUDE)
    return gsw.t_freezing(SA, P, 1.0) * T68_PER_T90


def freezing_comparison(probe, s, p):
    S, P = np.meshgrid(s, p, indexing="ij")
    return S, P, probe.grid("freeze", S, P) - freezing_teos(S, P)


def sound_teos(S, T, P, exact=False):
    SA = gsw.SA_from_SP(S, P, LONGITUDE, LATITUDE)
    if exact:
        return gsw.sound_speed_t_exact(SA, t90(T), P)
    return gsw.sound_speed(SA, gsw.CT_from_t(SA, t90(T), P), P)


def sound_comparison(probe, s, t, p):
    """Halorin minus gsw.sound_speed_t_exact, and minus gsw.sound_speed."""
    S, T, P = np.meshgrid(s, t, p, indexing="ij")
    halorin = probe.grid("sound", S, T, P)
    return S, T, P, halorin - sound_teos(S, T, P, exact=True), halorin - sound_teos(S, T, P)


def eos_grid(s=np.linspace(0.0, 42.0, 22), t=np.linspace(-2.0, 40.0, 22),
             p=np.linspace(0.0, 10000.0, 21)):
    """EOS-80's validity range by default: S 0-42, T -2-40 °C, P 0-10000 dbar."""
    return np.meshgrid(s, t, p, indexing="ij")


def sigma_theta(probe, S, T, P):
    """Halorin's potential density anomaly: sigma at P = 0 of the potential temperature."""
    return probe.grid("sigma", S, probe.grid("theta", S, T, P, 0.0), 0.0)


def eos_comparison(probe, S, T, P):
    """Halorin minus TEOS-10 for the equation of state and what follows from it. TEOS-10 takes
    Absolute Salinity, ITS-90 and, for density and sigma0, Conservative Temperature; its
    temperatures and lapse rate are brought back to IPTS-68, its lapse rate from K/Pa to K/dbar."""
    SA = gsw.SA_from_SP(S, P, LONGITUDE, LATITUDE)
    CT = gsw.CT_from_t(SA, t90(T), P)
    return dict(
        rho=probe.grid("rho", S, T, P) - gsw.rho(SA, CT, P),
        rho_exact=probe.grid("rho", S, T, P) - gsw.rho_t_exact(SA, t90(T), P),
        theta=probe.grid("theta", S, T, P, 0.0) - gsw.pt_from_t(SA, t90(T), P, 0) * T68_PER_T90,
        sigma0=sigma_theta(probe, S, T, P) - gsw.sigma0(SA, CT),
        cp=probe.grid("cp", S, T, P) - gsw.cp_t_exact(SA, t90(T), P),
        atg=probe.grid("atg", S, T, P)
        - gsw.adiabatic_lapse_rate_from_CT(SA, CT, P) * 1e4 * T68_PER_T90,
    )


# ------------------------------------------------------------------------------- plots


def save(fig, path):
    # No Software or date in the PNG: the same script must write the same bytes.
    fig.savefig(path, dpi=100, metadata={"Software": None})
    plt.close(fig)


def validity_box(ax, x0, x1, y0, y1):
    ax.add_patch(matplotlib.patches.Rectangle((x0, y0), x1 - x0, y1 - y0, fill=False,
                                              linestyle="--", linewidth=1.2, color="black"))


def mesh(ax, x, y, z, label, cmap="RdBu_r", symmetric=True, log=False):
    if log:
        # An exact agreement (0) is drawn in the lowest colour.
        low = float(np.min(z[z > 0]))
        norm = matplotlib.colors.LogNorm(vmin=low, vmax=float(np.max(z)))
        image = ax.pcolormesh(x, y, np.maximum(z, low), shading="nearest", cmap=cmap, norm=norm)
    elif symmetric:
        limit = float(np.max(np.abs(z)))
        image = ax.pcolormesh(x, y, z, shading="nearest", cmap=cmap, vmin=-limit, vmax=limit)
    else:
        image = ax.pcolormesh(x, y, z, shading="nearest", cmap=cmap)
    ax.figure.colorbar(image, ax=ax, label=label)


def plot_pss78(c, path):
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4.2), layout="constrained")
    s, t = c["S"][:, 0, 0], c["T"][0, :, 0]
    mesh(a, s, t, np.max(np.abs(c["ds"]), axis=2).T, "|ΔS|", cmap="viridis", log=True)
    a.set(title="Salinity from ratio: |sal78 mode 0 − SP_from_C|", xlabel="practical salinity S",
          ylabel="temperature / °C (IPTS-68)")
    mesh(b, s, t, np.max(np.abs(c["dr"]), axis=2).T * 1e6, "|ΔR| / 10⁻⁶", cmap="viridis",
         symmetric=False)
    b.set(title="Ratio from salinity: |sal78 mode 1 − C_from_SP / 42.914|",
          xlabel="practical salinity S", ylabel="temperature / °C (IPTS-68)")
    fig.suptitle("PSS-78, Halorin against TEOS-10: largest difference over 0–10000 dbar, "
                 "in the formula's validity range")
    save(fig, path)


def plot_depth(lat, p, diff, path):
    fig, ax = plt.subplots(figsize=(7.5, 4.6), layout="constrained")
    mesh(ax, lat[:, 0], p[0, :], diff.T, "Δdepth / m", cmap="viridis", symmetric=False)
    ax.axhline(10000, linestyle="--", color="black", linewidth=1.2)
    ax.text(2, 11000, "below the dashed line: pressures the calculator accepts beyond 10000 dbar",
            fontsize=8, va="center", color="white")
    ax.set(title="Depth: Halorin (UNESCO 1983) minus TEOS-10 (−z_from_p)",
           xlabel="latitude / ° (either sign)",
           ylabel="pressure / dbar")
    ax.invert_yaxis()
    save(fig, path)


def plot_freezing(valid, accepted, path):
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4.4), layout="constrained")
    s, p, d = valid
    mesh(a, s[:, 0], p[0, :], d.T * 1000, "ΔTf / mK")
    a.set(title="in the formula's range, S 4–40, P 0–500 dbar", xlabel="practical salinity S",
          ylabel="pressure / dbar")
    a.invert_yaxis()
    s, p, d = accepted
    mesh(b, s[:, 0], p[0, :], d.T, "ΔTf / °C")
    validity_box(b, 4, 40, 0, 500)
    b.set(title="over what the calculator accepts (dashed: the formula's range)",
          xlabel="practical salinity S", ylabel="pressure / dbar")
    b.invert_yaxis()
    fig.suptitle("Freezing point: Halorin (UNESCO 1983) minus TEOS-10 t_freezing "
                 "(air-saturated, on IPTS-68)")
    save(fig, path)


def plot_sound(cut_tp, cut_sp, path):
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4.4), layout="constrained")
    t, p, d = cut_tp
    mesh(a, t, p, d.T, "Δc / (m/s)")
    validity_box(a, 0, 40, 0, 10000)
    a.set(title="at S = 35", xlabel="temperature / °C (IPTS-68)", ylabel="pressure / dbar")
    a.invert_yaxis()
    s, p, d = cut_sp
    mesh(b, s, p, d.T, "Δc / (m/s)")
    validity_box(b, 0, 40, 0, 10000)
    b.set(title="at T = 2 °C", xlabel="practical salinity S", ylabel="pressure / dbar")
    b.invert_yaxis()
    fig.suptitle("Sound speed: Halorin (Chen & Millero, UNESCO 1983) minus TEOS-10 "
                 "sound_speed_t_exact (dashed: the formula's range)")
    save(fig, path)


def plot_eos(t, p, drho, dtheta, path):
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4.4), layout="constrained")
    mesh(a, t, p, drho.T * 1000, "Δρ / (g/m³)")
    a.set(title="in-situ density − rho_t_exact", xlabel="temperature / °C (IPTS-68)",
          ylabel="pressure / dbar")
    a.invert_yaxis()
    mesh(b, t, p, dtheta.T * 1000, "Δθ / mK")
    b.set(title="potential temperature (to 0 dbar) − pt_from_t",
          xlabel="temperature / °C (IPTS-68)", ylabel="pressure / dbar")
    b.invert_yaxis()
    fig.suptitle("EOS-80 and THETA at S = 35: Halorin (UNESCO 1983) minus TEOS-10, "
                 "over the formulas' range")
    save(fig, path)


# ------------------------------------------------------------------------------- the page


def md_table(header, rows):
    lines = ["| " + " | ".join(header) + " |",
             "|" + "|".join("---:" if h.startswith("#") else "---" for h in header) + "|"]
    lines[0] = lines[0].replace("#", "")
    lines += ["| " + " | ".join(str(x) for x in row) + " |" for row in rows]
    return "\n".join(lines)


def halorin_digits(value, printed):
    """Halorin's value to two more decimals than printed."""
    decimals = max(0, -Decimal(printed).as_tuple().exponent + 2)
    return f"{value:.{decimals}f}"


def write_everything(probe, out):
    plots = out / PLOT_DIR
    plots.mkdir(parents=True, exist_ok=True)
    text = io.StringIO()
    w = text.write

    checks, tables = unesco_rows(probe)
    c = pss78_comparison(probe)
    plot_pss78(c, plots / "pss78.png")
    pss_labels, pss_arrays = ("S", "T", "P"), (c["S"], c["T"], c["P"])

    lat, pd, ddepth = depth_comparison(probe, 12000.0)
    inside = pd <= 10000.0
    plot_depth(lat, pd, ddepth, plots / "depth.png")

    fs, fp, dfreeze = freezing_comparison(probe, np.linspace(0.2, 42.0, 210),
                                          np.linspace(0.0, 12000.0, 121))
    vs, vp, dfreeze_valid = freezing_comparison(probe, np.linspace(4.0, 40.0, 37),
                                                np.linspace(0.0, 500.0, 51))
    plot_freezing((vs, vp, dfreeze_valid), (fs, fp, dfreeze), plots / "freezing.png")

    ss, st, sp, dsound, dsound_75 = sound_comparison(
        probe, np.linspace(0.0, 40.0, 21), np.linspace(0.0, 40.0, 41),
        np.linspace(0.0, 10000.0, 21))
    t_axis, p_axis = np.linspace(-2.0, 40.0, 85), np.linspace(0.0, 12000.0, 121)
    _, TT, PT, cut_tp, _ = sound_comparison(probe, [35.0], t_axis, p_axis)
    _, _, _, cut_sp, _ = sound_comparison(probe, np.linspace(0.2, 42.0, 210), [2.0], p_axis)
    plot_sound((t_axis, p_axis, cut_tp[0]), (np.linspace(0.2, 42.0, 210), p_axis,
                                              cut_sp[:, 0, :]), plots / "sound_speed.png")

    ES, ET, EP = eos_grid()
    eos = eos_comparison(probe, ES, ET, EP)
    ocean = (ES >= 30) & (ES <= 40) & (ET <= 30)
    cut_s, cut_t, cut_p = eos_grid([35.0], np.linspace(-2.0, 40.0, 43),
                                   np.linspace(0.0, 10000.0, 41))
    cut = eos_comparison(probe, cut_s, cut_t, cut_p)
    plot_eos(cut_t[0, :, 0], cut_p[0, 0, :], cut["rho_exact"][0], cut["theta"][0],
             plots / "eos.png")

    w("<!-- Written by docs/accuracy/make_accuracy.py; do not edit. CTest's accuracy.page "
      "fails when this page or its plots differ from what the script writes. -->\n\n")
    w("# Accuracy\n\n")
    w("Halorin computes with the UNESCO 1983 algorithms (Fofonoff & Millard, *Algorithms for "
      "computation of fundamental properties of seawater*, UNESCO Technical Papers in Marine "
      "Science 44). This page sets its results beside the figures that publication prints and "
      "beside TEOS-10, the standard that replaced it in 2010, through TEOS-10's reference "
      "library (Debian's `python3-gsw`, version " + gsw.__version__ + "). Every Halorin value "
      "here is computed by Halorin's own code (`tests/accuracy/accuracy_probe`, built against "
      "`halorin::core`); the script `docs/accuracy/make_accuracy.py` writes this page and its "
      "plots, and the test suite reruns it on every run, so the page is current by "
      "construction.\n\n")

    # ---- UNESCO
    passed = sum(abs(x["units"]) <= 0.5 for x in checks) + sum(
        abs(r["units"]) <= 0.5 for _, rows in tables for r in rows)
    total = len(checks) + sum(len(rows) for _, rows in tables)
    w("## UNESCO 1983's own figures\n\n")
    others = total - passed
    w(f"Halorin reproduces {passed} of the {total} printed values found in readable form to "
      "within half a unit of their last printed digit; "
      + ("the one other is" if others == 1 else f"the {others} others are") + " explained below. "
      "\"Units\" is Halorin's value minus the printed one, in units of the last printed digit "
      "(beyond ±0.5 the test fails unless the row is a listed exception). Temperatures are "
      "IPTS-68, as printed and as the calculator takes them.\n\n")
    w("### Check values of the listings\n\n")
    w(md_table(("check", "printed", "Halorin", "#units", "page", "sources"),
               [(x["what"], x["printed"], halorin_digits(x["value"], x["printed"]),
                 f"{x['units']:+.3f}" + (" (exception)" if x["exception"] else ""), x["page"],
                 x["sources"]) for x in checks]))
    w("\n\n")
    for x in checks:
        if x["exception"]:
            w(f"**Exception** ({x['what']}): {x['exception']}\n\n")
    for table, rows in tables:
        w(f"### {table['title']}\n\n")
        w(f"Printed on {table['page']}; transcribed in: {table['sources']}.\n\n")
        header = table["columns"] + (f"printed {table['result']}", "Halorin", "#units")
        body = []
        for r in rows:
            mark = " (exception)" if r["exception"] else ""
            body.append(tuple(num(x) for x in r["inputs"]) + (
                r["printed"], halorin_digits(r["value"], r["printed"]),
                f"{r['units']:+.3f}{mark}"))
        w(md_table(header, body))
        w("\n\n")
        if table.get("note"):
            w(table["note"] + "\n\n")
        for r in rows:
            if r["exception"]:
                w(f"**Exception** ({', '.join(num(x) for x in r['inputs'])}): "
                  f"{r['exception']}\n\n")
    w("Not found in readable form: the publication's further tables for these algorithms, "
      "if any beyond the ones above, and the page images themselves (the scan's text layer has "
      "recognition errors, so no value is taken from it). No row on this page is derived from a "
      "formula.\n\n")
    w("Sources:\n\n")
    for key, source in SOURCES.items():
        w(f"- **{key}**: {source}\n")
    w("\n")

    # ---- TEOS-10
    w("## Beside TEOS-10\n\n")
    w("Conductivity goes to gsw in mS/cm (10 × S/m, so C = R × 42.914), temperatures as ITS-90 "
      "(T90 = T68 / 1.00024). Where gsw needs Absolute Salinity it takes "
      f"`gsw.SA_from_SP(SP, p, {LONGITUDE:g}, {LATITUDE:g})`, 30° N 30° W in the North "
      "Atlantic. Differences are Halorin minus TEOS-10.\n\n")
    w("### PSS-78, both ways\n\n")
    w("Grid: S 2 to 42 in steps of 1, T −2 to 35 °C in steps of 1, P 0 to 10000 dbar in steps "
      "of 500 (the formula's validity range), 32718 points. The ratio for the first line is "
      "`gsw.C_from_SP(S, T90, P) / 42.914`.\n\n")
    ds, ds_at = extreme(c["ds"], pss_labels, pss_arrays)
    dr, dr_at = extreme(c["dr"], pss_labels, pss_arrays)
    sr, sr_at = extreme(c["s_of_r"], pss_labels, pss_arrays)
    rh, rh_at = extreme(c["round_halorin"], pss_labels, pss_arrays)
    rt, rt_at = extreme(c["round_teos"], pss_labels, pss_arrays)
    w(md_table(("comparison", "largest difference", "where", "bound the test holds"), [
        ("salinity from ratio: `sal78` mode 0 − `gsw.SP_from_C`", sci(ds), ds_at,
         f"{PSS78_BOUNDS['ds']:g}"),
        ("ratio from salinity: `sal78` mode 1 − `gsw.C_from_SP` / 42.914", sci(dr), dr_at,
         f"{PSS78_BOUNDS['dr']:g}"),
        ("salinity TEOS-10 reads from Halorin's ratio − S", sci(sr), sr_at, "1e-4"),
        ("round trip S → R → S in Halorin", sci(rh), rh_at, "1e-4"),
        ("round trip S → R → S in TEOS-10", sci(rt), rt_at, f"{PSS78_BOUNDS['round_teos']:g}"),
    ]))
    w("\n\n")
    w("Salinity from a ratio is the same polynomial in both, and agrees to rounding. The ratio "
      "from a salinity does not, and that is UNESCO's algorithm as specified, not a fault: "
      "SAL78 inverts PSS-78 by Newton steps that stop as soon as the salinity is met within "
      "1e-4 (at most 10 steps), and Halorin runs it as printed. TEOS-10 iterates to machine "
      "precision. So Halorin's ratio carries a salinity up to 1e-4 away from the one asked for, "
      "which is a few millionths in the ratio, and a salinity → ratio → salinity round trip in "
      "Halorin is off by up to 1e-4 where TEOS-10's is exact to rounding. The calculator shows "
      "the ratio with six decimals, so the sixth can differ from TEOS-10's.\n\n")
    w("A first look on 2026-12-16 found about 4e-14 (salinity from ratio), 5e-6 (ratio from "
      "salinity), 1e-4 (Halorin's round trip) and 4e-14 (TEOS-10's); the figures above are "
      "recomputed on every run.\n\n")
    w("![PSS-78: Halorin minus TEOS-10](accuracy/pss78.png)\n\n")

    w("### Depth, freezing point, sound speed: two standards apart\n\n")
    w("Here the two standards use different formulas, so the differences measure how far "
      "UNESCO 1983 and TEOS-10 are apart, not an error of Halorin's.\n\n")
    dd_in, dd_in_at = extreme(np.where(inside, ddepth, 0), ("latitude", "P"), (lat, pd))
    df, df_at = extreme(dfreeze_valid, ("S", "P"), (vs, vp))
    dv, dv_at = extreme(dsound, ("S", "T", "P"), (ss, st, sp))
    dv75, dv75_at = extreme(dsound_75, ("S", "T", "P"), (ss, st, sp))
    w(md_table(("quantity (TEOS-10 counterpart)", "range compared", "largest difference",
                "where"), [
        ("depth, m (`−gsw.z_from_p(p, lat)`)", "P 0–10000 dbar, latitude 0–90°",
         sci(dd_in, 3), dd_in_at),
        ("freezing point, °C (`gsw.t_freezing(SA, p, 1)`, air-saturated, × 1.00024 to IPTS-68)",
         "S 4–40, P 0–500 dbar", sci(df, 3), df_at),
        ("sound speed, m/s (`gsw.sound_speed_t_exact(SA, t, p)`)",
         "S 0–40, T 0–40 °C, P 0–10000 dbar", sci(dv, 3), dv_at),
        ("sound speed, m/s (`gsw.sound_speed(SA, CT, p)`)",
         "S 0–40, T 0–40 °C, P 0–10000 dbar", sci(dv75, 3), dv75_at),
    ]))
    w("\n\n")
    w("`gsw.sound_speed` is TEOS-10's 75-term polynomial, fitted for the \"oceanographic "
      "funnel\", the states the ocean actually takes (no water at 40 °C under 10000 dbar); "
      "over the whole rectangle of the 1983 formula it strays from TEOS-10's own full Gibbs "
      f"function by up to {sci(float(np.max(np.abs(dsound - dsound_75))))} m/s, so the plot "
      "and the first sound-speed line compare with `gsw.sound_speed_t_exact`, which evaluates "
      "that Gibbs function.\n\n")
    w("![Depth: Halorin minus TEOS-10](accuracy/depth.png)\n\n")
    w("![Freezing point: Halorin minus TEOS-10](accuracy/freezing.png)\n\n")
    w("![Sound speed: Halorin minus TEOS-10](accuracy/sound_speed.png)\n\n")

    w("### Density, potential temperature, specific heat, lapse rate: two standards apart\n\n")
    w("Grid: S 0 to 42 in steps of 2, T −2 to 40 °C in steps of 2, P 0 to 10000 dbar in steps "
      f"of 500 (EOS-80's validity range), {eos['rho'].size} points; potential temperatures and "
      "sigma-theta are referred to 0 dbar. gsw's temperatures go in as ITS-90 and come back "
      "× 1.00024 to IPTS-68; its lapse rate, in K/Pa, × 10⁴ to K/dbar and × 1.00024. Again the "
      "differences measure how far the two standards are apart.\n\n")
    eos_labels, eos_arrays = ("S", "T", "P"), (ES, ET, EP)
    rows = []
    for key, what, digits in (
            ("rho", "in-situ density, kg/m³ (`gsw.rho(SA, CT, p)`)", 3),
            ("rho_exact", "in-situ density, kg/m³ (`gsw.rho_t_exact(SA, t, p)`)", 3),
            ("sigma0", "sigma-theta, kg/m³ (`gsw.sigma0(SA, CT)`)", 3),
            ("theta", "potential temperature, °C (`gsw.pt_from_t(SA, t, p, 0)`)", 3),
            ("cp", "specific heat, J/(kg °C) (`gsw.cp_t_exact(SA, t, p)`)", 3),
            ("atg", "lapse rate, °C/dbar (`gsw.adiabatic_lapse_rate_from_CT(SA, CT, p)`)", 3)):
        x, where = extreme(eos[key], eos_labels, eos_arrays)
        rows.append((what, sci(x, digits), where))
    w(md_table(("quantity (TEOS-10 counterpart)", "largest difference", "where"), rows))
    w("\n\n")
    ox, owhere = extreme(np.where(ocean, eos["rho_exact"], 0), eos_labels, eos_arrays)
    tx, twhere = extreme(np.where(ocean, eos["theta"], 0), eos_labels, eos_arrays)
    w("`gsw.rho` and `gsw.sigma0` are the 75-term polynomial again, fitted to the ocean's own "
      "states; the full Gibbs function (`gsw.rho_t_exact`) is the fairer comparison at 40 °C "
      "under 10000 dbar. Within S 30–40, T −2–30 °C, P 0–10000 dbar the density differs by at "
      f"most {sci(ox, 3)} kg/m³ ({owhere}) and the potential temperature by {sci(tx, 3)} °C "
      f"({twhere}). On 2026-12-17, with the equations of commit 1251f63, these were the figures "
      "above; they are recomputed on every run.\n\n")
    w("![EOS-80 and THETA: Halorin minus TEOS-10](accuracy/eos.png)\n\n")

    w("### The paper's own constants, where ports differ\n\n")
    w("Halorin follows the listings as printed where later ports of these formulas chose "
      "otherwise:\n\n"
      "- **SVAN** in the listing's anomaly form, with its bracketed constants and its R3500 = "
      "1028.1063 and A0 = 3.359406, where ports compute 1/ρ − 1/ρ(35,0,p) from ρ = ρ(S,t,0)/(1 − "
      "p/K) with the full constants (and the text itself prints ρ(35,0,0) = 1028.106331, A0 = "
      "3.35940552). The two forms differ by up to 1.9e-4 × 1e-8 m³/kg in the specific volume "
      "anomaly and 3.0e-9 of the density (3.1e-6 kg/m³ near 12000 dbar); the test "
      "`Equations.AgreeWithPlainDoubleEvaluation` holds Halorin to the 1/ρ form within those "
      "bounds. At 40, 40, 10000 the anomaly form gives 981.30191, the 1/ρ form 981.30190.\n"
      "- **CPSW** with a0 = −7.643575 (text p. 32 and listing p. 36); some ports carry −7.64357, "
      "which gives 3849.49968 at the check point and moves Cp by 2.0e-4 J/(kg °C) at S = 40.\n"
      "- **THETA** with the listing's decimal Runge-Kutta constants (0.29289322, 0.58578644, "
      "0.121320344, 1.707106781, 3.414213562, 4.121320344), where ports compute the √2 forms; "
      "the potential temperatures differ by up to 2.9e-9 °C.\n\n"
      "Two printed check values only 24-bit arithmetic reproduces (above): SVAN 981.30210 "
      "(981.30191 in double or extended) and Cp 3849.500 (3849.49948).\n\n")

    # ---- What a user should know
    w("## What a user should know\n\n")
    w("### Temperature scale\n\n")
    w("Every temperature field of Halorin takes IPTS-68, the scale of UNESCO 1983; today's "
      "thermometers report ITS-90, and T68 = 1.00024 × T90. Entering an ITS-90 reading "
      "unconverted costs, over each formula's validity range:\n\n")
    S, T, P = c["S"], c["T"], c["P"]
    R = gsw.C_from_SP(S, t90(T), P) / C3515_MS_CM
    cost_s = probe.grid("sal78", R, t90(T), P, 0) - probe.grid("sal78", R, T, P, 0)
    cost_sv = probe.grid("sound", ss, t90(st), sp) - probe.grid("sound", ss, st, sp)
    cs, cs_at = extreme(cost_s, ("S", "T68", "P"), (S, T, P))
    cv, cv_at = extreme(cost_sv, ("S", "T68", "P"), (ss, st, sp))
    # The same reading entered as it is (taken as IPTS-68) and converted (t68FromT90).
    converted = probe.grid("t68", ET)
    cost = {name: probe.grid(name, ES, ET, EP) - probe.grid(name, ES, converted, EP)
            for name in ("rho", "cp", "atg")}
    cost["theta"] = (probe.grid("theta", ES, ET, EP, 0.0)
                     - probe.grid("theta", ES, converted, EP, 0.0))
    cost["sigma0"] = sigma_theta(probe, ES, ET, EP) - sigma_theta(probe, ES, converted, EP)
    eos_rows = []
    for key, what in (("rho", "in-situ density, kg/m³"),
                      ("sigma0", "sigma-theta, kg/m³"),
                      ("theta", "potential temperature, °C"),
                      ("cp", "specific heat, J/(kg °C)"),
                      ("atg", "lapse rate, °C/dbar")):
        x, where = extreme(cost[key], ("S", "T", "P"), (ES, ET, EP))
        eos_rows.append((what, sci(x, 2), where.replace("T ", "T90 ", 1)))
    w(md_table(("quantity", "largest error", "where"), [
        ("salinity from a conductivity ratio", sci(cs, 2), cs_at),
        ("sound speed, m/s", sci(cv, 2), cv_at),
    ] + eos_rows))
    so, so_at = extreme(np.where(ocean, cost["sigma0"], 0), ("S", "T90", "P"), (ES, ET, EP))
    to, to_at = extreme(np.where(ocean, cost["theta"], 0), ("S", "T90", "P"), (ES, ET, EP))
    tf68 = probe.grid("freeze", vs, vp)
    tf_shift = float(np.max(np.abs(tf68 - tf68 / T68_PER_T90)))
    w("\n\nThe rows from the equation of state on are over its range (S 0–42, T −2–40 °C, "
      "P 0–10000 dbar), the reading given as it is against the same reading converted with "
      "T68 = 1.00024 × T90; the potential temperature and sigma-theta are to 0 dbar. Within the "
      "ocean's own states (S 30–40, T −2–30 °C, P 0–10000 dbar) an unconverted reading moves "
      f"sigma-theta by at most {sci(so, 2)} kg/m³ ({so_at}) and the potential temperature by "
      f"{sci(to, 2)} °C ({to_at}); the reading itself is 2.4e-4 of its value too low, 0.0072 °C "
      "at 30 °C.\n\n")
    w("The depth takes no temperature. The freezing point Halorin shows is on IPTS-68 too; "
      f"read as ITS-90 it is off by at most {sci(tf_shift, 2)} °C in the formula's range.\n\n")

    w("### Validity ranges and what the calculator accepts\n\n")
    w(md_table(("formula", "validity (UNESCO 1983)", "the calculator's fields accept"), [
        ("PSS-78 (`sal78`)", "S 2–42, T −2–35 °C, P 0–10000 dbar",
         "conductivity ≥ 0.002 S/m, ratio ≥ 0.0005, salinity ≥ 0.2 (no upper limit), "
         "T −2–40 °C, P 0.01–12000 dbar"),
        ("depth (`depthFromPressure`)", "P 0–10000 dbar (the range the publication tabulates)",
         "P 0.01–12000 dbar, latitude −90–90°"),
        ("freezing point (`freezingPoint`)", "S 4–40, P 0–500 dbar",
         "salinity ≥ 0.2, P 0.01–12000 dbar"),
        ("sound speed (`soundSpeed`)", "S 0–40, T 0–40 °C, P 0–10000 dbar",
         "salinity ≥ 0.2, T −2–40 °C, P 0.01–12000 dbar"),
    ]))
    w("\n\nOutside a formula's range Halorin still computes the formula. What that gives, "
      "against TEOS-10 (which itself extrapolates beyond 10000 dbar):\n\n")
    beyond = []
    # PSS-78 below S = 2: TEOS-10 adds the Hill et al. (1986) extension there.
    bs, bt, bp = np.meshgrid(np.linspace(0.2, 2.0, 19), np.linspace(-2.0, 40.0, 43),
                             np.linspace(0.0, 12000.0, 25), indexing="ij")
    bc = gsw.C_from_SP(bs, t90(bt), bp)
    d_low = probe.grid("sal78", bc / C3515_MS_CM, bt, bp, 0) - gsw.SP_from_C(bc, t90(bt), bp)
    x, where = extreme(d_low, ("S", "T", "P"), (bs, bt, bp))
    beyond.append(("PSS-78, S 0.2–2 (TEOS-10 adds Hill et al. 1986 below 2)", sci(x), where))
    bs, bt, bp = np.meshgrid(np.linspace(2.0, 42.0, 21), np.linspace(35.0, 40.0, 6),
                             np.linspace(0.0, 12000.0, 25), indexing="ij")
    bc = gsw.C_from_SP(bs, t90(bt), bp)
    d_hot = probe.grid("sal78", bc / C3515_MS_CM, bt, bp, 0) - gsw.SP_from_C(bc, t90(bt), bp)
    x, where = extreme(d_hot, ("S", "T", "P"), (bs, bt, bp))
    beyond.append(("PSS-78 from a ratio, T 35–40 °C, P to 12000 dbar (same polynomial)",
                   sci(x), where))
    x, where = extreme(np.where(inside, 0, ddepth), ("latitude", "P"), (lat, pd))
    beyond.append(("depth, P 10000–12000 dbar (m)", sci(x, 3), where))
    low_s = fs < 4.0
    x, where = extreme(np.where(low_s & (fp <= 500), dfreeze, 0), ("S", "P"), (fs, fp))
    beyond.append(("freezing point, S 0.2–4, P 0–500 dbar (°C)", sci(x, 3), where))
    x, where = extreme(np.where((fs >= 4) & (fs <= 40) & (fp > 500), dfreeze, 0), ("S", "P"),
                       (fs, fp))
    beyond.append(("freezing point, S 4–40, P 500–12000 dbar (°C)", sci(x, 3), where))
    x, where = extreme(np.where(fs > 40, dfreeze, 0), ("S", "P"), (fs, fp))
    beyond.append(("freezing point, S 40–42, P 0–12000 dbar (°C)", sci(x, 3), where))
    x, where = extreme(np.where((TT[0] < 0) & (PT[0] <= 10000), cut_tp[0], 0), ("T", "P"),
                       (TT[0], PT[0]))
    beyond.append(("sound speed at S 35, T −2–0 °C, P 0–10000 dbar (m/s)", sci(x, 3), where))
    x, where = extreme(np.where(PT[0] > 10000, cut_tp[0], 0), ("T", "P"), (TT[0], PT[0]))
    beyond.append(("sound speed at S 35, T −2–40 °C, P 10000–12000 dbar (m/s)", sci(x, 3),
                   where))
    w(md_table(("where", "Halorin − TEOS-10", "at"), beyond))
    w("\n\n")
    # The salinity field has no upper limit: how far the inversion gets there.
    big = np.array([50.0, 100.0, 1000.0, 10000.0, 100000.0])
    trip = probe.grid("sal78", probe.grid("sal78", big, 15.0, 0.0, 1), 15.0, 0.0, 0) - big
    missed = [num(b) for b, v in zip(big, trip) if abs(v) > 1e-4]
    w("The salinity field has no upper limit. Halorin's own round trip salinity → ratio → "
      "salinity at 15 °C and 0 dbar is off by "
      + ", ".join(f"{sci(float(v))} at S = {num(b)}" for b, v in zip(big, trip)) + "; "
      + (("at S = " + ", ".join(missed) + " the ten Newton steps of the inversion run out "
          "before the salinity is met within 1e-4.") if missed else
         "the inversion meets its 1e-4 everywhere there.") + "\n\n")

    w("### Sound speed and ITS-90\n\n")
    w("Wong & Zhu (1995, J. Acoust. Soc. Am. 97(3), 1732–1736) refitted the Chen & Millero "
      "coefficients for ITS-90 temperatures; by their abstract the change in sound speed stays "
      "within 0.024 m/s "
      "(<https://pubs.aip.org/asa/jasa/article-abstract/97/3/1732/838738>). Halorin keeps the "
      "coefficients as UNESCO 1983 prints them, with IPTS-68 temperatures: entered so, its "
      "sound speed is the 1983 formula's, and the refit would move it by at most that much, "
      f"comparable to the {sci(abs(cv), 2)} m/s that an unconverted ITS-90 temperature costs "
      "(above) and far inside the distance to TEOS-10.\n")

    (out / PAGE).write_text(text.getvalue(), encoding="utf-8")


def compare_page(probe, scratch):
    if scratch.exists():
        shutil.rmtree(scratch)
    write_everything(probe, scratch)
    failures = 0
    for written in sorted([scratch / PAGE] + sorted((scratch / PLOT_DIR).glob("*.png"))):
        rel = written.relative_to(scratch)
        committed = ROOT / rel
        if not committed.exists():
            print(f"FAIL {rel}: written but not committed")
            failures += 1
        elif committed.read_bytes() != written.read_bytes():
            print(f"FAIL {rel}: the committed file differs from what the script writes")
            if rel.suffix == ".md":
                sys.stdout.writelines(difflib.unified_diff(
                    committed.read_text(encoding="utf-8").splitlines(True),
                    written.read_text(encoding="utf-8").splitlines(True),
                    str(committed), str(written)))
            failures += 1
        else:
            print(f"ok   {rel}")
    for committed in sorted((ROOT / PLOT_DIR).glob("*.png")):
        if not (scratch / committed.relative_to(ROOT)).exists():
            print(f"FAIL {committed.relative_to(ROOT)}: committed but no longer written")
            failures += 1
    if failures:
        print("Regenerate with: /usr/bin/python3 docs/accuracy/make_accuracy.py "
              "--probe build/tests/accuracy/accuracy_probe")
    return failures == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--probe", required=True, type=Path,
                        help="the built tests/accuracy/accuracy_probe")
    parser.add_argument("--check", choices=("unesco", "teos10", "page"),
                        help="run one check instead of writing the page into the repository")
    parser.add_argument("--scratch", type=Path, help="scratch folder for --check page")
    args = parser.parse_args()
    probe = Probe(args.probe)
    if args.check == "unesco":
        return 0 if check_unesco(probe) else 1
    if args.check == "teos10":
        return 0 if check_teos10(probe) else 1
    if args.check == "page":
        if not args.scratch:
            parser.error("--check page needs --scratch")
        return 0 if compare_page(probe, args.scratch) else 1
    write_everything(probe, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
