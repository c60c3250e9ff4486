// SPDX-License-Identifier: MIT
#include "derive/columns.h"

#include "derive/letter_case.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>

namespace halorin::derive {

using seawater::ConductivityUnit;

namespace {

// The names of each quantity's column in the files of common CTD software and archives, the
// primary sensor's first: the first name that the file has is taken.
struct Names
{
    // The order is the priority: findByNames goes through these names one after another, not
    // through the file's columns.
    std::initializer_list<std::string_view> primary;
    // Tried only when none of the primary names is in the file; a match here also leaves a note
    // for the user. May be empty, as for pressure.
    std::initializer_list<std::string_view> secondary;
};

const Names pressureNames {{"prDM", "prSM", "prM", "PRES", "CTDPRS", "pressure"}, {}};
// A file with both t090C and t068C gives t090C, wherever the two stand. chooseColumns reads the
// scale from the beginnings of such names, so a new name that implies a scale may need a prefix
// there too.
const Names temperatureNames {
    {"t090C", "t068C", "tv290C", "t090", "t068", "TEMP", "CTDTMP", "temperature"},
    {"t190C", "t168C", "tv291C", "t190", "t168"}};
// The names that carry a unit come first. For the others, such as COND, chooseColumns looks for
// the unit in the column's unit text and description.
const Names conductivityNames {{"c0S/m", "c0mS/cm", "c0uS/cm", "COND", "CTDCOND", "conductivity"},
                               {"c1S/m", "c1mS/cm", "c1uS/cm"}};
const Names salinityNames {{"sal00", "CTDSAL", "PSAL", "salinity"}, {"sal11"}};

// Compares whole names, not parts of them, and returns the matching indices from 0 in file order;
// empty when there are none.
std::vector<int> columnsNamed(const Layout &layout, std::string_view name, bool exactCase)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const std::string &columnName = layout.columns[i].name;
        if (exactCase ? columnName == name : equalsIgnoringCase(columnName, name))
            found.push_back(static_cast<int>(i));
    }
    return found;
}

// Turns indices from 0 into column numbers from 1 for a message: {0, 2, 4} becomes "1, 3 and 5",
// and {2, 4} becomes "3 and 5".
std::string columnList(const std::vector<int> &columns)
{
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            text += i + 1 == columns.size() ? " and " : ", ";
        text += std::to_string(columns[i] + 1);
    }
    return text;
}

// The first of found, saying so when there are more.
int takeFirst(const Layout &layout, const std::vector<int> &found, std::vector<std::string> &notes)
{
    if (found.size() > 1) {
        // For a file with prDM in its second and fifth columns the note reads "prDM names columns
        // 2 and 5 (counted from 1): column 2 is used".
        notes.push_back(layout.columns[static_cast<std::size_t>(found[0])].name + " names columns "
                        + columnList(found) + " (counted from 1): column "
                        + std::to_string(found[0] + 1) + " is used");
    }
    return found.empty() ? -1 : found[0];
}

// The first listed name that the file has decides, in any letter case: with PRES in column 1 and
// prDM in column 4, prDM is taken because it is listed earlier. Returns -1 when nothing matches
// and leaves it to chooseColumns to fail or to look for another quantity.
int findByNames(const Layout &layout, const Names &names, const char *quantity,
                std::vector<std::string> &notes)
{
    for (const auto name : names.primary) {
        if (const auto found = columnsNamed(layout, name, false); !found.empty())
            return takeFirst(layout, found, notes);
    }
    for (const auto name : names.secondary) {
        if (const auto found = columnsNamed(layout, name, false); !found.empty()) {
            const int column = takeFirst(layout, found, notes);
            notes.push_back(std::string(quantity) + " from the secondary sensor, "
                            + layout.columns[static_cast<std::size_t>(column)].name);
            return column;
        }
    }
    return -1;
}

// What an option asked for. The qualifier is the scale or unit after the colon, and stays empty
// when the whole text named a column or nothing follows the colon.
struct Request
{
    int column = -1;
    std::string qualifier;
};

// An option's column: the whole text as a name, else the text before the last ':'.
Request findRequested(const Layout &layout, const std::string &text, const char *option,
                      std::string_view inputName)
{
    // Exact case goes first, so that two columns whose names differ only in case can both be
    // reached by an option.
    for (const bool exactCase : {true, false}) {
        if (const auto found = columnsNamed(layout, text, exactCase); !found.empty())
            return {found[0], {}};
    }
    // Splitting at the last colon leaves earlier ones in the name: "a:b:mS/cm" asks for column
    // "a:b" with the qualifier "mS/cm".
    const auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        const std::string name = text.substr(0, colon);
        for (const bool exactCase : {true, false}) {
            if (const auto found = columnsNamed(layout, name, exactCase); !found.empty())
                return {found[0], text.substr(colon + 1)};
        }
    }
    std::string names;
    for (const auto &column : layout.columns)
        names += (names.empty() ? "" : ", ") + column.name;
    // Throwing here means that a Request made from an option always has a valid column; the
    // callers' checks for a negative one concern only the search by names.
    throw UsageError(std::string(inputName) + ": no column named \"" + text + "\" for " + option
                     + " (the columns: " + names + ")");
}

} // namespace

