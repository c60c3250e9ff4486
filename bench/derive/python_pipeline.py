#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The job halorin-derive does, done the usual way in Python with TEOS-10 (python3-gsw), numpy
and pandas: read a CSV cast, derive the same properties for every scan, write a CSV.

    python_pipeline.py IN.csv OUT.csv LATITUDE

Read in blocks of a million scans, as a careful script does, so that its memory stays bounded
too. The output keeps six decimals, as halorin-derive's does.
"""

import sys

import gsw
import pandas as pd


def derive(block, latitude):
    p = block["PRES"].to_numpy()
    t = block["TEMP"].to_numpy()
    c = block["COND"].to_numpy() * 10.0  # S/m to mS/cm
    sp = gsw.SP_from_C(c, t, p)
    sa = gsw.SA_from_SP(sp, p, 0.0, latitude)
    ct = gsw.CT_from_t(sa, t, p)
    out = block.copy()
    out["conductivity_ratio"] = c / 42.914  # C(35, 15, 0) in mS/cm
    out["salinity"] = sp
    out["depth"] = -gsw.z_from_p(p, latitude)
    out["sigma_t"] = gsw.rho_t_exact(sa, t, 0.0) - 1000.0
    out["sigma_theta"] = gsw.sigma0(sa, ct)
    out["density"] = gsw.rho(sa, ct, p)
    out["specific_volume_anomaly"] = gsw.specvol_anom_standard(sa, ct, p) * 1e8
    out["potential_temperature"] = gsw.pt_from_t(sa, t, p, 0.0)
    out["specific_heat"] = gsw.cp_t_exact(sa, t, p)
    out["lapse_rate"] = gsw.adiabatic_lapse_rate_from_CT(sa, ct, p) * 1e4 * 1000.0
    out["freezing_point"] = gsw.t_freezing(sa, p, 0.0)
    out["sound_speed"] = gsw.sound_speed(sa, ct, p)
    return out


def main():
    source, target, latitude = sys.argv[1], sys.argv[2], float(sys.argv[3])
    header = True
    with open(target, "w", newline="") as out:
        for block in pd.read_csv(source, chunksize=1_000_000):
            derive(block, latitude).to_csv(out, header=header, index=False, float_format="%.6f")
            header = False


if __name__ == "__main__":
    main()
