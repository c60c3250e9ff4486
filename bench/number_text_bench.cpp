// SPDX-License-Identifier: MIT
#include "numbers/number_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace {

// Values and texts as the fields hold them; one call per iteration, so the time shown is per call.
constexpr std::array values = {35.0, -9.742, 1727.831764, 1.5e13, 0.0078125};
constexpr std::array<std::string_view, 5> texts
    = {"35.000000", "1234567.123460", "-9.742000", "1.5E13", "0.007813"};

void BM_formatValue(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(halorin::formatValue(values[i], U'.'));
        i = i + 1 == values.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_formatValue);

void BM_parseValue(benchmark::State &state)
{
    std::size_t i = 0;
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(halorin::parseValue(texts[i], U'.', value));
        benchmark::DoNotOptimize(value);
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_parseValue);

// A separator other than '.' makes parseValue copy the text for from_chars.
void BM_parseValueComma(benchmark::State &state)
{
    constexpr std::array<std::string_view, 5> commaTexts
        = {"35,000000", "1234567,123460", "-9,742000", "1,5E13", "0,007813"};
    std::size_t i = 0;
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(halorin::parseValue(commaTexts[i], U',', value));
        benchmark::DoNotOptimize(value);
        i = i + 1 == commaTexts.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_parseValueComma);

} // namespace
