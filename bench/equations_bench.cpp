// SPDX-License-Identifier: MIT
//
// ns per call of each equation, beside the same formula evaluated in plain double
// ("Double/..." rows): the extended-precision arithmetic should cost at most twice the floor.
// On x86 the "Software/..." rows are the equations over the software extended format, which the
// build uses where long double is not the x87's.
#include "equations/seawater_equations.h"
#if HALORIN_BENCH_SOFTWARE
#include "tests/support/equation_variants.h"
#endif

#include "bench/double_reference.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <random>

namespace {

constexpr std::size_t inputCount = 256; // a power of two, so the index wraps with a mask

struct Inputs
{
    std::array<double, inputCount> ratio, salinity, temperature, pressure, latitude;
};

// Inputs drawn over the calculator's ranges, fixed so that runs compare.
const Inputs &inputs()
{
    static const Inputs in = [] {
        Inputs r;
        std::mt19937_64 rng(1983);
        std::uniform_real_distribution<double> ratio(0.3, 1.5), salinity(2, 42),
            temperature(-2, 40), pressure(0.01, 12000), latitude(-90, 90);
        for (std::size_t i = 0; i < inputCount; ++i) {
            r.ratio[i] = ratio(rng);
            r.salinity[i] = salinity(rng);
            r.temperature[i] = temperature(rng);
            r.pressure[i] = pressure(rng);
            r.latitude[i] = latitude(rng);
        }
        return r;
    }();
    return in;
}

template<double (*Sal78)(double, double, double, int)> void BM_sal78Mode0(benchmark::State &state)
{
    const Inputs &in = inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sal78(in.ratio[i], in.temperature[i], in.pressure[i], 0));
        i = (i + 1) & (inputCount - 1);
    }
}

template<double (*Sal78)(double, double, double, int)> void BM_sal78Mode1(benchmark::State &state)
{
    const Inputs &in = inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sal78(in.salinity[i], in.temperature[i], in.pressure[i], 1));
        i = (i + 1) & (inputCount - 1);
    }
}

template<double (*Depth)(double, double, double)> void BM_depthFromPressure(benchmark::State &state)
{
    const Inputs &in = inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Depth(in.pressure[i], in.latitude[i], 0.0));
        i = (i + 1) & (inputCount - 1);
    }
}

template<double (*FreezingPoint)(double, double)> void BM_freezingPoint(benchmark::State &state)
{
    const Inputs &in = inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FreezingPoint(in.salinity[i], in.pressure[i]));
        i = (i + 1) & (inputCount - 1);
    }
}

template<double (*SoundSpeed)(double, double, double)> void BM_soundSpeed(benchmark::State &state)
{
    const Inputs &in = inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SoundSpeed(in.salinity[i], in.temperature[i], in.pressure[i]));
        i = (i + 1) & (inputCount - 1);
    }
}

} // namespace

BENCHMARK(BM_sal78Mode0<halorin::seawater::sal78>)->Name("sal78/mode0");
BENCHMARK(BM_sal78Mode0<double_reference::sal78>)->Name("Double/sal78/mode0");
BENCHMARK(BM_sal78Mode1<halorin::seawater::sal78>)->Name("sal78/mode1");
BENCHMARK(BM_sal78Mode1<double_reference::sal78>)->Name("Double/sal78/mode1");
BENCHMARK(BM_depthFromPressure<halorin::seawater::depthFromPressure>)->Name("depthFromPressure");
BENCHMARK(BM_depthFromPressure<double_reference::depthFromPressure>)
    ->Name("Double/depthFromPressure");
BENCHMARK(BM_freezingPoint<halorin::seawater::freezingPoint>)->Name("freezingPoint");
BENCHMARK(BM_freezingPoint<double_reference::freezingPoint>)->Name("Double/freezingPoint");
BENCHMARK(BM_soundSpeed<halorin::seawater::soundSpeed>)->Name("soundSpeed");
BENCHMARK(BM_soundSpeed<double_reference::soundSpeed>)->Name("Double/soundSpeed");

#if HALORIN_BENCH_SOFTWARE
namespace software {
const auto &equations = halorin::equation_variants::softwareEquations;
double sal78(double v, double t, double p, int mode)
{
    return equations.sal78(v, t, p, mode);
}
double depthFromPressure(double p, double lat, double anomaly)
{
    return equations.depthFromPressure(p, lat, anomaly);
}
double freezingPoint(double s, double p)
{
    return equations.freezingPoint(s, p);
}
double soundSpeed(double s, double t, double p)
{
    return equations.soundSpeed(s, t, p);
}
} // namespace software

BENCHMARK(BM_sal78Mode0<software::sal78>)->Name("Software/sal78/mode0");
BENCHMARK(BM_sal78Mode1<software::sal78>)->Name("Software/sal78/mode1");
BENCHMARK(BM_depthFromPressure<software::depthFromPressure>)->Name("Software/depthFromPressure");
BENCHMARK(BM_freezingPoint<software::freezingPoint>)->Name("Software/freezingPoint");
BENCHMARK(BM_soundSpeed<software::soundSpeed>)->Name("Software/soundSpeed");
#endif
