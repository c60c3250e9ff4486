// SPDX-License-Identifier: MIT
// The .cnv and delimited readers over small files, one quirk of real files each.
#include "derive/layout.h"
#include "derive/rows.h"
#include "numbers/latitude_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace halorin::derive {
namespace {

// Checks the reading of headers and rows, from whole fixture files down to single fields.
// readFixture takes a file through ByteSource, LineReader and readLayout, then splits the line
// that follows, so each fixture case checks both the layout found and that the reader stopped
// exactly before the first row. Read carries the two results to the tests. The later tests call
// the header, latitude, row and field functions directly with short texts, where an edge case is
// easier to see than in a file.
struct Read
{
    Layout layout;
    std::vector<std::string> firstRow; // split as the rows are
    long firstRowLine = 0;
};

// readLayout consumes the header and leaves the LineReader at the first row, so the order of the
// calls matters. The file's ending decides whether the header is read as .cnv. A missing fixture
// throws, so that it is not mistaken for a reading error.
Read readFixture(const std::string &file)
{
    const std::string path = std::string(HALORIN_DERIVE_FIXTURES) + "/" + file;
    std::FILE *stream = std::fopen(path.c_str(), "rb");
    if (!stream)
        throw std::runtime_error("no fixture " + path);
    ByteSource source(stream, true, file);
    LineReader lines(source);
    Read read {readLayout(lines, file.ends_with(".cnv")), {}, 0};
    std::string_view line;
    // A fixture without rows leaves firstRow empty and its line number 0.
    if (lines.next(line)) {
        RowScratch scratch;
        splitRow(line, read.layout.delimiter, scratch);
        // Copied into strings of its own, because scratch ends with this block.
        read.firstRow.assign(scratch.fields.begin(), scratch.fields.end());
        read.firstRowLine = lines.lineNumber();
    }
    return read;
}

// Keeps the order of the columns, so an index here matches the one in units().
std::vector<std::string> names(const Layout &layout)
{
    std::vector<std::string> result;
    for (const auto &column : layout.columns)
        result.push_back(column.name);
    return result;
}

std::vector<std::string> units(const Layout &layout)
{
    std::vector<std::string> result;
    for (const auto &column : layout.columns)
        result.push_back(column.unit);
    return result;
}

// What one fixture must give. A delimiter of 0 stands for fields separated by blanks. An empty
// latitude or badFlag means that the header supplies none. firstRowLine counts from 1 and includes
// the header lines, which shows that the line numbers in messages match the file.
struct FixtureCase
{
    const char *file;
    FileKind kind;
    char delimiter;
    std::vector<std::string> names;
    std::vector<std::string> units;
    std::optional<double> latitude;
    std::optional<double> badFlag;
    std::vector<std::string> firstRow;
    long firstRowLine;
};

// Latitudes in degrees and minutes are written out as the sum: 25 27.85 S is -(25 + 27.85 / 60),
// about -25.464167. The literal "sigma-\xe9" "00" is in two parts because a hex escape takes in
// all hex digits after it and would swallow the zeros.
const FixtureCase fixtureCases[] = {
    {"crlf.cnv",
     FileKind::cnv,
     0,
     {"prDM", "t090C", "c0S/m"},
     {"db", "ITS-90, deg C", "S/m"},
     -(25 + 27.85 / 60),
     -9.990e-29,
     {"1.000", "20.0000", "5.000000"},
     10},
    // Bytes of a single-byte code page stay as they are: the theta of sigma-theta, the micro sign.
    {"latin1_names.cnv",
     FileKind::cnv,
     0,
     {"prDM", "t068C", "c0uS/cm",
      "sigma-\xe9"
      "00"},
     {"db", "IPTS-68, deg C", "\xb5S/cm", "sigma-\xe9, Kg/m^3"},
     45.5,
     std::nullopt,
     {"1.000", "20.0000", "50000.000", "26.0000"},
     9},
    {"title_after_end.cnv",
     FileKind::cnv,
     0,
     {"prDM", "t090C", "c0mS/cm"},
     {"db", "ITS-90, deg C", "mS/cm"},
     -45.5,
     std::nullopt,
     {"1.000", "20.0000", "50.0000"},
     9},
    {"end_lookalikes.cnv",
     FileKind::cnv,
     0,
     {"prDM", "t090C", "c0S/m"},
     {"db", "ITS-90, deg C", "S/m"},
     std::nullopt,
     std::nullopt,
     {"1.000", "20.0000", "5.000000"},
     10},
    {"odd_tails.cnv",
     FileKind::cnv,
     0,
     {"prDM", "t090C", "c0S/m", "flag", "timeJ"},
     {"db", "ITS-90, deg C", "", "", ""},
     std::nullopt,
     std::nullopt,
     {"1.000", "20.0000", "5.000000", "0.000e+00", "123.45678"},
     9},
    {"units_in_names.csv",
     FileKind::delimited,
     ',',
     {"PRES", "TEMP", "COND"},
     {"dbar", "degC", "mS/cm"},
     std::nullopt,
     std::nullopt,
     {"1.0", "20.0", "50.0"},
     2},
    {"units_row.csv",
     FileKind::delimited,
     ';',
     {"PRES", "TEMP", "COND"},
     {"dbar", "ITS-90", "S/m"},
     std::nullopt,
     std::nullopt,
     {"1.0", "20.0", "5.0"},
     5},
    {"sections.tsv",
     FileKind::delimited,
     '\t',
     {"PRES", "TEMP", "COND"},
     {"", "", ""},
     -12.25,
     std::nullopt,
     {"1.0", "20.0", "5.0"},
     6},
    {"byte_order_mark.csv",
     FileKind::delimited,
     ',',
     {"PRES", "TEMP", "COND"},
     {"", "", ""},
     std::nullopt,
     std::nullopt,
     {"1.0", "20.0", "5.0"},
     2},
    {"key_colon_lines.csv",
     FileKind::delimited,
     ',',
     {"TIME", "PRES", "TEMP", "COND"},
     {"hh:mm", "", "", ""},
     45.5,
     std::nullopt,
     {"12:00", "1.0", "20.0", "5.0"},
     4},
    {"exchange.csv",
     FileKind::exchange,
     ',',
     {"CTDPRS", "CTDPRS_FLAG_W", "CTDTMP", "CTDTMP_FLAG_W", "CTDSAL", "CTDSAL_FLAG_W"},
     {"DBAR", "", "ITS-90", "", "PSS-78", ""},
     10.5,
     -999.0,
     {"1.0", "2", "20.0000", "2", "35.0000", "2"},
     8},
};

// Holds no state. It only ties the fixture cases to TEST_P, so that each file is a test with a
// name of its own.
class FixtureTest : public testing::TestWithParam<FixtureCase>
{
};

TEST_P(FixtureTest, ReadsColumnsMetadataAndFirstRow)
{
    const FixtureCase &expected = GetParam();
    const Read read = readFixture(expected.file);
    EXPECT_EQ(read.layout.kind, expected.kind);
    EXPECT_EQ(read.layout.delimiter, expected.delimiter);
    EXPECT_EQ(names(read.layout), expected.names);
    EXPECT_EQ(units(read.layout), expected.units);
    // Must stop the test on a mismatch, since the value is read through the optional below. The
    // latitude is calculated and so compared with a small tolerance; the bad flag is a number as
    // written and must match exactly.
    ASSERT_EQ(read.layout.latitude.has_value(), expected.latitude.has_value());
    if (expected.latitude) {
        EXPECT_DOUBLE_EQ(*read.layout.latitude, *expected.latitude);
    }
    EXPECT_EQ(read.layout.badFlag, expected.badFlag);
    EXPECT_EQ(read.firstRow, expected.firstRow);
    EXPECT_EQ(read.firstRowLine, expected.firstRowLine);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, testing::ValuesIn(fixtureCases),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so crlf.cnv becomes crlf_cnv. Two files whose names differ
                             // only in other characters would clash.
                             std::string name = info.param.file;
                             for (char &c : name) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold, hence the cast.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

TEST(CnvHeader, KeepsEveryHeaderLineByteForByte)
{
    const Read read = readFixture("latin1_names.cnv");
    ASSERT_EQ(read.layout.headerLines.size(), 8u);
    EXPECT_EQ(read.layout.headerLines[6],
              "# name 3 = sigma-\xe9"
              "00: Density [sigma-\xe9, Kg/m^3]");
    EXPECT_EQ(read.layout.headerLines[7], "*END*");
    // The title line after *END* belongs to the header, not to the rows.
    EXPECT_EQ(readFixture("title_after_end.cnv").layout.headerLines.back(),
              "       prDM      t090C    c0mS/cm");
}

// A span is attached to the column whose number it carries. A column without a usable span stays
// empty and does not read as 0 to 0, which a range check would take for a real span.
TEST(CnvHeader, SpansBelongToTheirColumns)
{
    const Read read = readFixture("swapped_columns.cnv");
    ASSERT_TRUE(read.layout.columns[1].span.has_value());
    EXPECT_EQ(read.layout.columns[1].span->min, 4.9);
    EXPECT_EQ(read.layout.columns[1].span->max, 5.0);
    EXPECT_FALSE(readFixture("odd_tails.cnv").layout.columns[0].span.has_value());
}

// Headers that cannot be read are errors naming the file and line.
TEST(CnvHeader, Errors)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    // A line number is given where reading stopped at a certain line: 3 is the first row, reached
    // without *END*, and 2 is the *END* line itself. A gap in the numbering, here a column 1
    // without a column 0, is a fault of the whole header and names only the file.
    const Case cases[] = {
        {"* Sea-Bird\n# name 0 = prDM: Pressure [db]\n  1.0\n",
         "t.cnv:3: the header has no *END* line"},
        {"* Sea-Bird\n*END*\n  1.0\n", "t.cnv:2: the header names no columns (# name lines)"},
        {"* Sea-Bird\n# name 1 = prDM: Pressure [db]\n*END*\n",
         "t.cnv: the header names no column 0"},
        {"", "t.cnv: the input is empty"},
    };
    for (const Case &c : cases) {
        // The text was written through the same stream, so it has to be rewound before reading
        // starts at its first byte.
        std::FILE *stream = std::tmpfile();
        std::fputs(c.text, stream);
        std::rewind(stream);
        ByteSource source(stream, true, "t.cnv");
        LineReader lines(source);
        try {
            readLayout(lines, true);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataError &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(Latitude, Texts)
{
    struct Case
    {
        const char *text;
        std::optional<double> degrees;
    };
    // Minutes are added to the size of the degrees before the sign is applied: "-25 27.85" is
    // -25.464167, not -24.535833. "45 30.0 N" is 45 + 30 / 60 = 45.5. A sign and a hemisphere
    // letter together are refused, as is anything beyond 90 degrees.
    const Case cases[] = {
        {"25 27.85 S", -(25 + 27.85 / 60)},
        {"45 30.0 N", 45.5},
        {"-45.5", -45.5},
        {"45.5N", 45.5},
        {"  12.25 ", 12.25},
        {"-25 27.85", -(25 + 27.85 / 60)},
        {"45 60.0 N", std::nullopt}, // minutes below 60
        {"45.5 30 N", std::nullopt}, // minutes only after whole degrees
        {"-45.5 S", std::nullopt}, // two signs
        {"91", std::nullopt},
        {"north", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto latitude = readLatitude(c.text);
        ASSERT_EQ(latitude.has_value(), c.degrees.has_value()) << c.text;
        if (c.degrees) {
            EXPECT_DOUBLE_EQ(*latitude, *c.degrees) << c.text;
        }
    }
}

TEST(SplitRow, Delimiters)
{
    struct Case
    {
        const char *row;
        char delimiter;
        std::vector<std::string> fields;
    };
    // With delimiter 0 a run of blanks and tabs is one separator and gives no empty fields. With a
    // real delimiter empty fields count, also after the last one: " 1.0 , 2.0 ," has three. Quotes
    // protect a delimiter, and a doubled quote stands for one. Two numbers written without a blank
    // between them stay one field, so the number of fields shows the damage.
    const Case cases[] = {
        {"  123.456  -9.990e-29\t 7", 0, {"123.456", "-9.990e-29", "7"}},
        {"-1234.5678-9.990e-29  5.0", 0, {"-1234.5678-9.990e-29", "5.0"}},
        {"1.0,,3.0", ',', {"1.0", "", "3.0"}},
        {" 1.0 , 2.0 ,", ',', {"1.0", "2.0", ""}},
        {"\"a,b\",\"say \"\"hi\"\"\",3", ',', {"a,b", "say \"hi\"", "3"}},
        {"1;2;3", ';', {"1", "2", "3"}},
    };
    // One scratch serves all rows, so a field left over from the row before would show up: the
    // second case has two fields after a row of three.
    RowScratch scratch;
    for (const Case &c : cases) {
        splitRow(c.row, c.delimiter, scratch);
        EXPECT_EQ(std::vector<std::string>(scratch.fields.begin(), scratch.fields.end()), c.fields)
            << c.row;
    }
}

// Missing means a value that is known to be absent or unusable, invalid means text that is not a
// number at all. The bad flag is compared as a number and not as text. A number too large for a
// double counts as missing, and a number followed by other text, as in "12,5", is invalid.
TEST(ReadField, MissingAndInvalid)
{
    Layout layout;
    layout.badFlag = -9.990e-29;
    struct Case
    {
        const char *field;
        FieldStatus status;
        double value;
    };
    const Case cases[] = {
        {"12.5", FieldStatus::value, 12.5},
        {"+12.5", FieldStatus::value, 12.5},
        {"-1e-3", FieldStatus::value, -0.001},
        {"", FieldStatus::missing, 0},
        {"-9.990e-29", FieldStatus::missing, 0},
        {"-9.99e-29", FieldStatus::missing, 0}, // the same number written otherwise
        {"NaN", FieldStatus::missing, 0},
        {"-inf", FieldStatus::missing, 0},
        {"1e999", FieldStatus::missing, 0},
        {"12,5", FieldStatus::invalid, 0},
        {"abc", FieldStatus::invalid, 0},
        {"-1234.5678-9.990e-29", FieldStatus::invalid, 0},
    };
    for (const Case &c : cases) {
        double value = 0;
        EXPECT_EQ(readField(c.field, layout, value), c.status) << c.field;
        // The value is compared only for a field that has one; for the other statuses nothing is
        // demanded of it.
        if (c.status == FieldStatus::value) {
            EXPECT_EQ(value, c.value) << c.field;
        }
    }
}

} // namespace
} // namespace halorin::derive
