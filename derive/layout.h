// SPDX-License-Identifier: MIT
//
// What the lines before an input's rows say: its columns, its bad flag, its latitude, and for a
// .cnv file the header lines themselves, kept byte for byte for a .cnv output.
#pragma once

#include "derive/input.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halorin::derive {

// Something wrong with the data of an input: "cast.cnv:12: ...". Ends the run with status 1.
class DataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "name:line: what", the form of every message about a place in an input.
std::string placeText(std::string_view name, long line, std::string_view what);

enum class FileKind {
    cnv, // header lines with '*' and '#', "*END*", white-space separated columns
    delimited, // a header row in comma, tab or semicolon separated text
    exchange, // the hydrographic exchange format: CSV with a units row and END_DATA
};

struct Span
{
    double min;
    double max;
};

struct Column
{
    std::string name; // the .cnv short name or the header cell without its unit
    std::string unit; // from "[...]", "(...)" or the units row; may be empty
    std::string description; // the .cnv long name, unit included; empty elsewhere
    std::optional<Span> span;
};

struct Layout
{
    FileKind kind = FileKind::delimited;
    char delimiter = 0; // 0: runs of blanks (.cnv)
    std::vector<Column> columns;
    // Every line before the first row, without its line end: the .cnv header, *END* and a
    // title line after it included.
    std::vector<std::string> headerLines;
    std::optional<double> badFlag;
    std::string badFlagText;
    std::optional<double> latitude;
    std::string latitudeText; // the header line it came from
    std::string endMarker; // a line that ends the rows ("END_DATA"); empty: the file's end
    std::vector<std::string> notes; // what the header made us decide, for stderr
};

// Reads the lines up to the first row. A .cnv file is told by its first character '*' or by
// cnvHint (its name's extension). Throws DataError.
Layout readLayout(LineReader &lines, bool cnvHint);

// A number as the header lines write it: optional blanks, '+' or '-', the decimal text. Exact
// and locale-free (decimal::read).
std::optional<double> parseNumber(std::string_view text);

// Splits off a trailing "[unit]" or "(unit)": "PRES [dbar]" gives "PRES" and "dbar".
void splitUnit(std::string_view text, std::string &name, std::string &unit);

std::string_view trim(std::string_view text);

// A .cnv header line "# KEYWORD N = rest" ("# name 3 = t090C: ...", "# span 3 = ..."): N and the
// rest, trimmed.
bool cnvIndexedLine(std::string_view line, std::string_view keyword, long &index,
                    std::string_view &rest);

} // namespace halorin::derive
