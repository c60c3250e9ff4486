// SPDX-License-Identifier: MIT
// Which columns are taken, on which scale and in which unit.
#include "derive/columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halorin::derive {
namespace {

using seawater::ConductivityUnit;

// A layout of columns given as "name" or "name [unit]".
Layout layoutOf(std::initializer_list<const char *> columns)
{
    // Only the columns are filled in. The other members keep their defaults, so a choice made from
    // this layout rests on the names, units and options alone.
    Layout layout;
    for (const char *text : columns) {
        Column column;
        // splitUnit fills both members through its arguments. "prDM [db]" becomes the name prDM
        // and the unit db. The cases below therefore depend on splitUnit as well as on the
        // choosing code.
        splitUnit(text, column.name, column.unit);
        layout.columns.push_back(column);
    }
    return layout;
}

// A unit is found at the end of a Sea-Bird name (c0mS/cm) as well as standing alone, and in any
// case, so "MS/CM" is still milli. Text that names no unit gives nullopt and not a default, which
// leaves the caller free to judge the unit from the values.
TEST(ConductivityUnit, FromText)
{
    struct Case
    {
        const char *text;
        std::optional<ConductivityUnit> unit;
    };
    const Case cases[] = {
        {"c0S/m", ConductivityUnit::siemensPerMetre},
        {"S/m", ConductivityUnit::siemensPerMetre},
        {"c0mS/cm", ConductivityUnit::milliSiemensPerCentimetre},
        {"MS/CM", ConductivityUnit::milliSiemensPerCentimetre},
        {"c0uS/cm", ConductivityUnit::microSiemensPerCentimetre},
        {"\xc2\xb5S/cm", ConductivityUnit::microSiemensPerCentimetre}, // UTF-8 micro sign
        {"\xb5S/cm", ConductivityUnit::microSiemensPerCentimetre}, // Latin-1
        {"\xce\xbcS/cm", ConductivityUnit::microSiemensPerCentimetre}, // Greek mu
        {"COND", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(unitFromText(c.text), c.unit) << c.text;
}

// The same water reads 5.3 in S/m, 53 in mS/cm and 53000 in uS/cm, so the largest value tells the
// unit only where these ranges stay apart. Between them, as at 8.5 or 500, and for a negative
// maximum, the answer must be nullopt: a wrong guess would scale each derived value by ten or
// more. A column of zeros counts as S/m.
TEST(ConductivityUnit, FromMagnitudeOnlyWhenUnambiguous)
{
    struct Case
    {
        double largest;
        std::optional<ConductivityUnit> unit;
    };
    const Case cases[] = {
        {0, ConductivityUnit::siemensPerMetre},
        {5.3, ConductivityUnit::siemensPerMetre},
        {7, ConductivityUnit::siemensPerMetre},
        {8.5, std::nullopt},
        {10, ConductivityUnit::milliSiemensPerCentimetre},
        {53, ConductivityUnit::milliSiemensPerCentimetre},
        {70, ConductivityUnit::milliSiemensPerCentimetre},
        {500, std::nullopt}, // fresh water in uS/cm, or nonsense
        {1000, std::nullopt},
        {53000, ConductivityUnit::microSiemensPerCentimetre},
        {-1, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(unitFromMagnitude(c.largest), c.unit) << c.largest;
}

// The hyphen and the case do not matter, and text after the scale is ignored. "degC" names a unit
// but no scale and must give nullopt, since the choice reports separately whether a scale was
// named.
TEST(TemperatureScale, FromText)
{
    EXPECT_EQ(scaleFromText("ITS-90, deg C"), TemperatureScale::its90);
    EXPECT_EQ(scaleFromText("its90"), TemperatureScale::its90);
    EXPECT_EQ(scaleFromText("IPTS-68, deg C"), TemperatureScale::ipts68);
    EXPECT_EQ(scaleFromText("ipts68"), TemperatureScale::ipts68);
    EXPECT_EQ(scaleFromText("degC"), std::nullopt);
}

// An argument left empty stays an empty option, which leaves that column to the guess. Pressure
// has no default, so a test of a later option passes {} first, as in named({}, "t090C:kelvin").
ColumnOptions named(std::optional<std::string> pressure,
                    std::optional<std::string> temperature = {},
                    std::optional<std::string> conductivity = {},
                    std::optional<std::string> salinity = {})
{
    ColumnOptions options;
    options.pressure = std::move(pressure);
    options.temperature = std::move(temperature);
    options.conductivity = std::move(conductivity);
    options.salinity = std::move(salinity);
    return options;
}

// One layout with its options and the choice expected from them. Column numbers are indexes from
// 0, and -1 means that no such column is taken. The scale is expected even when nothing names it:
// then it is ITS-90 with scaleNamed false. An empty unit means it was not named and has to come
// from the values, or that salinity is used and there is no conductivity to convert.
struct ChoiceCase
{
    const char *title;
    Layout layout;
    ColumnOptions options;
    int pressure, temperature, conductivity, salinity;
    TemperatureScale scale;
    bool scaleNamed;
    std::optional<ConductivityUnit> unit;
};

TEST(ChooseColumns, ByNamesUnitsAndOptions)
{
    // Conductivity wins over salinity unless --salinity is given, so no case expects both. An
    // option may end in a colon and a scale or unit: "T2:ipts68" takes column T2 on IPTS-68. The
    // ending is cut off only when it is one, so "t:1:its90" names the column t:1, while "c:1" is a
    // whole name and leaves the unit open.
    const ChoiceCase cases[] = {
        {"Sea-Bird names",
         layoutOf({"scan", "prDM [db]", "t090C [ITS-90, deg C]", "c0S/m [S/m]", "sal00"}),
         {},
         1,
         2,
         3,
         -1,
         TemperatureScale::its90,
         true,
         ConductivityUnit::siemensPerMetre},
        {"IPTS-68 from the name",
         layoutOf({"prSM", "t068C", "c0mS/cm"}),
         {},
         0,
         1,
         2,
         -1,
         TemperatureScale::ipts68,
         true,
         ConductivityUnit::milliSiemensPerCentimetre},
        {"primary sensors before secondary ones, wherever they stand",
         layoutOf({"prDM", "t190C", "c1S/m", "t090C", "c0S/m"}),
         {},
         0,
         3,
         4,
         -1,
         TemperatureScale::its90,
         true,
         ConductivityUnit::siemensPerMetre},
        {"secondary sensors when they are all there is",
         layoutOf({"prDM", "t190C", "c1mS/cm"}),
         {},
         0,
         1,
         2,
         -1,
         TemperatureScale::its90,
         true,
         ConductivityUnit::milliSiemensPerCentimetre},
        {"names in any case; scale unnamed; unit left to the values",
         layoutOf({"pres", "Temp", "cond"}),
         {},
         0,
         1,
         2,
         -1,
         TemperatureScale::its90,
         false,
         std::nullopt},
        {"scale and unit from the units",
         layoutOf({"PRES [dbar]", "TEMP [IPTS-68]", "COND [mS/cm]"}),
         {},
         0,
         1,
         2,
         -1,
         TemperatureScale::ipts68,
         true,
         ConductivityUnit::milliSiemensPerCentimetre},
        {"salinity only without conductivity",
         layoutOf({"CTDPRS [DBAR]", "CTDTMP [ITS-90]", "CTDSAL [PSS-78]"}),
         {},
         0,
         1,
         -1,
         2,
         TemperatureScale::its90,
         true,
         std::nullopt},
        {"options override every guess", layoutOf({"prDM", "t090C", "c0S/m", "P2", "T2", "C2"}),
         named("P2", "T2:ipts68", "C2:uS/cm"), 3, 4, 5, -1, TemperatureScale::ipts68, true,
         ConductivityUnit::microSiemensPerCentimetre},
        {"--salinity over a conductivity column", layoutOf({"prDM", "t090C", "c0S/m", "sal00"}),
         named({}, {}, {}, "sal00"), 0, 1, -1, 3, TemperatureScale::its90, true, std::nullopt},
        {"a name with a colon of its own", layoutOf({"p:1", "t:1", "c:1"}),
         named("p:1", "t:1:its90", "c:1"), 0, 1, 2, -1, TemperatureScale::its90, true,
         std::nullopt},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.title);
        // The last argument is the input's name as it appears in error messages. It plays no part
        // in the choice.
        const ColumnChoice choice = chooseColumns(c.layout, c.options, "in");
        EXPECT_EQ(choice.pressure, c.pressure);
        EXPECT_EQ(choice.temperature, c.temperature);
        EXPECT_EQ(choice.conductivity, c.conductivity);
        EXPECT_EQ(choice.salinity, c.salinity);
        EXPECT_EQ(choice.scale, c.scale);
        EXPECT_EQ(choice.scaleNamed, c.scaleNamed);
        EXPECT_EQ(choice.unit, c.unit);
    }
}

// A conversion is mentioned only where one takes place. ITS-90 is converted to IPTS-68 and mS/cm
// to S/m, while a column already on IPTS-68 or in S/m gets no such remark.
TEST(ChooseColumns, SaysWhatItChose)
{
    const Layout layout = layoutOf({"prDM [db]", "t090C [ITS-90, deg C]", "c0S/m [S/m]"});
    EXPECT_EQ(describeChoice(layout, chooseColumns(layout, {}, "in")),
              "pressure \u2190 prDM [db]; temperature \u2190 t090C, ITS-90, converted to IPTS-68; "
              "conductivity \u2190 c0S/m");
    const Layout other = layoutOf({"PRES", "TEMP [IPTS-68]", "COND [mS/cm]"});
    EXPECT_EQ(describeChoice(other, chooseColumns(other, {}, "in")),
              "pressure \u2190 PRES; temperature \u2190 TEMP, IPTS-68; conductivity \u2190 COND, "
              "mS/cm, converted to S/m");
}

TEST(ChooseColumns, NamesTheColumnUsedWhenANameRepeats)
{
    // The repeated name stands at indexes 1 and 3, which the note counts as columns 2 and 4. The
    // first of them is taken, so the index below is 1 while the note says column 2.
    const Layout layout = layoutOf({"prDM", "t090C", "c0S/m", "t090C"});
    const ColumnChoice choice = chooseColumns(layout, {}, "in");
    EXPECT_EQ(choice.temperature, 1);
    // Stops the test here if there is no note, because the next line reads the first one.
    ASSERT_EQ(choice.notes.size(), 1u);
    EXPECT_EQ(choice.notes[0], "t090C names columns 2 and 4 (counted from 1): column 2 is used");
}

TEST(ChooseColumns, Errors)
{
    // The type of the error tells whose fault it is. A wrong option is a UsageError: an unknown
    // column, an unknown scale or unit, or conductivity and salinity asked for together. An input
    // that lacks a needed column, with no option given, is a DataError.
    const Layout layout = layoutOf({"prDM", "t090C", "c0S/m"});
    EXPECT_THROW(chooseColumns(layout, named("nope"), "in"), UsageError);
    EXPECT_THROW(chooseColumns(layout, named({}, "t090C:kelvin"), "in"), UsageError);
    EXPECT_THROW(chooseColumns(layout, named({}, {}, "c0S/m:A"), "in"), UsageError);
    EXPECT_THROW(chooseColumns(layout, named({}, {}, "c0S/m", "c0S/m"), "in"), UsageError);
    EXPECT_THROW(chooseColumns(layoutOf({"t090C", "c0S/m"}), {}, "in"), DataError);
    EXPECT_THROW(chooseColumns(layoutOf({"prDM", "c0S/m"}), {}, "in"), DataError);
    EXPECT_THROW(chooseColumns(layoutOf({"prDM", "t090C", "oxygen"}), {}, "in"), DataError);
    // EXPECT_THROW checks only the type, so the text is compared in a handler. ADD_FAILURE catches
    // the case where nothing is thrown. The message lists the columns there are, so that the user
    // can correct the option.
    try {
        chooseColumns(layout, named("PRESSURE"), "cast.cnv");
        ADD_FAILURE();
    } catch (const UsageError &error) {
        EXPECT_STREQ(error.what(),
                     "cast.cnv: no column named \"PRESSURE\" for --pressure (the "
                     "columns: prDM, t090C, c0S/m)");
    }
}

} // namespace
} // namespace halorin::derive
