// SPDX-License-Identifier: MIT
#include "derive/rows.h"

#include "numbers/decimal_conversion.h"
#include "numbers/number_text.h"

#include <algorithm>
#include <cmath>

namespace halorin::derive {

namespace {

// Turns blocks of input rows into finished output text, counts and spans, and builds the header
// that goes above them. For a row, processBlock calls splitRow, reads the three used fields with
// readField, lets computeRow fill the scratch's result, and appends the row with its derived
// columns to the block's own buffer. It changes just the block and the scratch it is given and
// reads the job, so calls with different blocks and scratches can run side by side.
// BlockStats::add merges the blocks' figures afterwards, and cnvHeader can be built both before
// those totals exist and again once they do.
constexpr std::size_t skippedKept = 5;
// The usual writers give each .cnv column 11 characters.
constexpr std::size_t cnvFieldWidth = 11;
// Room for the longest number text of a span: the shortest form of a double takes up to 24.
constexpr std::size_t spanNumberWidth = 24;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// An empty span takes the first value as both ends, so no artificial starting value such as 0 can
// slip into the minimum or maximum.
void widen(std::optional<Span> &span, double value)
{
    if (!span)
        span = Span {value, value};
    else {
        span->min = std::min(span->min, value);
        span->max = std::max(span->max, value);
    }
}

// Merging the two ends is enough, and an empty other leaves span as it was, so a block without
// values does not disturb the total.
void widen(std::optional<Span> &span, const std::optional<Span> &other)
{
    if (other) {
        widen(span, other->min);
        widen(span, other->max);
    }
}

// A value's text into text, which holds maxValueText bytes; returns its end.
char *writeNumber(char *text, double value, Digits digits)
{
    static_assert(maxValueText >= 32, "decimal::shortest needs 32 bytes");
    if (digits == Digits::calculator)
        return writeValue(text, value, '.');
    return decimal::shortest(text, text + maxValueText, value);
}

void appendNumber(std::string &out, double value, Digits digits)
{
    char text[maxValueText];
    out.append(text, writeNumber(text, value, digits));
}

// At least one blank goes in front even when the text fills the width, which keeps neighbouring
// columns apart. With width 11, a text of 9 characters gets 2 blanks and one of 12 gets 1.
void appendPadded(std::string &out, std::string_view text, std::size_t width)
{
    out.append(text.size() < width ? width - text.size() : 1, ' ');
    out += text;
}

bool needsQuotes(std::string_view field)
{
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendCsvField(std::string &out, std::string_view field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    // Quotes inside the field are doubled, the form that splitRow turns back into one: a"b becomes
    // "a""b".
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Accepts one sign and either case: "-Inf" loses its sign and is lowered to "inf". The length test
// comes first so that most ordinary fields leave before a string is built.
bool isNonFiniteText(std::string_view field)
{
    if (!field.empty() && (field.front() == '-' || field.front() == '+'))
        field.remove_prefix(1);
    if (field.size() != 3 && field.size() != 8)
        return false;
    std::string lowered(field);
    // Setting bit 0x20 lowers ASCII letters, and no character other than a letter can become one
    // by it, so the comparison cannot match by accident.
    for (char &c : lowered)
        c = static_cast<char>(c | 0x20);
    return lowered == "nan" || lowered == "inf" || lowered == "infinity";
}

// Whether a CSV row written again field by field would be the row itself: a comma-separated row
// without quotes, blanks or line-end characters, whose fields are neither trimmed nor quoted.
// Most rows are, and copying them whole saves a search per character of every field.
bool rowIsItsFields(std::string_view row, char delimiter)
{
    // Another delimiter has to be replaced by commas, so such a row is written field by field.
    if (delimiter != ',')
        return false;
    return std::none_of(row.begin(), row.end(), [](char c) {
        return c == '"' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    });
}

std::string quoteForMessage(std::string_view field)
{
    // A broken file can have a very long field, so the message shows its first 40 bytes and marks
    // the cut with dots.
    constexpr std::size_t longest = 40;
    std::string text = "\"";
    text += field.substr(0, longest);
    if (field.size() > longest)
        text += "...";
    return text + "\"";
}

} // namespace

// Sums the counts and widens the spans. The order of calls matters for skippedFirst alone: adding
// the blocks in input order keeps the earliest skipped rows of the whole input.
void BlockStats::add(const BlockStats &other)
{
    rows += other.rows;
    skipped += other.skipped;
    for (const auto &problem : other.skippedFirst) {
        if (skippedFirst.size() < skippedKept)
            skippedFirst.push_back(problem);
    }
    for (std::size_t i = 0; i < badInputs.size(); ++i)
        badInputs[i] += other.badInputs[i];
    for (std::size_t i = 0; i < propertyCount; ++i) {
        missing[i] += other.missing[i];
        floatErrors[i] += other.floatErrors[i];
        outsideRange[i] += other.outsideRange[i];
        widen(derivedSpan[i], other.derivedSpan[i]);
    }
    for (std::size_t i = 0; i < inputSpan.size(); ++i)
        widen(inputSpan[i], other.inputSpan[i]);
}

std::string_view Block::row(std::size_t i) const
{
    // A row begins where the one before it ends, as the text holds no separators: with ends {5,
    // 9}, row 1 is the 4 bytes from offset 5.
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return {text.data() + begin, ends[i] - begin};
}

void Block::clear()
{
    text.clear();
    ends.clear();
    lines.clear();
}

// Copies the line, so the caller's buffer may change afterwards. The three vectors grow together,
// which keeps ends and lines at the same index for a row.
void Block::append(std::string_view line, long lineNumber)
{
    text.insert(text.end(), line.begin(), line.end());
    ends.push_back(text.size());
    lines.push_back(lineNumber);
}

// The fields are views, good until row's text goes away or the next call with the same scratch.
// Delimiter 0 means runs of blanks, which give no empty fields; with a real delimiter "a,,b" gives
// three fields and an empty row gives one empty field.
void splitRow(std::string_view row, char delimiter, RowScratch &scratch)
{
    auto &fields = scratch.fields;
    fields.clear();
    const char *p = row.data();
    const char *const end = p + row.size();
    if (delimiter == 0) {
        for (;;) {
            while (p != end && isBlank(*p))
                ++p;
            if (p == end)
                return;
            const char *const start = p;
            while (p != end && !isBlank(*p))
                ++p;
            fields.emplace_back(start, static_cast<std::size_t>(p - start));
        }
    }
    // Without a quote the fields can point straight into the row and nothing is copied.
    if (row.find('"') == std::string_view::npos) {
        for (;;) {
            const char *next = std::find(p, end, delimiter);
            fields.push_back(trim(std::string_view(p, static_cast<std::size_t>(next - p))));
            if (next == end)
                return;
            p = next + 1;
        }
    }
    // Quoted fields: unquoted into scratch first, since "" stands for one quote.
    scratch.unquoted.clear();
    scratch.unquotedEnds.clear();
    // True while inside quotes, where a delimiter is ordinary text. From 1,"a,""b""" the loop
    // gathers the six characters 1a,"b" with the ends 1 and 6, hence the fields 1 and a,"b".
    bool quoted = false;
    for (; p != end; ++p) {
        if (*p == '"') {
            if (quoted && p + 1 != end && p[1] == '"') {
                scratch.unquoted += '"';
                ++p;
            } else {
                quoted = !quoted;
            }
        } else if (*p == delimiter && !quoted) {
            scratch.unquotedEnds.push_back(scratch.unquoted.size());
        } else {
            scratch.unquoted += *p;
        }
    }
    scratch.unquotedEnds.push_back(scratch.unquoted.size());
    // The views are made in a second pass, because appending to unquoted may move its buffer and
    // would leave earlier views dangling.
    std::size_t begin = 0;
    for (const std::size_t fieldEnd : scratch.unquotedEnds) {
        fields.push_back(trim(std::string_view(scratch.unquoted).substr(begin, fieldEnd - begin)));
        begin = fieldEnd;
    }
}

// value is meaningful to the caller just when the status is FieldStatus::value; a missing field
// may have overwritten it, for instance with the bad flag.
FieldStatus readField(std::string_view field, const Layout &layout, double &value)
{
    if (field.empty())
        return FieldStatus::missing;
    const std::string_view number = field.front() == '+' ? field.substr(1) : field;
    switch (decimal::read(number.data(), number.data() + number.size(), value)) {
    case decimal::ReadStatus::ok:
        break;
    // A number that does not fit a double is well formed, so it counts as missing and does not
    // make the row malformed.
    case decimal::ReadStatus::outOfRange:
        return FieldStatus::missing;
    case decimal::ReadStatus::invalid:
        return isNonFiniteText(field) ? FieldStatus::missing : FieldStatus::invalid;
    }
    // The bad flag is compared as a number, not as text, so another spelling of the same value,
    // -9.99e-29 for -9.990e-29, is missing too.
    if (!std::isfinite(value) || (layout.badFlag && value == *layout.badFlag))
        return FieldStatus::missing;
    return FieldStatus::value;
}

// Starts by resetting the block's output, figures and failure, so a reused block carries nothing
// over. Rows with missing inputs are still written; a malformed one is left out with skipBad and
// otherwise ends the block, with the rows before it already in out and in the stats.
void processBlock(const Job &job, Block &block, RowScratch &scratch)
{
    block.out.clear();
    block.stats = BlockStats {};
    block.failure.reset();
    const Layout &layout = *job.layout;
    const std::size_t columnCount = layout.columns.size();
    // The order pressure, temperature, conductivity or salinity is also that of values, badInputs
    // and inputSpan, so the four must change together. Conductivity wins when both columns are
    // chosen.
    const std::array<int, 3> used
        = {job.choice.pressure, job.choice.temperature,
           job.choice.conductivity >= 0 ? job.choice.conductivity : job.choice.salinity};
    const char *const usedNames[3]
        = {"pressure", "temperature", job.choice.conductivity >= 0 ? "conductivity" : "salinity"};
    BlockStats &stats = block.stats;
    RowResult &result = scratch.result;

    for (std::size_t r = 0; r < block.rowCount(); ++r) {
        const std::string_view row = block.row(r);
        splitRow(row, layout.delimiter, scratch);
        const auto &fields = scratch.fields;
        std::string problem;
        // The count is checked before any field is used: the loop below indexes fields by column
        // number and is skipped once problem is set.
        if (fields.size() != columnCount) {
            problem = "expected " + std::to_string(columnCount) + " fields, found "
                + std::to_string(fields.size());
            if (layout.delimiter == 0 && fields.size() < columnCount)
                problem += " (two values written without a blank between them?)";
        }
        std::array<std::optional<double>, 3> values;
        for (std::size_t i = 0; i < used.size() && problem.empty(); ++i) {
            const std::string_view field = fields[static_cast<std::size_t>(used[i])];
            double value = 0;
            switch (readField(field, layout, value)) {
            case FieldStatus::value:
                values[i] = value;
                break;
            case FieldStatus::missing:
                break;
            case FieldStatus::invalid:
                problem
                    = std::string(usedNames[i]) + " " + quoteForMessage(field) + " is not a number";
                break;
            }
        }
        if (!problem.empty()) {
            if (!job.skipBad) {
                block.failure = RowProblem {block.lines[r], std::move(problem)};
                return;
            }
            ++stats.skipped;
            if (stats.skippedFirst.size() < skippedKept)
                stats.skippedFirst.push_back({block.lines[r], std::move(problem)});
            continue;
        }
        // Reached by rows that will be written, so a skipped row adds to skipped and to no other
        // count or span.
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (values[i])
                widen(stats.inputSpan[i], *values[i]);
            else
                ++stats.badInputs[i];
        }

        computeRow(job.settings, RowInput {values[0], values[1], values[2]}, result);

        // A .cnv row is copied as it stands, which keeps its own spacing and number texts.
        if (job.format == OutputFormat::cnv || rowIsItsFields(row, layout.delimiter)) {
            block.out += row;
        } else {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    block.out += ',';
                appendCsvField(block.out, fields[i]);
            }
        }
        // A CSV row's derived fields are gathered here and appended at once, not two appends each.
        std::array<char, propertyCount *(1 + maxValueText)> fieldsText;
        char *out = fieldsText.data();
        const char *const fieldsEnd = fieldsText.data() + fieldsText.size();
        for (const Property property : job.written) {
            const auto p = static_cast<std::size_t>(property);
            if (result.present[p]) {
                widen(stats.derivedSpan[p], result.value[p]);
                stats.outsideRange[p] += result.outsideRange[p] ? 1 : 0;
            } else {
                ++stats.missing[p];
                // Counted on top of missing, so the floating-point errors are a part of the
                // missing values and not a separate group.
                stats.floatErrors[p] += result.floatError[p] ? 1 : 0;
            }
            if (job.format == OutputFormat::cnv) {
                if (result.present[p]) {
                    char text[maxValueText];
                    const char *const end = writeNumber(text, result.value[p], job.digits);
                    appendPadded(block.out,
                                 std::string_view(text, static_cast<std::size_t>(end - text)),
                                 cnvFieldWidth);
                } else {
                    // A .cnv column cannot be left blank, since runs of blanks are what separate
                    // its fields; a CSV row gets an empty field instead.
                    appendPadded(block.out, job.badFlagText, cnvFieldWidth);
                }
            } else {
                // writeNumber needs maxValueText bytes after the comma. The array has room for
                // propertyCount such fields, so this flush matters when written lists more entries
                // than that.
                if (static_cast<std::size_t>(fieldsEnd - out) < 1 + maxValueText) {
                    block.out.append(fieldsText.data(), out);
                    out = fieldsText.data();
                }
                *out++ = ',';
                if (result.present[p])
                    out = writeNumber(out, result.value[p], job.digits);
            }
        }
        // For a .cnv nothing was gathered, out still stands at the start, and this appends
        // nothing.
        block.out.append(fieldsText.data(), out);
        block.out += job.lineEnd;
        ++stats.rows;
    }
}

std::string columnTitle(const Column &column)
{
    return column.unit.empty() ? column.name : column.name + " [" + column.unit + "]";
}

// Titles are quoted by the same rule as fields, and the derived ones follow in the order of
// job.written, as they do in the rows.
std::string csvHeader(const Job &job)
{
    std::string header;
    for (const auto &column : job.layout->columns) {
        if (!header.empty())
            header += ',';
        appendCsvField(header, columnTitle(column));
    }
    for (const Property property : job.written) {
        header += ',';
        const std::string unit = propertyUnit(property, job.settings.scale);
        appendCsvField(header,
                       unit.empty() ? std::string(info(property).name)
                                    : std::string(info(property).name) + " [" + unit + "]");
    }
    return header + job.lineEnd;
}

// Copies the input's header lines, replacing the counts and inserting the new columns' lines.
// Where the result overwrites an earlier placeholder in place, both calls need the same job,
// because the rows start right behind the header.
std::string cnvHeader(const Job &job, const std::array<std::optional<Span>, propertyCount> *spans,
                      const long *rows)
{
    const Layout &layout = *job.layout;
    const auto &lines = layout.headerLines;
    const std::size_t first = layout.columns.size();
    long lastName = -1;
    long lastSpan = -1;
    long endLine = -1;
    // The places for insertion are found first, since new lines go after the last of their kind;
    // -1 stands for a kind that does not occur.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        long index = 0;
        std::string_view rest;
        if (cnvIndexedLine(lines[i], "name", index, rest))
            lastName = static_cast<long>(i);
        else if (cnvIndexedLine(lines[i], "span", index, rest))
            lastSpan = static_cast<long>(i);
        else if (trim(lines[i]) == "*END*")
            endLine = static_cast<long>(i);
    }
    // Without span lines in the input, the new ones follow the name lines.
    if (lastSpan < 0)
        lastSpan = lastName;

