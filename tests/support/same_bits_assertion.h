// SPDX-License-Identifier: MIT
//
// sameBits for GoogleTest: a mismatch shows both values in hexadecimal.
#pragma once

#include "tests/support/same_bits.h"

#include <gtest/gtest.h>

#include <ios>

namespace halorin::test_support {

inline ::testing::AssertionResult bitsMatch(double actual, double expected)
{
    if (sameBits(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << actual << " != " << expected;
}

} // namespace halorin::test_support
