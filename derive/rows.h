// SPDX-License-Identifier: MIT
//
// The rows of an input, a block at a time: split, the used fields read, the properties computed
// and the output lines written into the block's own buffer. Blocks are independent, so that
// several can be worked on at once and written in their order; their buffers are kept from one
// block to the next, so that rows allocate nothing.
#pragma once

#include "derive/layout.h"
#include "derive/properties.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halorin::derive {

enum class OutputFormat {
    csv,
    cnv,
};

enum class Digits {
    calculator, // the calculator's texts: six decimals (formatValue)
    full, // the shortest text that reads back to the same double
};

// What every block is processed with; fixed once the header and the first rows are read.
struct Job
{
    std::string inputName;
    const Layout *layout = nullptr;
    ColumnChoice choice;
    Settings settings;
    std::vector<Property> written; // the derived columns, in their order
    OutputFormat format = OutputFormat::csv;
    Digits digits = Digits::calculator;
    std::string badFlagText; // what a missing value is in a .cnv output
    std::string lineEnd = "\n";
    bool skipBad = false;
};

// A row that could not be read: skipped with --skip-bad, else the end of the run.
struct RowProblem
{
    long line;
    std::string what;
};

struct BlockStats
{
    long rows = 0; // written
    long skipped = 0; // malformed, with --skip-bad
    std::vector<RowProblem> skippedFirst; // the first few skipped, for the summary
    std::array<long, 3> badInputs {}; // missing or non-finite pressure, temperature, C or S
    std::array<long, propertyCount> missing {};
    std::array<long, propertyCount> floatErrors {};
    std::array<long, propertyCount> outsideRange {};
    std::array<std::optional<Span>, propertyCount> derivedSpan {};
    std::array<std::optional<Span>, 3> inputSpan {}; // pressure, temperature, C or S as read

    void add(const BlockStats &other);
};

struct Block
{
    // The rows' text, one after the other, each with its line number and where it ends.
    std::vector<char> text;
    std::vector<std::size_t> ends;
    std::vector<long> lines;

    std::string out;
    BlockStats stats;
    std::optional<RowProblem> failure; // a malformed row without --skip-bad: the block stops there

    std::size_t rowCount() const { return ends.size(); }
    std::string_view row(std::size_t i) const;
    void clear();
    void append(std::string_view line, long lineNumber);
};

// Scratch space of one worker, reused from row to row.
struct RowScratch
{
    std::vector<std::string_view> fields;
    std::string unquoted;
    std::vector<std::size_t> unquotedEnds;
    RowResult result;
};

void processBlock(const Job &job, Block &block, RowScratch &scratch);

// Splits a row into fields: runs of blanks for a .cnv, the delimiter (with CSV's quotes)
// otherwise; fields trimmed of blanks. Views into row or into scratch.unquoted.
void splitRow(std::string_view row, char delimiter, RowScratch &scratch);

// A field of a used column: empty, the bad flag, or a non-finite text ("nan", "inf") is
// missing; a number is read exactly; anything else is an error.
enum class FieldStatus {
    value,
    missing,
    invalid,
};
FieldStatus readField(std::string_view field, const Layout &layout, double &value);

// The header row of a CSV output and the header lines of a .cnv one.
std::string csvHeader(const Job &job);
// spans and rows empty: placeholders of the same length as the real span and count lines.
std::string cnvHeader(const Job &job, const std::array<std::optional<Span>, propertyCount> *spans,
                      const long *rows);

// A column's name and unit as "name [unit]".
std::string columnTitle(const Column &column);

} // namespace halorin::derive