// Looks for the scale anywhere in the text, so both the option's "its90" and a longer description
// such as "Temperature [ITS-90, deg C]" are understood. A text that names both scales counts as
// IPTS-68, which is tested first. Column names such as t068C do not match here, because of the 0;
// chooseColumns handles them by prefix.
std::optional<TemperatureScale> scaleFromText(std::string_view text)
{
    for (const auto name : {"IPTS-68", "IPTS68", "ITS-68", "ipts68", "T68"}) {
        if (containsIgnoringCase(text, name))
            return TemperatureScale::ipts68;
    }
    for (const auto name : {"ITS-90", "ITS90", "T90"}) {
        if (containsIgnoringCase(text, name))
            return TemperatureScale::its90;
    }
    return std::nullopt;
}

// Finds the unit anywhere in the text, in any letter case, so it serves for an option's qualifier,
// a column name such as "c0mS/cm" and a free description alike. Empty when no known unit is in it.
std::optional<ConductivityUnit> unitFromText(std::string_view text)
{
    // micro as 'u', and as the micro sign in UTF-8, in Latin-1 or windows-1252, and Greek mu.
    for (const auto name : {"uS/cm", "\xC2\xB5S/cm", "\xB5S/cm", "\xCE\xBCS/cm"}) {
        if (containsIgnoringCase(text, name))
            return ConductivityUnit::microSiemensPerCentimetre;
    }
    if (containsIgnoringCase(text, "mS/cm"))
        return ConductivityUnit::milliSiemensPerCentimetre;
    if (containsIgnoringCase(text, "S/m"))
        return ConductivityUnit::siemensPerMetre;
    return std::nullopt;
}

// The ranges are kept apart on purpose, as the same water reads 4.2 in S/m, 42 in mS/cm and 42000
// in uS/cm. Values between them, such as 8 or 500, give no unit, and neither do negative values or
// NaN, which fails every comparison.
std::optional<ConductivityUnit> unitFromMagnitude(double largest)
{
    if (largest >= 0 && largest <= 7)
        return ConductivityUnit::siemensPerMetre;
    if (largest >= 10 && largest <= 70)
        return ConductivityUnit::milliSiemensPerCentimetre;
    if (largest > 1000)
        return ConductivityUnit::microSiemensPerCentimetre;
    return std::nullopt;
}

const char *unitName(ConductivityUnit unit)
{
    switch (unit) {
    case ConductivityUnit::milliSiemensPerCentimetre:
        return "mS/cm";
    case ConductivityUnit::microSiemensPerCentimetre:
        return "uS/cm";
    case ConductivityUnit::siemensPerMetre:
        break;
    }
    return "S/m";
}

const char *scaleName(TemperatureScale scale)
{
    return scale == TemperatureScale::ipts68 ? "IPTS-68" : "ITS-90";
}

