// SPDX-License-Identifier: MIT
#include "derive/layout.h"

#include "derive/letter_case.h"

#include "numbers/decimal_conversion.h"
#include "numbers/latitude_text.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace halorin::derive {

namespace {

// Turns the lines before an input's first row into a Layout. readLayout looks at the first line,
// pushes it back and hands the LineReader to one of three readers, which pull lines from it and
// keep each header line in headerLines. A line read too far is pushed back, so the rows that
// follow start at the right place. Latitude and bad flag are picked up along the way, and the
// first readable value stays. A header that can't be used ends in a DataError.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A line of one token has no blank inside, so end is npos and substr takes all of it; a blank line
// gives an empty token.
std::string_view firstToken(std::string_view line)
{
    line = trim(line);
    const auto end = line.find_first_of(" \t");
    return line.substr(0, end);
}

// A header line as "key = value" or "key: value", its comment marks ('*', '#', '%') and blanks
// taken off: "* NMEA Latitude = 25 27.85 S", "** Latitude: -45.5", "LATITUDE = 12.5".
bool keyValue(std::string_view line, std::string_view &key, std::string_view &value)
{
    while (!line.empty() && (line.front() == '*' || line.front() == '#' || line.front() == '%'))
        line.remove_prefix(1);
    // The first separator of either kind splits the line, so a value may hold more of them: "Start
    // = 12:30" gives "Start" and "12:30".
    const auto separator = line.find_first_of("=:");
    if (separator == std::string_view::npos)
        return false;
    key = trim(line.substr(0, separator));
    value = trim(line.substr(separator + 1));
    // An empty value still passes; parseNumber turns it down later.
    return !key.empty();
}

// Takes the latitude and the bad flag wherever a header line names them.
void readMetadata(std::string_view line, Layout &layout)
{
    std::string_view key;
    std::string_view value;
    if (!keyValue(line, key, value))
        return;
    // The first latitude that can be read wins. A value readLatitude can't read leaves the field
    // unset, so a later line may still supply it.
    if (!layout.latitude
        && (equalsIgnoringCase(key, "latitude") || equalsIgnoringCase(key, "nmea latitude")
            || equalsIgnoringCase(key, "lat"))) {
        if (const auto latitude = readLatitude(value)) {
            layout.latitude = latitude;
            layout.latitudeText = std::string(trim(line));
        }
    } else if (!layout.badFlag
               && (equalsIgnoringCase(key, "bad_flag")
                   || equalsIgnoringCase(key, "missing_value"))) {
        // Number and spelling are kept side by side, since the text can't be had back from the
        // double: "-9.990e-29" stays as written.
        if (const auto flag = parseNumber(value)) {
            layout.badFlag = flag;
            layout.badFlagText = std::string(value);
        }
    }
}

bool isCnvEnd(std::string_view line)
{
    return trim(line) == "*END*";
}

// Name and span lines may come in any order, so both are gathered by index first and joined after
// *END*. The delimiter stays 0, which stands for runs of blanks.
Layout readCnv(LineReader &lines, std::string_view name)
{
    Layout layout;
    layout.kind = FileKind::cnv;
    // An ordered map, because the check for gaps below walks the indexes in rising order.
    std::map<long, Column> columns;
    std::map<long, Span> spans;
    std::string_view line;
    bool ended = false;
    while (lines.next(line)) {
        // Stored before the test for *END*, so that the end line is kept too.
        layout.headerLines.emplace_back(line);
        if (isCnvEnd(line)) {
            ended = true;
            break;
        }
        long index = 0;
        std::string_view rest;
        // "# name 3 = t090C: Temperature [ITS-90, deg C]" gives index 3, name "t090C" and unit
        // "ITS-90, deg C". Without a colon the whole rest is the name, and description and unit
        // stay empty.
        if (cnvIndexedLine(line, "name", index, rest)) {
            Column column;
            const auto colon = rest.find(':');
            column.name = std::string(trim(rest.substr(0, colon)));
            if (colon != std::string_view::npos) {
                column.description = std::string(trim(rest.substr(colon + 1)));
                // The text without its unit is thrown away here: description keeps the unit, as
                // the .cnv long name has it.
                std::string ignored;
                splitUnit(column.description, ignored, column.unit);
            }
            if (column.name.empty())
                throw DataError(placeText(name, lines.lineNumber(), "a column without a name"));
            // emplace leaves an existing entry alone and reports false, which is how a repeated
            // index is noticed.
            if (!columns.emplace(index, std::move(column)).second)
                throw DataError(placeText(name, lines.lineNumber(),
                                          "column " + std::to_string(index) + " is named twice"));
        } else if (cnvIndexedLine(line, "span", index, rest)) {
            // "# span 0 = 1.5, 20" gives 1.5 and 20. Without a comma high stays empty, and a span
            // lacking either bound is dropped without an error. A repeated span replaces the
            // earlier one.
            const auto comma = rest.find(',');
            const auto low = parseNumber(rest.substr(0, comma));
            const auto high = comma == std::string_view::npos ? std::nullopt
                                                              : parseNumber(rest.substr(comma + 1));
            if (low && high)
                spans[index] = {*low, *high};
        } else {
            readMetadata(line, layout);
        }
    }
    // The loop also stops when the input runs out; only the flag tells the two cases apart.
    if (!ended)
        throw DataError(placeText(name, lines.lineNumber(), "the header has no *END* line"));
    if (columns.empty())
        throw DataError(
            placeText(name, lines.lineNumber(), "the header names no columns (# name lines)"));
    // Indexes must run 0, 1, 2 and so on, because a column's place in layout.columns stands for
    // its index. With 0, 1 and 3 the walk meets 3 while expecting 2, and the message names column
    // 2.
    long expected = 0;
    for (auto &[index, column] : columns) {
        if (index != expected)
            throw DataError(std::string(name) + ": the header names no column "
                            + std::to_string(expected));
        if (const auto span = spans.find(index); span != spans.end())
            column.span = span->second;
        layout.columns.push_back(std::move(column));
        ++expected;
    }
    // Some writers put the columns' titles on a line of their own after *END*.
    if (lines.next(line)) {
        // "PrDM T090C" starts with no number and is kept as a title line; "12.5 3.1" or a blank
        // line goes back to be read with the rows.
        const auto token = firstToken(line);
        if (!token.empty() && !parseNumber(token))
            layout.headerLines.emplace_back(line);
        else
            lines.pushBack();
    }
    return layout;
}

std::size_t count(std::string_view text, char c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// The delimiter is the one of comma, tab and semicolon that the header row has most of.
char detectDelimiter(std::string_view header)
{
    char best = 0;
    std::size_t bestCount = 0;
    for (const char candidate : {',', '\t', ';'}) {
        const std::size_t n = count(header, candidate);
        // Strictly more is needed to replace the best, so a tie goes to the earlier candidate:
        // "a,b;c" is split at commas. With none of the three the result stays 0, which callers
        // test for.
        if (n > bestCount) {
            best = candidate;
            bestCount = n;
        }
    }
    return best;
}

bool isCommentLine(std::string_view line)
{
    line = trim(line);
    return line.empty() || line.front() == '#' || line.front() == '%' || line.starts_with("//");
}

// Metadata before the header row: comments, "[section]" lines, "key=value" lines and any line
// without a delimiter (a header row has at least two columns).
bool isMetadataLine(std::string_view line)
{
    const auto trimmed = trim(line);
    // Blank lines leave here as comments, so front() and back() below have a character to look at.
    if (isCommentLine(trimmed))
        return true;
    if (trimmed.front() == '[' && trimmed.back() == ']')
        return true;
    if (trimmed.find('=') != std::string_view::npos)
        return true;
    // "Cruise: AB123, leg 2": a key of words before a colon; a header row has no such thing
    // ("TIME [hh:mm]" has a bracket before its colon).
    const auto colon = trimmed.find(':');
    // all_of is true for an empty range, so without colon > 0 a line starting with a colon would
    // pass as a key.
    if (colon != std::string_view::npos && colon > 0) {
        const auto key = trimmed.substr(0, colon);
        if (std::all_of(key.begin(), key.end(), [](char c) {
                // isalnum is undefined for negative values, which a plain char above 127 can have;
                // hence the cast.
                return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_'
                    || c == '-';
            }))
            return true;
    }
    return detectDelimiter(trimmed) == 0;
}

// A delimiter inside double quotes belongs to the cell, and a doubled quote there stands for one
// quote character. Split at commas, "TEMP, ITS-90",SAL gives two cells.
std::vector<std::string> splitHeader(std::string_view line, char delimiter)
{
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == delimiter && !quoted) {
            cells.emplace_back(trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no delimiter after it. A line ending in a delimiter therefore gives a
    // final empty cell, and an empty line gives one empty cell.
    cells.emplace_back(trim(cell));
    return cells;
}

// The caller has already stored the names row in headerLines; this adds the units row if there is
// one.
void readNamesAndUnits(LineReader &lines, std::string_view name, std::string_view header,
                       Layout &layout, bool unitsRowCertain)
{
    layout.delimiter = detectDelimiter(header);
    if (layout.delimiter == 0)
        throw DataError(placeText(name, lines.lineNumber(),
                                  "no comma, tab or semicolon separates the header row's names"));
    for (const auto &cell : splitHeader(header, layout.delimiter)) {
        Column column;
        splitUnit(cell, column.name, column.unit);
        layout.columns.push_back(std::move(column));
    }
    std::string_view line;
    // A names row with nothing after it is accepted; the units then come from the names alone.
    if (!lines.next(line))
        return;
    const auto cells = splitHeader(line, layout.delimiter);
    bool anyText = false;
    bool anyNumber = false;
    for (const auto &cell : cells) {
        anyText = anyText || !cell.empty();
        anyNumber = anyNumber || parseNumber(cell).has_value();
    }
    // A row with no numbers right after the names gives the units.
    if (unitsRowCertain || (anyText && !anyNumber)) {
        layout.headerLines.emplace_back(line);
        // Surplus cells are ignored, and an empty cell leaves the unit found in the column's name.
        for (std::size_t i = 0; i < cells.size() && i < layout.columns.size(); ++i) {
            if (!cells[i].empty())
                layout.columns[i].unit = cells[i];
        }
    } else {
        lines.pushBack();
    }
}

Layout readExchange(LineReader &lines, std::string_view name)
{
    Layout layout;
    layout.kind = FileKind::exchange;
    layout.endMarker = "END_DATA";
    // Set before any header line is read, so readMetadata finds a flag present and a bad_flag line
    // can't replace it.
    layout.badFlag = -999.0;
    layout.badFlagText = "-999";
    std::string_view line;
    while (lines.next(line)) {
        layout.headerLines.emplace_back(line);
        const auto trimmed = trim(line);
        if (lines.lineNumber() == 1 || isCommentLine(trimmed))
            continue;
        std::string_view key;
        std::string_view value;
        if (keyValue(trimmed, key, value) && equalsIgnoringCase(key, "NUMBER_HEADERS")) {
            const auto count = parseNumber(value);
            if (!count || *count < 1)
                throw DataError(placeText(name, lines.lineNumber(), "NUMBER_HEADERS is no count"));
            // The count includes the NUMBER_HEADERS line itself, so counting starts at 1: a value
            // of 3 reads two more lines.
            for (long i = 1; i < static_cast<long>(*count); ++i) {
                if (!lines.next(line))
                    throw DataError(
                        placeText(name, lines.lineNumber(), "the file ends in its header"));
                layout.headerLines.emplace_back(line);
                readMetadata(line, layout);
            }
            continue;
        }
        // This line is the names row. It was stored on reading, so it is taken out again;
        // otherwise the read after the loop would store it twice.
        layout.headerLines.pop_back();
        lines.pushBack();
        break;
    }
    if (!lines.next(line))
        throw DataError(std::string(name) + ": no names row after the header");
    layout.headerLines.emplace_back(line);
    readNamesAndUnits(lines, name, line, layout, true);
    return layout;
}

Layout readDelimited(LineReader &lines, std::string_view name)
{
    Layout layout;
    layout.kind = FileKind::delimited;
    std::string_view line;
    while (lines.next(line)) {
        layout.headerLines.emplace_back(line);
        if (isMetadataLine(line)) {
            readMetadata(line, layout);
            continue;
        }
        // isMetadataLine has already sent away lines without a delimiter, so the row arriving here
        // has at least one.
        readNamesAndUnits(lines, name, line, layout, false);
        return layout;
    }
    throw DataError(std::string(name) + ": no header row naming the columns");
}

} // namespace

std::string placeText(std::string_view name, long line, std::string_view what)
{
    std::string text(name);
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += what;
    return text;
}

// Carriage returns go too, so lines from files with CRLF ends compare and parse alike. The result
// is a view into the caller's characters and lives no longer than they do.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<double> parseNumber(std::string_view text)
{
    text = trim(text);
    // One plus is taken off; a lone "+" leaves nothing and gives nullopt.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    if (text.empty()
        || decimal::read(text.data(), text.data() + text.size(), value) != decimal::ReadStatus::ok)
        return std::nullopt;
    return value;
}

void splitUnit(std::string_view text, std::string &name, std::string &unit)
{
    text = trim(text);
    // unit is cleared while text is still to be read, so text must not be a view of the same
    // string.
    unit.clear();
    if (!text.empty() && (text.back() == ']' || text.back() == ')')) {
        const char open = text.back() == ']' ? '[' : '(';
        const auto start = text.rfind(open);
        // With start > 0 a text that is only "[dbar]" stays the name. For "PRES [dbar]" start is 5
        // and the length is 11 - 5 - 2 = 4, which cuts out "dbar".
        if (start != std::string_view::npos && start > 0) {
            unit = std::string(trim(text.substr(start + 1, text.size() - start - 2)));
            text = trim(text.substr(0, start));
        }
    }
    name = std::string(text);
}

// index and rest are written only on success; after false they hold what they held before.
bool cnvIndexedLine(std::string_view line, std::string_view keyword, long &index,
                    std::string_view &rest)
{
    if (!line.starts_with('#'))
        return false;
    line = trim(line.substr(1));
    if (!line.starts_with(keyword))
        return false;
    line = trim(line.substr(keyword.size()));
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    // Also rejects longer words that begin with the keyword: "# names 3 = x" leaves "s 3", which
    // is no number.
    const auto number = parseNumber(line.substr(0, equals));
    if (!number || *number < 0 || *number != static_cast<double>(static_cast<long>(*number)))
        return false;
    index = static_cast<long>(*number);
    rest = trim(line.substr(equals + 1));
    return true;
}

Layout readLayout(LineReader &lines, bool cnvHint)
{
    const std::string &name = lines.source().name();
    std::string_view first;
    if (!lines.next(first))
        throw DataError(name + ": the input is empty");
    // Put back so that the chosen reader meets the first line itself and stores it with the
    // others.
    lines.pushBack();
    if (first.starts_with('*') || cnvHint)
        return readCnv(lines, name);
    // The comma is part of the match, so a plain header row starting with "CTDPRS," goes to
    // readDelimited.
    if (startsWithIgnoringCase(first, "CTD,") || startsWithIgnoringCase(first, "BOTTLE,"))
        return readExchange(lines, name);
    return readDelimited(lines, name);
}

} // namespace halorin::derive
