// SPDX-License-Identifier: MIT
//
// Which columns hold pressure, temperature and conductivity (or salinity), on which temperature
// scale and in which conductivity unit: from the names real files use, from the options that
// override them, and, for a conductivity whose unit nothing names, from its values.
#pragma once

#include "derive/layout.h"
#include "equations/seawater_equations.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halorin::derive {

// A wrong option: ends the run with status 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class TemperatureScale {
    its90,
    ipts68,
};

// The column options as given: "prDM", "TEMP:its90", "COND:mS/cm". A text that names a column
// as a whole is that column (a name may hold a colon); otherwise what follows the last ':' is
// the scale or unit.
struct ColumnOptions
{
    std::optional<std::string> pressure;
    std::optional<std::string> temperature;
    std::optional<std::string> conductivity;
    std::optional<std::string> salinity;
};

struct ColumnChoice
{
    int pressure = -1;
    int temperature = -1;
    int conductivity = -1; // -1 when salinity is used instead
    int salinity = -1;
    TemperatureScale scale = TemperatureScale::its90;
    bool scaleNamed = false; // false: nothing named it, ITS-90 taken
    std::optional<seawater::ConductivityUnit> unit; // empty: to be judged from the values
    std::vector<std::string> notes; // duplicates, guesses: for stderr
};

// Throws UsageError for an option naming no column or a qualifier it does not know, DataError
// when the file has no pressure, temperature, or conductivity or salinity column.
ColumnChoice chooseColumns(const Layout &layout, const ColumnOptions &options,
                           std::string_view inputName);

std::optional<TemperatureScale> scaleFromText(std::string_view text);
std::optional<seawater::ConductivityUnit> unitFromText(std::string_view text);

// The unit of a conductivity column judged from the largest value of its first rows: up to 7
// is S/m, 10 to 70 mS/cm, above 1000 uS/cm; anything else is ambiguous.
std::optional<seawater::ConductivityUnit> unitFromMagnitude(double largest);

const char *unitName(seawater::ConductivityUnit unit);
const char *scaleName(TemperatureScale scale);

// "pressure ← prDM [db]; temperature ← t090C, ITS-90, converted to IPTS-68; conductivity ←
// c0S/m"
std::string describeChoice(const Layout &layout, const ColumnChoice &choice);

} // namespace halorin::derive
