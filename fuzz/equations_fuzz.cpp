// SPDX-License-Identifier: MIT
//
// libFuzzer target for the equations over the software extended format: each input gives four
// doubles and a mode, which every equation takes over long double (the x87 unit) and over the
// software format; the results must have the same bits and raise the same errors. Any
// difference aborts, so the fuzzer keeps the input as a crash. x86 only.
#include "tests/support/equation_variants.h"

#include "equations/bit_cast.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using halorin::equation_variants::EquationSet;
using halorin::equation_variants::softwareEquations;
using halorin::equation_variants::x87Equations;

struct Outcome
{
    std::uint64_t bits;
    int flags;
};

template<class F> Outcome run(F f)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double result = f();
    return {halorin::bitCast<std::uint64_t>(double(result)),
            std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID)};
}

// Clang compiles the ordered comparisons of long double as quiet ones (fucomi), which raise no
// invalid for a NaN; GCC, which builds the program, uses fcomi, as the software format does. So
// with a NaN argument only the bits are compared here; tests/equations_differential_test.cpp,
// built by GCC, compares the flags for NaN arguments too.
template<class F> void compare(const char *what, const double (&in)[4], F f)
{
    const Outcome a = run([&] { return f(x87Equations); });
    const Outcome b = run([&] { return f(softwareEquations); });
    const bool nanArgument
        = std::isnan(in[0]) || std::isnan(in[1]) || std::isnan(in[2]) || std::isnan(in[3]);
    // A NaN's sign follows the order in which the compiler hands two NaN operands to the x87
    // (it differs between -O1 and -O2 of one compiler); no result shows it, so any NaN matches
    // any other.
    const auto isNaN
        = [](std::uint64_t bits) { return (bits & 0x7FFF'FFFF'FFFF'FFFF) > 0x7FF0'0000'0000'0000; };
    const bool sameValue = a.bits == b.bits || (isNaN(a.bits) && isNaN(b.bits));
    if (sameValue && (a.flags == b.flags || nanArgument))
        return;
    std::fprintf(stderr, "%s(%a, %a, %a, %a): x87 %016llx flags %d, software %016llx flags %d\n",
                 what, in[0], in[1], in[2], in[3], (unsigned long long)a.bits, a.flags,
                 (unsigned long long)b.bits, b.flags);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4 * sizeof(double) + 1)
        return 0;
    double in[4];
    for (double &x : in) {
        std::uint64_t bits;
        std::memcpy(&bits, data, sizeof bits);
        data += sizeof bits;
        // Quiet NaNs only: the compiler may load an argument onto the x87 stack on a path that
        // never uses it, and loading a signalling NaN flags invalid there. The calculator hands
        // the equations no NaN of either kind.
        if ((bits & 0x7FF0'0000'0000'0000) == 0x7FF0'0000'0000'0000)
            bits |= 0x0008'0000'0000'0000;
        x = halorin::bitCast<double>(bits);
    }
    const int mode = data[0] % 3; // 2 stands for every mode that gives zero
    compare("sal78", in, [&](const EquationSet &e) { return e.sal78(in[0], in[1], in[2], mode); });
    compare("depthFromPressure", in,
            [&](const EquationSet &e) { return e.depthFromPressure(in[0], in[1], in[2]); });
    compare("freezingPoint", in,
            [&](const EquationSet &e) { return e.freezingPoint(in[0], in[2]); });
    compare("soundSpeed", in,
            [&](const EquationSet &e) { return e.soundSpeed(in[0], in[1], in[2]); });
    compare("salRt", in, [&](const EquationSet &e) { return e.salRt(in[0], in[3]); });
    compare("dSalRt", in, [&](const EquationSet &e) { return e.dSalRt(in[0], in[3]); });
    compare("specificVolumeAnomaly", in,
            [&](const EquationSet &e) { return e.specificVolumeAnomaly(in[0], in[1], in[2]); });
    compare("densityAnomaly", in,
            [&](const EquationSet &e) { return e.densityAnomaly(in[0], in[1], in[2]); });
    compare("inSituDensity", in,
            [&](const EquationSet &e) { return e.inSituDensity(in[0], in[1], in[2]); });
    compare("specificHeat", in,
            [&](const EquationSet &e) { return e.specificHeat(in[0], in[1], in[2]); });
    compare("adiabaticLapseRate", in,
            [&](const EquationSet &e) { return e.adiabaticLapseRate(in[0], in[1], in[2]); });
    compare("adiabaticLapseRatePer1000Decibar", in, [&](const EquationSet &e) {
        return e.adiabaticLapseRatePer1000Decibar(in[0], in[1], in[2]);
    });
    compare("potentialTemperature", in, [&](const EquationSet &e) {
        return e.potentialTemperature(in[0], in[1], in[2], in[3]);
    });
    compare("t68FromT90", in, [&](const EquationSet &e) { return e.t68FromT90(in[1]); });
    compare("t90FromT68", in, [&](const EquationSet &e) { return e.t90FromT68(in[1]); });
    return 0;
}
