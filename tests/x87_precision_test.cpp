// SPDX-License-Identifier: MIT
#include "equations/x87_precision.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include "x87_precision_probe.h"

using halorin::precision_test::setX87PrecisionControl;
using halorin::precision_test::smallestStepAboveOne;

namespace {

// With long double the equations are as precise as the x87 unit is set; the software format
// computes at 64 bits whatever the unit's setting.
#if HALORIN_SOFTWARE_EXTENDED
constexpr bool followsTheUnit = false;
#else
constexpr bool followsTheUnit = true;
#endif

// The program's GUI thread is its main thread, where the equations run.
TEST(ExtendedPrecision, HoldsOnTheMainThread)
{
    EXPECT_EQ(halorin::seawater::x87PrecisionControl(), 3u);
    EXPECT_TRUE(halorin::seawater::extendedPrecisionActive());
    EXPECT_EQ(smallestStepAboveOne(), 0x1p-63L);
}

// The check reads the setting the arithmetic really follows: with long double it reports
// extended precision exactly when 1 + 2^-63 survives.
TEST(ExtendedPrecision, TheCheckSeesEachSetting)
{
    struct Case
    {
        unsigned field;
        bool extended;
        long double step;
    };
    const Case cases[] = {{3, true, 0x1p-63L}, {2, false, 0.0L}, {0, false, 0.0L}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        unsigned field = 99;
        bool extended = !c.extended;
        long double step = -1;
        // A thread of its own, so that the main thread keeps its setting.
        std::thread([&] {
            setX87PrecisionControl(c.field);
            field = halorin::seawater::x87PrecisionControl();
            extended = halorin::seawater::extendedPrecisionActive();
            step = smallestStepAboveOne();
        }).join();
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(extended, followsTheUnit ? c.extended : true);
        EXPECT_EQ(step, c.step);
    }
}

} // namespace

#else
#include "equations/software_extended.h"

namespace {

double softwareStep()
{
    const halorin::Extended one(1.0), tiny(0x1p-63);
    return ((one + tiny) - one).toDouble();
}

// Without an x87 unit the software format computes at 64 bits on every thread.
TEST(ExtendedPrecision, SoftwareFormatKeeps64Bits)
{
    EXPECT_TRUE(halorin::seawater::extendedPrecisionActive());
    EXPECT_EQ(softwareStep(), 0x1p-63);
}

#if HALORIN_HAVE_THREADS // not in the browser build, which has one thread
TEST(ExtendedPrecision, SoftwareFormatKeeps64BitsOnAnotherThread)
{
    double onThread = 0;
    std::thread([&] { onThread = softwareStep(); }).join();
    EXPECT_EQ(onThread, 0x1p-63);
}
#endif

} // namespace
#endif
