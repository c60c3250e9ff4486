// SPDX-License-Identifier: MIT
// Rows processed a block at a time: what each output gets, bad values, malformed rows.
#include "derive/rows.h"
#include "equations/float_flags.h"
#include "equations/seawater_equations.h"
#include "numbers/decimal_conversion.h"
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace halorin::derive {
namespace {

namespace sw = seawater;

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> fieldsOf(const std::string &line)
{
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

// A CSV input "P,T,X,note" processed into CSV with the given properties.
struct Fixture
{
    Layout layout;
    Job job;
    Block block;
    RowScratch scratch;

    Fixture(std::vector<Property> written, bool salinityInput = false,
            TemperatureScale scale = TemperatureScale::ipts68)
    {
        layout.kind = FileKind::delimited;
        layout.delimiter = ',';
        for (const char *name : {"P", "T", salinityInput ? "S" : "C", "note"})
            layout.columns.push_back(Column {name, "", "", std::nullopt});
        layout.badFlag = -9.990e-29;
        job.layout = &layout;
        job.choice.pressure = 0;
        job.choice.temperature = 1;
        job.choice.conductivity = salinityInput ? -1 : 2;
        job.choice.salinity = salinityInput ? 2 : -1;
        job.settings.salinityInput = salinityInput;
        job.settings.scale = scale;
        job.settings.latitude = latitudeOf(30.0);
        job.written = std::move(written);
        for (const Property property : job.written)
            job.settings.wanted[static_cast<std::size_t>(property)] = true;
        job.badFlagText = "-9.990e-29";
    }

    void run(std::initializer_list<const char *> rows)
    {
        block.clear();
        long line = 2;
        for (const char *row : rows)
            block.append(row, line++);
        processBlock(job, block, scratch);
    }

    std::vector<std::string> outputRow(std::size_t i) const
    {
        return fieldsOf(linesOf(block.out).at(i));
    }
};

// The texts the calculator window shows for the same inputs (tests/gui/calculator_test.cpp,
// the worked example: salinity 35 at 40 degC IPTS-68 and 10000 dbar).
TEST(Rows, CalculatorTextsForTheSameInputs)
{
    Fixture f({Property::conductivityRatio, Property::freezingPoint, Property::soundSpeed}, true);
    f.run({"10000,40,35,x"});
    EXPECT_EQ(f.outputRow(0),
              (std::vector<std::string> {"10000", "40", "35", "x", "1.679819", "-9.452301",
                                         "1727.831764"}));
}

// From conductivity the calculator's handler calls ratioFromConductivity and sal78; the same
// calls give the same texts. Salinity then goes on as the full double, where the calculator
// takes the six decimals its field shows.
TEST(Rows, SameCoreCallsAsTheCalculatorFromConductivity)
{
    Fixture f({Property::conductivityRatio, Property::salinity, Property::soundSpeed});
    // 0.9001 times the standard conductivity: the calculator's ratio 0.9001 at 20 degC and
    // 100 dbar shows salinity 27.489516.
    f.run({"100,20,3.86268914,"});
    const double r = sw::ratioFromConductivity(3.86268914);
    const double s = sw::sal78(r, 20, 100, 0);
    EXPECT_EQ(formatValue(s, '.'), "27.489516");
    EXPECT_EQ(
        f.outputRow(0),
        (std::vector<std::string> {"100", "20", "3.86268914", "", formatValue(r, '.'), "27.489516",
                                   formatValue(sw::soundSpeed(s, 20, 100), '.')}));
}

TEST(Rows, TemperatureConvertedToIpts68AndPotentialTemperatureBack)
{
    Fixture f({Property::salinity, Property::potentialTemperature}, false, TemperatureScale::its90);
    f.job.digits = Digits::full;
    f.run({"4000,2.5,3.3,"});
    const double t68 = sw::t68FromT90(2.5);
    const double s = sw::sal78(sw::ratioFromConductivity(3.3), t68, 4000, 0);
    const double theta90 = sw::t90FromT68(sw::potentialTemperature(s, t68, 4000, 0));
    char sText[40];
    char thetaText[40];
    const auto row = f.outputRow(0);
    EXPECT_EQ(row[4], std::string(sText, decimal::shortest(sText, sText + 40, s)));
    EXPECT_EQ(row[5],
              std::string(thetaText, decimal::shortest(thetaText, thetaText + 40, theta90)));
}

// Each output is the double its core call gives, to the bit, however the calls are shared: the
// density from the anomaly of the same evaluation as the specific volume anomaly, and the
// potential temperature at 0 dbar with sigma-theta's. Fresh and brackish water near 4 degC give
// density anomalies on both sides of 0.25; below it, 1000 plus the anomaly in double would
// differ from the core's sum in the extended format for the first five rows.
TEST(Rows, SharedEvaluationsGiveEachCoreCallsBits)
{
    const std::vector<Property> written = {Property::sigmaT,
                                           Property::sigmaTheta,
                                           Property::density,
                                           Property::specificVolumeAnomaly,
                                           Property::potentialTemperature,
                                           Property::lapseRate,
                                           Property::depth};
    std::vector<std::string> rows = {
        // P, T, S: the density in double rounding would be one unit in the last place off.
        "32.6,4.09,0.0726,", "9.5,3.47,0.2078,", "2.7,4.39,0.0534,", "32.6,3.96,0.0214,",
        "32.6,4.69,0.1410,", // anomaly 0.24498
    };
    for (const char *s : {"0", "0.15", "0.3", "0.6", "35", "41"}) {
        for (const char *t : {"-1.5", "3.98", "4", "10", "30"}) {
            for (const char *p : {"0", "0.5", "3", "100", "6000"})
                rows.push_back(std::string(p) + "," + t + "," + s + ",");
        }
    }
    const auto number = [](const std::string &text) {
        double value = 0;
        EXPECT_EQ(decimal::read(text.data(), text.data() + text.size(), value),
                  decimal::ReadStatus::ok)
            << text;
        return value;
    };
    for (const double referencePressure : {0.0, 1000.0}) {
        Fixture f(written, true);
        f.job.digits = Digits::full;
        f.job.settings.referencePressure = referencePressure;
        f.block.clear();
        for (const auto &row : rows)
            f.block.append(row, 2);
        processBlock(f.job, f.block, f.scratch);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto in = fieldsOf(rows[i]);
            const double p = number(in[0]);
            const double t = number(in[1]);
            const double s = number(in[2]);
            const double theta0 = sw::potentialTemperature(s, t, p, 0);
            const double expected[] = {
                sw::stateAnomalies(s, t, 0).densityAnomaly,
                sw::stateAnomalies(s, theta0, 0).densityAnomaly,
                sw::inSituDensity(s, t, p),
                sw::stateAnomalies(s, t, p).specificVolumeAnomaly,
                sw::potentialTemperature(s, t, p, referencePressure),
                sw::adiabaticLapseRatePer1000Decibar(s, t, p),
                sw::depthFromPressure(p, 30, 0),
            };
            const auto out = f.outputRow(i);
            ASSERT_EQ(out.size(), 4 + written.size()) << rows[i];
            for (std::size_t j = 0; j < written.size(); ++j) {
                const double value = number(out[4 + j]);
                EXPECT_EQ(std::signbit(value), std::signbit(expected[j]))
                    << rows[i] << " " << info(written[j]).name;
                EXPECT_EQ(value, expected[j]) << rows[i] << " " << info(written[j]).name;
            }
        }
    }
}

// More derived fields than a row's buffer holds at once (the program never asks for a property
// twice; a job may): every field still written, in order.
TEST(Rows, EveryDerivedFieldWrittenHoweverMany)
{
    std::vector<Property> written;
    for (int round = 0; round < 3; ++round) {
        for (const auto &entry : propertyInfos())
            written.push_back(entry.property);
    }
    Fixture f(written);
    f.job.digits = Digits::full;
    f.run({"100,20,3.86268914,"});
    const auto row = f.outputRow(0);
    ASSERT_EQ(row.size(), 4 + written.size());
    for (std::size_t j = propertyCount; j < written.size(); ++j)
        EXPECT_EQ(row[4 + j], row[4 + j - propertyCount]) << info(written[j]).name;
    char text[40];
    const double s = sw::sal78(sw::ratioFromConductivity(3.86268914), 20, 100, 0);
    EXPECT_EQ(row[4 + 1], std::string(text, decimal::shortest(text, text + sizeof text, s)));
}

TEST(Rows, ConductivityUnitsScaledByTheCore)
{
    Fixture f({Property::conductivityRatio});
    f.job.settings.unit = sw::ConductivityUnit::milliSiemensPerCentimetre;
    f.run({"0,15,42.914,"});
    EXPECT_EQ(f.outputRow(0)[4], "1.000000");
}

// A bad value leaves empty exactly the outputs that depend on it; the rest of the row stays.
TEST(Rows, BadValuesEmptyTheirDependentsOnly)
{
    Fixture f({Property::depth, Property::salinity, Property::sigmaT, Property::freezingPoint});
    f.run({"100,20,-9.990e-29,a", "-9.990e-29,20,5.0,b", "100,nan,5.0,c", "100,20,,d"});
    const auto bad = f.outputRow(0);
    EXPECT_NE(bad[4], "");
    EXPECT_EQ(bad[5], "");
    EXPECT_EQ(bad[6], "");
    EXPECT_EQ(bad[7], "");
    const auto noPressure = f.outputRow(1);
    EXPECT_EQ(noPressure[4], "");
    EXPECT_EQ(noPressure[5], "");
    const auto noTemperature = f.outputRow(2);
    EXPECT_NE(noTemperature[4], "");
    EXPECT_EQ(noTemperature[5], "");
    EXPECT_EQ(f.block.stats.rows, 4);
    EXPECT_EQ(f.block.stats.badInputs, (std::array<long, 3> {1, 1, 2}));
    EXPECT_EQ(f.block.stats.missing[static_cast<std::size_t>(Property::salinity)], 4);
    EXPECT_EQ(f.block.stats.missing[static_cast<std::size_t>(Property::depth)], 1);
}

// Salinity input: sigma-t needs no pressure, freezing point no temperature.
TEST(Rows, SalinityInputDependencies)
{
    Fixture f({Property::conductivityRatio, Property::sigmaT, Property::freezingPoint}, true);
    f.run({",20,35,", "100,,35,"});
    EXPECT_EQ(f.outputRow(0)[4], "");
    EXPECT_EQ(f.outputRow(0)[5], formatValue(sw::stateAnomalies(35, 20, 0).densityAnomaly, '.'));
    EXPECT_EQ(f.outputRow(0)[6], "");
    EXPECT_EQ(f.outputRow(1)[5], "");
    EXPECT_EQ(f.outputRow(1)[6], formatValue(sw::freezingPoint(35, 100), '.'));
}

TEST(Rows, BadFlagInCnvOutput)
{
    Fixture f({Property::salinity, Property::soundSpeed});
    f.layout.delimiter = 0;
    f.job.format = OutputFormat::cnv;
    f.run({"  100.000  20.0000 -9.990e-29  1", "  100.000  20.0000   5.000000  1"});
    const auto lines = linesOf(f.block.out);
    EXPECT_EQ(lines[0], "  100.000  20.0000 -9.990e-29  1 -9.990e-29 -9.990e-29");
    EXPECT_EQ(lines[1].substr(0, 33), "  100.000  20.0000   5.000000  1 ");
    // Each new field 11 wide, and wider with a blank before it when its text needs more.
    EXPECT_EQ(lines[1].size(), 32u + 11u + 12u);
}

// Values outside a formula's range are computed as given and counted.
TEST(Rows, OutsideRangeComputedAndCounted)
{
    Fixture f({Property::salinity, Property::freezingPoint});
    f.run({"1000,20,5,", "10,20,5,"});
    const auto row = f.outputRow(0);
    EXPECT_NE(row[5], "");
    EXPECT_EQ(f.block.stats.outsideRange[static_cast<std::size_t>(Property::freezingPoint)], 1);
    EXPECT_EQ(f.block.stats.outsideRange[static_cast<std::size_t>(Property::salinity)], 0);
}

// A floating-point error gives a missing output for that row only and is counted.
TEST(Rows, FloatingPointErrorIsCountedNotFatal)
{
    Fixture f({Property::depth, Property::conductivityRatio});
    f.run({"1e300,20,5,", "100,20,5,"});
    EXPECT_EQ(f.block.stats.rows, 2);
    EXPECT_EQ(f.outputRow(0)[4], "");
    EXPECT_EQ(f.outputRow(0)[5], "1.165121");
    EXPECT_NE(f.outputRow(1)[4], "");
    EXPECT_EQ(f.block.stats.floatErrors[static_cast<std::size_t>(Property::depth)], 1);
}

// The flags are not cleared before each row: one left set by something else changes no output
// and no count, and one a row raises is still found after it.
TEST(Rows, FlagSetBeforeARowChangesNothing)
{
    const std::vector<Property> written
        = {Property::depth, Property::density, Property::soundSpeed, Property::salinity};
    const auto rows = {"100,20,5,", "1e300,20,5,", "200,20,5,"};
    Fixture clean(written);
    float_flags::clear();
    clean.run(rows);
    ASSERT_EQ(clean.block.stats.floatErrors[static_cast<std::size_t>(Property::depth)], 1);
    ASSERT_EQ(clean.outputRow(1)[4], "");
    for (const std::size_t row : {0u, 2u}) {
        for (std::size_t j = 4; j < 4 + written.size(); ++j)
            ASSERT_NE(clean.outputRow(row)[j], "") << "row " << row << " field " << j;
    }
    for (const int flag :
         {float_flags::overflow, float_flags::divisionByZero, float_flags::invalid}) {
        Fixture f(written);
        float_flags::raise(flag);
        f.run(rows);
        EXPECT_EQ(f.block.out, clean.block.out) << flag;
        EXPECT_EQ(f.block.stats.floatErrors, clean.block.stats.floatErrors) << flag;
        EXPECT_EQ(f.block.stats.missing, clean.block.stats.missing) << flag;
    }
}

TEST(Rows, MalformedRowStopsTheBlock)
{
    struct Case
    {
        const char *row;
        const char *what;
    };
    const Case cases[] = {
        {"1,2,3", "expected 4 fields, found 3"},
        {"1,2,3,4,5", "expected 4 fields, found 5"},
        {"1,abc,3,", "temperature \"abc\" is not a number"},
        {"1,2,3.0.0,", "conductivity \"3.0.0\" is not a number"},
    };
    for (const Case &c : cases) {
        Fixture f({Property::salinity});
        f.run({"1,20,5,", c.row, "1,20,5,"});
        ASSERT_TRUE(f.block.failure.has_value()) << c.row;
        EXPECT_EQ(f.block.failure->line, 3);
        EXPECT_EQ(f.block.failure->what, c.what);
        EXPECT_EQ(linesOf(f.block.out).size(), 1u);
    }
}

TEST(Rows, GluedCnvFieldsAreReportedNotGuessed)
{
    Fixture f({Property::salinity});
    f.layout.delimiter = 0;
    f.run({"  -1234.5678-9.990e-29   5.000000 1"});
    ASSERT_TRUE(f.block.failure.has_value());
    EXPECT_EQ(f.block.failure->what,
              "expected 4 fields, found 3 (two values written without a blank between them?)");
}

TEST(Rows, SkipBadCountsAndGoesOn)
{
    Fixture f({Property::salinity});
    f.job.skipBad = true;
    f.run({"1,20,5,", "1,2,3", "1,x,5,", "1,20,5,"});
    EXPECT_FALSE(f.block.failure.has_value());
    EXPECT_EQ(f.block.stats.rows, 2);
    EXPECT_EQ(f.block.stats.skipped, 2);
    ASSERT_EQ(f.block.stats.skippedFirst.size(), 2u);
    EXPECT_EQ(f.block.stats.skippedFirst[1].line, 4);
    EXPECT_EQ(linesOf(f.block.out).size(), 2u);
}

TEST(Rows, InputFieldsRequotedInCsv)
{
    Fixture f({Property::salinity});
    f.run({"1,20,5,\"a, b\""});
    EXPECT_EQ(linesOf(f.block.out)[0].substr(0, 14), "1,20,5,\"a, b\",");
}

TEST(Headers, CsvNamesEachColumnWithItsUnit)
{
    Fixture f({Property::salinity, Property::sigmaTheta, Property::potentialTemperature,
               Property::conductivityRatio},
              false, TemperatureScale::its90);
    f.layout.columns[0].unit = "dbar";
    EXPECT_EQ(csvHeader(f.job),
              "P [dbar],T,C,note,salinity [PSU],sigma-theta [kg/m^3],"
              "\"potential-temperature [ITS-90, deg C]\",conductivity-ratio\n");
}

TEST(Headers, CnvHeaderExtended)
{
    Fixture f({Property::salinity, Property::density});
    f.layout.kind = FileKind::cnv;
    f.layout.delimiter = 0;
    f.layout.badFlag.reset();
    f.layout.headerLines = {"* Sea-Bird",
                            "# nquan = 4",
                            "# nvalues = 1000",
                            "# name 0 = P: Pressure [db]",
                            "# name 1 = T: Temperature [IPTS-68, deg C]",
                            "# name 2 = C: Conductivity [S/m]",
                            "# name 3 = note: note",
                            "# span 0 = 1, 2",
                            "*END*"};
    std::array<std::optional<Span>, propertyCount> spans {};
    spans[static_cast<std::size_t>(Property::salinity)] = Span {34.5, 35.25};
    const long rows = 998; // two skipped
    const auto placeholder = cnvHeader(f.job, nullptr, nullptr);
    const auto header = cnvHeader(f.job, &spans, &rows);
    EXPECT_EQ(placeholder.size(), header.size());
    auto lines = linesOf(header);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[1], "# nquan = 6");
    EXPECT_EQ(lines[2].substr(0, 16), "# nvalues = 998 ");
    EXPECT_EQ(lines[2].find_first_not_of(' ', 16), std::string::npos);
    lines.erase(lines.begin() + 2);
    EXPECT_EQ(lines[6], "# name 4 = salinity: Salinity, Practical, PSS-78 [PSU]");
    EXPECT_EQ(lines[7], "# name 5 = density: Density, In Situ [kg/m^3]");
    // As the usual writers have them, padded with blanks to the placeholder's length.
    EXPECT_EQ(lines[9].substr(0, 33), "# span 4 =  34.500000,  35.250000");
    EXPECT_EQ(lines[10].substr(0, 33), "# span 5 = -9.990e-29, -9.990e-29");
    EXPECT_EQ(lines[9].find_first_not_of(' ', 33), std::string::npos);
    EXPECT_EQ(lines[11], "# bad_flag = -9.990e-29");
    EXPECT_EQ(lines[12], "*END*");
}

TEST(ShortestText, ReadsBackToTheSameDouble)
{
    const double values[]
        = {0.1,  -1234.5678, 1e22,      5e-324, 1.7976931348623157e308, 2.2250738585072014e-308,
           35.0, -0.0,       1.0 / 3.0, 1e-7};
    for (const double value : values) {
        char text[40];
        char *const end = decimal::shortest(text, text + sizeof text, value);
        double back = 1;
        ASSERT_EQ(decimal::read(text, end, back), decimal::ReadStatus::ok) << value;
        EXPECT_EQ(std::signbit(back), std::signbit(value));
        EXPECT_EQ(back, value) << std::string(text, end);
    }
    char text[40];
    EXPECT_EQ(std::string(text, decimal::shortest(text, text + 40, 0.1)), "0.1");
    EXPECT_EQ(std::string(text, decimal::shortest(text, text + 40, 35.0)), "35");
    EXPECT_EQ(std::string(text, decimal::shortest(text, text + 40, 1.0 / 3.0)),
              "0.3333333333333333");
}

} // namespace
} // namespace halorin::derive