// Settles pressure, then temperature and its scale, then conductivity or else salinity; the first
// one missing ends the search with an exception. On return pressure and temperature are valid
// indices, and exactly one of conductivity and salinity is.
ColumnChoice chooseColumns(const Layout &layout, const ColumnOptions &options,
                           std::string_view inputName)
{
    ColumnChoice choice;
    const std::string name(inputName);
    if (options.conductivity && options.salinity)
        throw UsageError("--conductivity and --salinity exclude each other");

    Request pressure;
    if (options.pressure) {
        pressure = findRequested(layout, *options.pressure, "--pressure", inputName);
        // "prDM:db" ends here, unless the file has a column with just that name.
        if (!pressure.qualifier.empty())
            throw UsageError("--pressure takes no unit: \"" + *options.pressure + "\"");
    } else {
        pressure.column = findByNames(layout, pressureNames, "pressure", choice.notes);
    }
    if (pressure.column < 0)
        throw DataError(
            name + ": no pressure column (prDM, PRES, CTDPRS, ...): name it with --pressure");
    choice.pressure = pressure.column;

    Request temperature;
    if (options.temperature) {
        temperature = findRequested(layout, *options.temperature, "--temperature", inputName);
        // An option without a qualifier, such as "TEMP", chooses only the column; the scale is
        // then looked up in the file as if there were no option.
        if (!temperature.qualifier.empty()) {
            const auto scale = scaleFromText(temperature.qualifier);
            if (!scale)
                throw UsageError("unknown temperature scale \"" + temperature.qualifier
                                 + "\": its90 or ipts68");
            choice.scale = *scale;
            choice.scaleNamed = true;
        }
    } else {
        temperature.column = findByNames(layout, temperatureNames, "temperature", choice.notes);
    }
    if (temperature.column < 0)
        throw DataError(
            name
            + ": no temperature column (t090C, TEMP, CTDTMP, ...): name it with --temperature");
    choice.temperature = temperature.column;
    if (!choice.scaleNamed) {
        const Column &column = layout.columns[static_cast<std::size_t>(choice.temperature)];
        std::optional<TemperatureScale> scale;
        // The column's name is asked before its unit and description. The prefix "tv29" covers
        // both tv290C and tv291C.
        if (startsWithIgnoringCase(column.name, "t068")
            || startsWithIgnoringCase(column.name, "t168"))
            scale = TemperatureScale::ipts68;
        else if (startsWithIgnoringCase(column.name, "t090")
                 || startsWithIgnoringCase(column.name, "t190")
                 || startsWithIgnoringCase(column.name, "tv29"))
            scale = TemperatureScale::its90;
        if (!scale)
            scale = scaleFromText(column.unit);
        if (!scale)
            scale = scaleFromText(column.description);
        // Set before the default is filled in, so that describeChoice can still tell a scale that
        // was found from one that was assumed.
        choice.scaleNamed = scale.has_value();
        choice.scale = scale.value_or(TemperatureScale::its90);
        if (!choice.scaleNamed)
            choice.notes.push_back("the file names no temperature scale for " + column.name
                                   + ": taken as ITS-90");
    }

    Request conductivity;
    if (options.conductivity) {
        conductivity = findRequested(layout, *options.conductivity, "--conductivity", inputName);
        if (!conductivity.qualifier.empty()) {
            choice.unit = unitFromText(conductivity.qualifier);
            if (!choice.unit)
                throw UsageError("unknown conductivity unit \"" + conductivity.qualifier
                                 + "\": S/m, mS/cm or uS/cm");
        }
    } else if (!options.salinity) {
        conductivity.column = findByNames(layout, conductivityNames, "conductivity", choice.notes);
    }
    // A conductivity column wins over salinity. With --salinity no conductivity was searched for,
    // so the index is still -1 and the code goes on below.
    if (conductivity.column >= 0) {
        choice.conductivity = conductivity.column;
        // A unit given with the option is kept. Otherwise name, unit text and description are
        // asked in turn, and the unit stays empty when none of them tells.
        if (!choice.unit) {
            const Column &column = layout.columns[static_cast<std::size_t>(choice.conductivity)];
            choice.unit = unitFromText(column.name);
            if (!choice.unit)
                choice.unit = unitFromText(column.unit);
            if (!choice.unit)
                choice.unit = unitFromText(column.description);
        }
        return choice;
    }

    if (options.salinity) {
        const Request salinity = findRequested(layout, *options.salinity, "--salinity", inputName);
        if (!salinity.qualifier.empty())
            throw UsageError("--salinity takes no unit: \"" + *options.salinity + "\"");
        choice.salinity = salinity.column;
    } else {
        choice.salinity = findByNames(layout, salinityNames, "salinity", choice.notes);
    }
    if (choice.salinity < 0)
        throw DataError(name
                        + ": no conductivity column (c0S/m, COND, CTDCOND, ...) and no "
                          "salinity column (sal00, CTDSAL, PSAL, ...): name one with "
                          "--conductivity or --salinity");
    return choice;
}

// Needs a choice that chooseColumns has returned: the indices are used without a check, and a
// negative conductivity is taken to mean that salinity is set.
std::string describeChoice(const Layout &layout, const ColumnChoice &choice)
{
    const auto column = [&](int index) -> const Column & {
        return layout.columns[static_cast<std::size_t>(index)];
    };
    const auto nameAndUnit = [&](int index) {
        std::string text = column(index).name;
        if (!column(index).unit.empty())
            text += " [" + column(index).unit + "]";
        return text;
    };
    std::string text = "pressure \u2190 " + nameAndUnit(choice.pressure);
    text += "; temperature \u2190 " + column(choice.temperature).name + ", "
        + scaleName(choice.scale);
    if (!choice.scaleNamed)
        text += " (not named)";
    if (choice.scale == TemperatureScale::its90)
        text += ", converted to IPTS-68";
    if (choice.conductivity >= 0) {
        text += "; conductivity \u2190 " + column(choice.conductivity).name;
        // The unit is mentioned only when it is known and a conversion follows, as in "c0mS/cm,
        // mS/cm, converted to S/m". With the unit still empty, just the column's name appears.
        if (choice.unit && *choice.unit != ConductivityUnit::siemensPerMetre)
            text += std::string(", ") + unitName(*choice.unit) + ", converted to S/m";
    } else {
        text += "; salinity \u2190 " + column(choice.salinity).name + " (no conductivity)";
    }
    return text;
}

} // namespace halorin::derive
