// SPDX-License-Identifier: MIT
//
// One input derived to one output: the header read, the columns chosen, the rows processed in
// blocks (on several threads when asked) and written in their order, the output put in place
// of its target only once complete.
#pragma once

#include "derive/columns.h"
#include "derive/properties.h"
#include "derive/rows.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace halorin::derive {

struct RunOptions
{
    ColumnOptions columns;
    std::optional<double> latitude;
    double referencePressure = 0;
    std::vector<Property> add; // empty: all
    Digits digits = Digits::calculator;
    std::optional<OutputFormat> format; // empty: from the output's extension
    bool skipBad = false;
    bool quiet = false;
    bool progress = false; // a progress line on messages (a terminal)
    unsigned jobs = 0; // worker threads; 0: one per core
};

enum ExitStatus {
    success = 0,
    dataError = 1,
    usageError = 2,
};

// Derives inputPath ("-": stdin) into outputPath (empty: stdout). Messages, the choices made and
// the summary go to messages, each line starting with the input's name. Never throws.
int deriveFile(const std::string &inputPath, const std::string &outputPath,
               const RunOptions &options, std::FILE *messages);

// The output's format: the option, else .cnv for a name ending so, else CSV.
OutputFormat outputFormat(const std::string &outputPath, const std::optional<OutputFormat> &option);

} // namespace halorin::derive
