// SPDX-License-Identifier: MIT
//
// The long comparison of the software extended format with this machine's x87 unit, and the
// survey of the one place where the two are not the same algorithm, the sine of DEPTH.
//
//   x87_differential operations [CASES [THREADS [OPERATION...]]]
//       CASES random cases per operation (default 10^9), bit for bit and error for error, after
//       every pair of special values; prints each operation's count, misses and time. Without
//       OPERATION names (add, subtract, ..., to-double), every operation.
//   x87_differential latitudes [THREADS]
//       Every latitude with six decimals from -90 to 90: how often the correctly rounded sine
//       differs from the C library's sinl, as an extended value, rounded to double, and in the
//       squared sine X that DEPTH goes on with; for each latitude where X differs, the depth and
//       its displayed text at eight pressures, from both.
#include "tests/support/x87_differential.h"
#include "numbers/number_text.h"
#include "tests/support/equation_variants.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace halorin;
using namespace halorin::x87_check;

namespace {

using Clock = std::chrono::steady_clock;

// Feeds the same inputs to two implementations of extended arithmetic and counts where the results
// part. main picks one of two modes; both start worker threads that add to shared atomic counters,
// take a mutex only to print a difference, and are joined before the totals are read. One mode
// gives special and random operands to one operation at a time. The other walks the latitudes and
// follows each difference from the sine to the squared sine, the depth and its text, dropping a
// latitude as soon as the two sides agree.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Exponents, significands and the double operand are printed in hexadecimal, so that a miss can be
// repeated bit for bit. All operands appear, whichever of them op uses. The caller holds the
// printing lock.
void printMiss(Operation op, const Operands &in, const Outcome &x87, const Outcome &software)
{
    std::printf("  miss %s(%04x:%016llx, %04x:%016llx, %a): x87 %04x:%016llx/%d, software "
                "%04x:%016llx/%d\n",
                name(op), in.a.signExponent(), (unsigned long long)in.a.significand(),
                in.b.signExponent(), (unsigned long long)in.b.significand(), in.d, x87.signExponent,
                (unsigned long long)x87.significand, x87.flags, software.signExponent,
                (unsigned long long)software.significand, software.flags);
}

int operations(long long cases, unsigned threads, const std::vector<std::string> &only)
{
    std::printf("| operation | cases | misses | seconds |\n|---|---:|---:|---:|\n");
    long long allMisses = 0;
    const auto specials = specialValues();
    for (Operation op : allOperations) {
        if (!only.empty() && std::find(only.begin(), only.end(), name(op)) == only.end())
            continue;
        const auto start = Clock::now();
        std::atomic<long long> misses = 0, done = 0;
        std::mutex printing;
        const auto compare = [&](const Operands &in) {
            const Outcome x87 = onX87(op, in), software = inSoftware(op, in);
            if (x87 == software)
                return;
            // Every miss is counted, but only the first five of an operation are printed.
            // Increment and test use one atomic result, so two threads cannot both print as the
            // fifth.
            if (++misses <= 5) {
                std::lock_guard lock(printing);
                printMiss(op, in, x87, software);
            }
        };
        for (const Extended &a : specials)
            for (const Extended &b : specials) {
                compare({a, b, a.toDouble()});
                ++done;
            }
        std::vector<std::thread> workers;
        // t is captured by value because the loop changes it while earlier workers already run.
        // The rest can be captured by reference, since the join below comes before any of it goes
        // out of scope.
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                // The seed is made from the thread index and the operation, so that the workers do
                // not all start from the same one, and it stays the same from run to run.
                OperandMaker maker(0x5EA'0A7E5 + 7919 * t + 104729 * static_cast<int>(op));
                // The remainder goes to the first threads, one case each: 10 cases on 4 threads
                // give shares of 3, 3, 2 and 2.
                const long long share = cases / threads + (t < cases % threads ? 1 : 0);
                for (long long i = 0; i < share; ++i)
                    compare(maker.next(op));
                done += share;
            });
        for (auto &w : workers)
            w.join();
        allMisses += misses;
        std::printf("| %s | %lld | %lld | %.1f |\n", name(op), done.load(), misses.load(),
                    secondsSince(start));
        // Shows each finished row at once even when the output is a pipe or a file, as a long run
        // may take a while to reach the next.
        std::fflush(stdout);
    }
    return allMisses == 0 ? 0 : 1;
}