    const std::string &end = job.lineEnd;
    std::string header;
    const auto spanLines = [&] {
        const std::size_t width = std::max(spanNumberWidth, job.badFlagText.size());
        for (std::size_t j = 0; j < job.written.size(); ++j) {
            const auto p = static_cast<std::size_t>(job.written[j]);
            std::string line = "# span " + std::to_string(first + j) + " =";
            // With a width of 24, "# span 20 =" has 11 characters and reserves 11 + 50 = 61. The
            // placeholder is therefore filled with 50 blanks, and a shorter pair of numbers is
            // filled up to the same 61.
            const std::size_t reserved = line.size() + 2 * width + 2;
            if (spans) {
                std::string low;
                std::string high;
                if ((*spans)[p]) {
                    appendNumber(low, (*spans)[p]->min, job.digits);
                    appendNumber(high, (*spans)[p]->max, job.digits);
                } else {
                    low = high = job.badFlagText;
                }
                appendPadded(line, low, cnvFieldWidth);
                line += ',';
                appendPadded(line, high, cnvFieldWidth);
            }
            line.append(reserved - std::min(reserved, line.size()), ' ');
            header += line + end;
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto here = static_cast<long>(i);
        // The derived columns may contain the flag text, so a header that declares no flag gets
        // one just before its end line.
        if (here == endLine && !layout.badFlag)
            header += "# bad_flag = " + job.badFlagText + end;
        std::string_view key = trim(lines[i]);
        if (key.starts_with('#') && trim(key.substr(1)).starts_with("nquan")
            && key.find('=') != std::string_view::npos) {
            header += "# nquan = " + std::to_string(first + job.written.size()) + end;
        } else if (key.starts_with('#') && trim(key.substr(1)).starts_with("nvalues")
                   && key.find('=') != std::string_view::npos) {
            // Skipped rows make the input's count wrong; room for any count in the placeholder.
            std::string line = "# nvalues = " + (rows ? std::to_string(*rows) : std::string());
            // "# nvalues = " takes 12 characters and a 64-bit count at most 19, together 31, so 32
            // holds any count: 1500 rows give 16 characters and 16 blanks.
            line.append(std::max<std::size_t>(32, line.size()) - line.size(), ' ');
            header += line + end;
        } else if (endLine >= 0 && here == endLine + 1) {
            // The column titles' line after *END*: the new titles appended.
            header += lines[i];
            for (const Property property : job.written)
                appendPadded(header, info(property).name, cnvFieldWidth);
            header += end;
        } else {
            header += lines[i] + end;
        }
        // The new columns are numbered on from the input's: after 8 columns, 0 to 7, the first
        // derived one is 8. This stands before the span lines so that names come first when both
        // follow the same line.
        if (here == lastName) {
            for (std::size_t j = 0; j < job.written.size(); ++j) {
                const Property property = job.written[j];
                const std::string unit = propertyUnit(property, job.settings.scale);
                header += "# name " + std::to_string(first + j) + " = " + info(property).name + ": "
                    + info(property).description + (unit.empty() ? "" : " [" + unit + "]") + end;
            }
        }
        if (here == lastSpan)
            spanLines();
    }
    return header;
}

} // namespace halorin::derive
