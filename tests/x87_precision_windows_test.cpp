// SPDX-License-Identifier: MIT
//
// What the precision check guards against: threads that Windows starts compute at 53 bits, so
// equations moved to such a thread would silently lose their extended precision, and the check
// tells.
#include "equations/x87_precision.h"

#include "x87_precision_probe.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <process.h>

#include <functional>
#include <thread>

using halorin::precision_test::smallestStepAboveOne;

namespace {

struct Probe
{
    unsigned field = 99;
    bool extended = true;
    long double step = -1;

    void take()
    {
        field = halorin::seawater::x87PrecisionControl();
        extended = halorin::seawater::extendedPrecisionActive();
        step = smallestStepAboveOne();
    }
};

DWORD WINAPI probeCreateThread(void *probe)
{
    static_cast<Probe *>(probe)->take();
    return 0;
}

unsigned __stdcall probeBeginThread(void *probe)
{
    static_cast<Probe *>(probe)->take();
    return 0;
}

TEST(ExtendedPrecision, ThreadsWindowsStartsComputeAt53Bits)
{
    const struct
    {
        const char *how;
        std::function<void(Probe &)> run;
        bool extended;
    } cases[] = {
        {"CreateThread",
         [](Probe &probe) {
             HANDLE thread = ::CreateThread(nullptr, 0, probeCreateThread, &probe, 0, nullptr);
             ASSERT_NE(thread, nullptr);
             ::WaitForSingleObject(thread, INFINITE);
             ::CloseHandle(thread);
         },
         false},
        {"_beginthreadex",
         [](Probe &probe) {
             const auto thread = reinterpret_cast<HANDLE>(
                 ::_beginthreadex(nullptr, 0, probeBeginThread, &probe, 0, nullptr));
             ASSERT_NE(thread, nullptr);
             ::WaitForSingleObject(thread, INFINITE);
             ::CloseHandle(thread);
         },
         false},
        // winpthreads resets the unit of the threads it starts.
        {"std::thread", [](Probe &probe) { std::thread([&] { probe.take(); }).join(); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        Probe probe;
        c.run(probe);
        EXPECT_EQ(probe.field, c.extended ? 3u : 2u);
        EXPECT_EQ(probe.extended, c.extended);
        EXPECT_EQ(probe.step, c.extended ? 0x1p-63L : 0.0L);
    }
    // Meanwhile the main thread kept its 64 bits.
    EXPECT_TRUE(halorin::seawater::extendedPrecisionActive());
}

} // namespace