// The squared sine as depthFromPressure forms it, over either format.
template<class T, class Sine>
double squaredSine(double latitude, const T &degreesPerRadian, Sine sine)
{
    // The sine is rounded to double before it is squared, and the extended product is rounded once
    // more. Squaring the unrounded sine could give a different X, so both steps must stay as they
    // are.
    double X;
    if constexpr (std::is_same_v<T, long double>)
        X = static_cast<double>(sine(latitude / degreesPerRadian));
    else
        X = sine(Extended(latitude) / degreesPerRadian).toDouble();
    if constexpr (std::is_same_v<T, long double>)
        return static_cast<double>(static_cast<long double>(X) * X);
    else
        return (Extended(X) * Extended(X)).toDouble();
}

int latitudes(unsigned threads)
{
    // Latitudes are counted as whole millionths of a degree, so that no rounding error builds up
    // from step to step and both ends are included: 180,000,001 values.
    constexpr long long first = -90'000'000, last = 90'000'000;
    // The L suffix matters: without it the constant would first be rounded to double and would no
    // longer match the extended value read from the same digits below.
    const long double x87Degrees = 57.29578L;
    const Extended softwareDegrees = Extended::fromDecimal("57.29578");
    const double pressures[] = {0.01, 1, 10, 100, 1000, 5000, 10000, 12000};
    std::atomic<long long> sineMisses = 0, roundedMisses = 0, xMisses = 0, depthMisses = 0,
                           textMisses = 0;
    std::mutex printing;
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // The threads interleave: with 4 of them, thread 1 takes -89,999,999, then
            // -89,999,995, and so on. No latitude is taken twice.
            for (long long i = first + t; i <= last; i += threads) {
                const double latitude = static_cast<double>(i) / 1e6; // as the field's text reads
                const long double x87Sine = std::sin(latitude / x87Degrees);
                const Extended softwareSine = sin(Extended(latitude) / softwareDegrees);
                const Extended x87SineBits = toExtended(x87Sine);
                // Compares the bits, not the values. Equal sines end the work here, so the later
                // counters cover only latitudes whose extended sines differ.
                if (x87SineBits.signExponent() == softwareSine.signExponent()
                    && x87SineBits.significand() == softwareSine.significand())
                    continue;
                ++sineMisses;
                // Adds 1 or 0: two sines that differ in their last extended bits can still round
                // to the same double.
                roundedMisses += static_cast<double>(x87Sine) != softwareSine.toDouble();
                const double x87X
                    = squaredSine(latitude, x87Degrees, [](long double x) { return std::sin(x); });
                const double softwareX = squaredSine(latitude, softwareDegrees,
                                                     [](const Extended &x) { return sin(x); });
                if (x87X == softwareX)
                    continue;
                ++xMisses;
                for (double p : pressures) {
                    const double a
                        = equation_variants::x87Equations.depthFromPressure(p, latitude, 0);
                    const double b
                        = equation_variants::softwareEquations.depthFromPressure(p, latitude, 0);
                    if (a == b)
                        continue;
                    ++depthMisses;
                    const std::string ta = formatValue(a, U'.'), tb = formatValue(b, U'.');
                    if (ta != tb) {
                        ++textMisses;
                        std::lock_guard lock(printing);
                        std::printf("  text differs: latitude %.6f, %g dbar: %s / %s\n", latitude,
                                    p, ta.c_str(), tb.c_str());
                    }
                }
            }
        });
    for (auto &w : workers)
        w.join();
    std::printf("latitudes: %lld (-90.000000 to 90.000000 in steps of 0.000001)\n",
                last - first + 1);
    std::printf("extended sine differs: %lld\n", sineMisses.load());
    std::printf("sine rounded to double differs: %lld\n", roundedMisses.load());
    std::printf("squared sine X differs: %lld\n", xMisses.load());
    std::printf("depth results differing (8 pressures each): %lld\n", depthMisses.load());
    std::printf("depth texts differing: %lld\n", textMisses.load());
    std::printf("seconds: %.0f\n", secondsSince(start));
    // Only a difference in the displayed text makes the run fail; the other counts are for
    // information.
    return textMisses == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // hardware_concurrency may return 0 when the number is not known, hence at least 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (argc >= 2 && std::strcmp(argv[1], "operations") == 0) {
        const long long cases = argc >= 3 ? std::atoll(argv[2]) : 1'000'000'000LL;
        const unsigned threads = argc >= 4 ? unsigned(std::atoi(argv[3])) : cores;
        // The operation names start at argv[4]. With fewer arguments, min keeps the start of the
        // range from passing its end, and the empty list selects every operation.
        return operations(cases, threads,
                          std::vector<std::string>(argv + std::min(argc, 4), argv + argc));
    }
    if (argc >= 2 && std::strcmp(argv[1], "latitudes") == 0)
        return latitudes(argc >= 3 ? unsigned(std::atoi(argv[2])) : cores);
    std::fprintf(stderr,
                 "usage: x87_differential operations [CASES [THREADS]] | latitudes [THREADS]\n");
    return 2;
}
