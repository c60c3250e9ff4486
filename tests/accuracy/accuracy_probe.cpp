// SPDX-License-Identifier: MIT
//
// Halorin's side of docs/accuracy.md: evaluates the equations of halorin::core for requests read
// from standard input, one per line, and answers each with one line holding the result as a hex
// float (exact, and read by Python's float.fromhex):
//
//   sal78 VALUE TEMPERATURE PRESSURE MODE
//   depth PRESSURE LATITUDE ANOMALY
//   freeze SALINITY PRESSURE
//   sound SALINITY TEMPERATURE PRESSURE
//   svan SALINITY TEMPERATURE PRESSURE       (specific volume anomaly, 1e-8 m3/kg)
//   sigma SALINITY TEMPERATURE PRESSURE      (density anomaly, kg/m3)
//   rho SALINITY TEMPERATURE PRESSURE
//   cp SALINITY TEMPERATURE PRESSURE
//   atg SALINITY TEMPERATURE PRESSURE        (degC/dbar)
//   theta SALINITY TEMPERATURE PRESSURE REFERENCE_PRESSURE
//   t68 T90
//
// Numbers are read with std::from_chars (correctly rounded, so a Python repr() arrives as the
// same double). A malformed request stops the probe with exit code 2, so that the script cannot
// mistake a misread line for a result.
#include "equations/seawater_equations.h"

#include <array>
#include <charconv>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace halorin {
namespace {

std::optional<double> readNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string hexText(double value)
{
    std::array<char, 64> buffer {};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::hex);
    if (error != std::errc {}) {
        return "nan";
    }
    std::string digits(buffer.data(), end);
    // to_chars writes no "0x"; float.fromhex accepts it either way, but inf and nan stay bare.
    if (digits.find('p') == std::string::npos) {
        return digits;
    }
    const bool negative = digits.front() == '-';
    return (negative ? "-0x" : "0x") + digits.substr(negative ? 1 : 0);
}

std::optional<double> answer(const std::string &line)
{
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::vector<double> args;
    for (std::string word; words >> word;) {
        const auto number = readNumber(word);
        if (!number) {
            return std::nullopt;
        }
        args.push_back(*number);
    }
    if (name == "sal78" && args.size() == 4) {
        const int mode = static_cast<int>(args[3]);
        if (mode != args[3]) {
            return std::nullopt;
        }
        return seawater::sal78(args[0], args[1], args[2], mode);
    }
    if (name == "depth" && args.size() == 3) {
        return seawater::depthFromPressure(args[0], args[1], args[2]);
    }
    if (name == "freeze" && args.size() == 2) {
        return seawater::freezingPoint(args[0], args[1]);
    }
    if (name == "sound" && args.size() == 3) {
        return seawater::soundSpeed(args[0], args[1], args[2]);
    }
    if (name == "svan" && args.size() == 3) {
        return seawater::stateAnomalies(args[0], args[1], args[2]).specificVolumeAnomaly;
    }
    if (name == "sigma" && args.size() == 3) {
        return seawater::stateAnomalies(args[0], args[1], args[2]).densityAnomaly;
    }
    if (name == "rho" && args.size() == 3) {
        return seawater::inSituDensity(args[0], args[1], args[2]);
    }
    if (name == "cp" && args.size() == 3) {
        return seawater::specificHeat(args[0], args[1], args[2]);
    }
    if (name == "atg" && args.size() == 3) {
        return seawater::adiabaticLapseRate(args[0], args[1], args[2]);
    }
    if (name == "theta" && args.size() == 4) {
        return seawater::potentialTemperature(args[0], args[1], args[2], args[3]);
    }
    if (name == "t68" && args.size() == 1) {
        return seawater::t68FromT90(args[0]);
    }
    return std::nullopt;
}

} // namespace
} // namespace halorin

int main()
{
    std::ios::sync_with_stdio(false);
    std::string out;
    long lineNumber = 0;
    for (std::string line; std::getline(std::cin, line);) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const auto result = halorin::answer(line);
        if (!result) {
            std::cerr << "accuracy_probe: line " << lineNumber << ": cannot read \"" << line
                      << "\"\n";
            return 2;
        }
        out += halorin::hexText(*result);
        out += '\n';
    }
    std::cout << out;
    return std::cout.good() ? 0 : 1;
}
