// SPDX-License-Identifier: MIT
//
// halorin-derive: seawater properties for every scan of a CTD file.
#include "derive/layout.h"
#include "derive/run.h"
#include "platform/console.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace halorin::derive;

namespace {

// Turns the command line into RunOptions and runs deriveFile once for each input. Parsing and the
// checks that need the property list share one try block, so they report errors alike. After that
// the plain strings are carried over into options, and the outputs are settled: a single input may
// go to stdout or a named file, while several need a folder. The exit status is the highest that
// the inputs gave.
std::string propertyNames()
{
    std::string names;
    for (const auto &entry : propertyInfos())
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// The output of one of several inputs, or of one input into a folder: the input's name without
// ".gz" and its extension, with the output format's.
fs::path outputInFolder(const fs::path &folder, const std::string &input, OutputFormat format)
{
    fs::path name = input == "-" ? fs::path("stdin") : fs::path(input).filename();
    // "cast.cnv.gz" loses ".gz" here and ".cnv" in the next step, giving "cast".
    if (name.extension() == ".gz" || name.extension() == ".GZ")
        name = name.stem();
    name = name.stem();
    // Appended rather than set with replace_extension, which would cut a dot in the name itself:
    // "leg.1.cnv" becomes "leg.1.csv", not "leg.csv".
    name += format == OutputFormat::cnv ? ".cnv" : ".csv";
    return folder / name;
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app {"Derives seawater properties (UNESCO 1983) for every scan of a CTD file: "
                  "a .cnv file or delimited text, plain or gzip-compressed.",
                  "halorin-derive"};
    app.set_version_flag("--version", HALORIN_VERSION);

    std::vector<std::string> inputs;
    std::string output;
    std::string outputDir;
    std::string format;
    std::vector<std::string> add;
    std::string digits = "calculator";
    RunOptions options;
    double latitude = 0;
    std::string pressure;
    std::string temperature;
    std::string conductivity;
    std::string salinity;

    app.add_option("inputs", inputs, "CTD files; - reads stdin")->required();
    auto *outputOption = app.add_option(
        "-o,--output", output,
        "the output file (.cnv: a .cnv file, else CSV), or an existing folder; stdout without "
        "or with -");
    auto *outputDirOption
        = app.add_option("--output-dir", outputDir, "the folder for the outputs of several inputs")
              ->check(CLI::ExistingDirectory);
    // Giving both is a parse error, so the later assignment of output to outputDir can't overwrite
    // a folder given with --output-dir.
    outputOption->excludes(outputDirOption);
    app.add_option("--format", format, "the output's format, whatever its name")
        ->check(CLI::IsMember({"csv", "cnv"}));
    app.add_option("--add", add,
                   "the properties to derive, comma-separated (default: all): " + propertyNames())
        ->delimiter(',');
    auto *latitudeOption
        = app.add_option("--latitude", latitude, "degrees north, for depth; overrides the header's")
              ->check(CLI::Range(-90.0, 90.0));
    app.add_option("--reference-pressure", options.referencePressure,
                   "of the potential temperature [dbar] (default 0)")
        ->check(CLI::Range(0.0, 12000.0));
    app.add_option("--pressure", pressure, "the pressure column [dbar]");
    app.add_option("--temperature", temperature, "the temperature column, NAME[:its90|:ipts68]");
    app.add_option("--conductivity", conductivity,
                   "the conductivity column, NAME[:S/m|:mS/cm|:uS/cm]");
    app.add_option("--salinity", salinity, "a salinity column to use instead of conductivity");
    app.add_option("--digits", digits,
                   "calculator: six decimals as the calculator shows them; full: the shortest "
                   "text that reads back to the same double")
        ->check(CLI::IsMember({"calculator", "full"}));
    app.add_flag("--skip-bad", options.skipBad,
                 "skip malformed scans, counting them, instead of stopping at the first");
    app.add_flag("-q,--quiet", options.quiet, "no progress line, no notes; warnings only");
    app.add_option("--jobs", options.jobs, "threads for the computation (default: one per core)")
        ->check(CLI::Range(1u, 256u));

    try {
        app.parse(argc, argv);
        // Checked inside the try block because CLI::ValidationError is a CLI::ParseError: an
        // unknown name is then reported by app.exit like the parser's own errors. Blank entries
        // are skipped, so a list of blanks alone leaves options.add empty, as if --add were not
        // given.
        for (const auto &text : add) {
            const std::string name(trim(text));
            if (name.empty())
                continue;
            const auto property = propertyFromName(name);
            if (!property)
                throw CLI::ValidationError(
                    "--add", "unknown property \"" + name + "\"; known: " + propertyNames());
            options.add.push_back(*property);
        }
        if (std::count(inputs.begin(), inputs.end(), "-") > 1)
            throw CLI::ValidationError("inputs", "stdin (-) can be read only once");
    } catch (const CLI::ParseError &error) {
        // --help and --version also arrive as exceptions, with status 0, and must end the run as a
        // success. The library's various error codes are folded into usageError.
        const int status = app.exit(error);
        return status == 0 ? 0 : usageError;
    }

    // From here on an empty output stands for stdout.
    if (output == "-")
        output.clear();
    // The option is asked whether it was given, since the value can't tell: 0 is both the
    // variable's start value and the equator.
    if (*latitudeOption)
        options.latitude = latitude;
    // Left unset without --format, so that deriveFile can tell a chosen format from none.
    if (!format.empty())
        options.format = format == "cnv" ? OutputFormat::cnv : OutputFormat::csv;
    options.digits = digits == "full" ? Digits::full : Digits::calculator;
    if (!pressure.empty())
        options.columns.pressure = pressure;
    if (!temperature.empty())
        options.columns.temperature = temperature;
    if (!conductivity.empty())
        options.columns.conductivity = conductivity;
    if (!salinity.empty())
        options.columns.salinity = salinity;
    // Progress is switched on only where stderr is a terminal, which keeps it out of redirected
    // logs.
    options.progress = halorin::platform::isTerminal(stderr);

    std::error_code error;
    // The overload with an error code returns false for a path that doesn't exist instead of
    // throwing, so a new file name passes through as a file.
    if (!output.empty() && fs::is_directory(output, error))
        outputDir = output;
    if (inputs.size() > 1 && outputDir.empty()) {
        std::fprintf(stderr,
                     "halorin-derive: several inputs need --output-dir DIR (or -o DIR), "
                     "each written there under its own name\n");
        return usageError;
    }
    if (outputDir.empty())
        return deriveFile(inputs.front(), output, options, stderr);

    int status = success;
    for (const auto &input : inputs) {
        // Inside a folder no output name is given that could tell the format, so CSV is the
        // default.
        const OutputFormat outputFormat = options.format.value_or(OutputFormat::csv);
        const fs::path target = outputInFolder(outputDir, input, outputFormat);
        // max keeps the highest status while the loop goes on, so an input with a non-zero status
        // doesn't stop those after it, and a later success doesn't hide it.
        status = std::max(status, deriveFile(input, target.string(), options, stderr));
    }
    return status;
}
