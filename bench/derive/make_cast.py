#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A synthetic CTD cast for the benchmarks: N scans of pressure, ITS-90 temperature and
conductivity, down to 6000 dbar and back, written as CSV to stdout.

    make_cast.py SCANS [SEED] > cast.csv

The profile is smooth (a thermocline over a deep, cold layer) with sensor noise, so that the
values look like a real cast's and every formula sees the range it sees in practice.
"""

import sys

import numpy as np


def main():
    scans = int(sys.argv[1])
    rng = np.random.default_rng(int(sys.argv[2]) if len(sys.argv) > 2 else 1983)
    chunk = 1_000_000
    sys.stdout.write("PRES,TEMP,COND\n")
    for start in range(0, scans, chunk):
        n = min(chunk, scans - start)
        phase = (np.arange(start, start + n) / scans) * 2.0
        pressure = 6000.0 * np.where(phase < 1.0, phase, 2.0 - phase) + 0.5
        temperature = 1.5 + 24.0 * np.exp(-pressure / 400.0) + rng.normal(0, 0.002, n)
        salinity = 34.7 + 0.6 * np.exp(-pressure / 800.0) + rng.normal(0, 0.001, n)
        # Conductivity near what these would give, in S/m: accurate enough for a benchmark.
        conductivity = 4.2914 * (salinity / 35.0) * (1.0 + 0.0199 * (temperature - 15.0)) \
            * (1.0 + 1.0e-5 * pressure)
        block = np.column_stack([pressure, temperature, conductivity])
        np.savetxt(sys.stdout, block, fmt=["%.3f", "%.4f", "%.6f"], delimiter=",")


if __name__ == "__main__":
    main()
