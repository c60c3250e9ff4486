// SPDX-License-Identifier: MIT
//
// The derived properties and their computation for one row, all through the core's equations.
// A property whose inputs are missing is missing; one whose equation raised a floating-point
// error is missing too and marked so; one whose inputs lie outside the range its formula was
// published for is computed as given and marked.
#pragma once

#include "derive/columns.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace halorin::derive {

enum class Property {
    conductivityRatio,
    salinity,
    depth,
    sigmaT,
    sigmaTheta,
    density,
    specificVolumeAnomaly,
    potentialTemperature,
    specificHeat,
    lapseRate,
    freezingPoint,
    soundSpeed,
};
inline constexpr std::size_t propertyCount = 12;

struct PropertyInfo
{
    Property property;
    const char *name; // the option value and the column's name
    const char *unit; // empty for none; potential temperature's depends on the input
    const char *description; // the .cnv long name, without the unit
};

const std::array<PropertyInfo, propertyCount> &propertyInfos();
const PropertyInfo &info(Property property);
std::optional<Property> propertyFromName(std::string_view name);
// The unit a column of property carries; the temperatures name their scale.
std::string propertyUnit(Property property, TemperatureScale inputScale);

// A latitude with the term of the depth formula that depends on it alone, worked out once.
struct Latitude
{
    double degrees; // north
    double depthTerm; // seawater::depthLatitudeTerm(degrees)
};
Latitude latitudeOf(double degrees);

struct Settings
{
    bool salinityInput = false; // salinity given instead of conductivity
    TemperatureScale scale = TemperatureScale::its90;
    seawater::ConductivityUnit unit = seawater::ConductivityUnit::siemensPerMetre;
    std::optional<Latitude> latitude;
    double referencePressure = 0;
    std::array<bool, propertyCount> wanted {}; // what is written
};

// One row's inputs; a missing one is empty.
struct RowInput
{
    std::optional<double> pressure;
    std::optional<double> temperature; // on the input's scale
    std::optional<double> conductivityOrSalinity; // in the input's unit
};

struct RowResult
{
    std::array<double, propertyCount> value {};
    std::array<bool, propertyCount> present {};
    std::array<bool, propertyCount> floatError {};
    std::array<bool, propertyCount> outsideRange {};
};

// Fills result for the wanted properties; never throws.
void computeRow(const Settings &settings, const RowInput &input, RowResult &result);

} // namespace halorin::derive
