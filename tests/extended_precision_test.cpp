// SPDX-License-Identifier: MIT
#include "equations/extended_precision.h"

#include "extended_precision_probe.h"

#include <gtest/gtest.h>

#include <thread>

using halorin::precision_test::setX87PrecisionControl;
using halorin::precision_test::smallestStepAboveOne;

namespace {

// The program's GUI thread is its main thread, where the equations run.
TEST(ExtendedPrecision, HoldsOnTheMainThread)
{
    EXPECT_EQ(halorin::seawater::x87PrecisionControl(), 3u);
    EXPECT_TRUE(halorin::seawater::extendedPrecisionActive());
    EXPECT_EQ(smallestStepAboveOne(), 0x1p-63L);
}

// The check reads the setting the arithmetic really follows: it reports extended precision
// exactly when 1 + 2^-63 survives.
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
        EXPECT_EQ(extended, c.extended);
        EXPECT_EQ(step, c.step);
    }
}

} // namespace
