// SPDX-License-Identifier: MIT
#include "derive/run.h"

#include "derive/input.h"
#include "derive/layout.h"
#include "numbers/number_text.h"
#include "platform/console.h"
#include "platform/pending_file.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace halorin::derive {

namespace fs = std::filesystem;

namespace {

// Runs one derivation from opening the input to the closing summary, and turns its failures into
// an exit status. The calling thread reads lines into blocks, hands them to Workers, and takes
// them back oldest first to write their text and add up their figures. What the workers read, the
// Job and the Layout behind it, is settled before the first block is submitted and stays unchanged
// after that. A .cnv header depends on the final figures, so it is written over a placeholder in a
// file, or ahead of spooled rows on stdout.
constexpr std::size_t blockRows = 4096;
// A block is closed by whichever limit is met first. The size is tested before a line is read, so
// the last row may take the text past 1 MiB, and a single longer row still fits.
constexpr std::size_t blockBytes = 1 << 20;

// Bit 0x20 makes ASCII letters compare without regard to case, so "CAST.CNV" ends with ".cnv".
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    text = text.substr(text.size() - suffix.size());
    return std::equal(text.begin(), text.end(), suffix.begin(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

void say(std::FILE *messages, const std::string &name, const std::string &text)
{
    std::fprintf(messages, "%s: %s\n", name.c_str(), text.c_str());
}

// The blocks' work, on threads of its own; with no threads, done at once in submit.
class Workers
{
public:
    // The threads are started in the body, when the mutex and the condition variables, declared
    // after m_threads, already exist.
    Workers(unsigned count, const Job &job) : m_job(job)
    {
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    // Lets a worker finish the block it is on and drops those still queued. The flag is set under
    // the mutex so that a worker about to sleep cannot miss it, and joining here means no block is
    // touched once the destructor is done.
    ~Workers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_workAvailable.notify_all();
        for (auto &thread : m_threads)
            thread.join();
    }
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    // The block belongs to the workers from here until wait returns for it. Without threads an
    // exception from processBlock goes straight to the caller; with them it comes back as the
    // block's failure.
    void submit(Block *block)
    {
        if (m_threads.empty()) {
            processBlock(m_job, *block, m_scratch);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            // Both lists change under one lock. m_pending keeps the block after a worker has taken
            // it from the queue, which is how wait tells work in progress from work done.
            m_queue.push_back(block);
            m_pending.push_back(block);
        }
        m_workAvailable.notify_one();
    }

    // Returns once the block has left m_pending. The worker removes it under the same mutex after
    // its last write, so the caller then sees the finished output and stats.
    void wait(Block *block)
    {
        if (m_threads.empty())
            return;
        std::unique_lock lock(m_mutex);
        m_blockDone.wait(lock, [&] {
            return std::find(m_pending.begin(), m_pending.end(), block) == m_pending.end();
        });
    }

private:
    void work()
    {
        // One scratch for the thread's lifetime, so its buffers are reused from block to block and
        // shared with no other thread.
        RowScratch scratch;
        for (;;) {
            Block *block = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_workAvailable.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                block = m_queue.front();
                m_queue.pop_front();
            }
            // An exception leaving a thread's function would end the whole program, so it is
            // caught here and carried in the block.
            try {
                processBlock(m_job, *block, scratch);
            } catch (const std::exception &error) {
                // Out of memory, say: the block's failure ends the run in order, as a bad row does.
                block->failure
                    = RowProblem {block->lines.empty() ? 0 : block->lines.front(), error.what()};
            }
            {
                std::lock_guard lock(m_mutex);
                m_pending.erase(std::find(m_pending.begin(), m_pending.end(), block));
            }
            m_blockDone.notify_all();
        }
    }

    // Held by reference: the job has to outlive the workers and must not change while they run.
    const Job &m_job;
    // Used by submit when there are no threads.
    RowScratch m_scratch;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_blockDone;
    std::deque<Block *> m_queue;
    // Submitted and not yet finished, whether queued or being worked on.
    std::vector<Block *> m_pending;
    bool m_stopping = false;
};

// A line on a terminal, redrawn a few times a second: scans, throughput, time left when the
// input's size is known.
class Progress
{
public:
    Progress(bool enabled, std::FILE *messages, std::string name, std::uint64_t totalBytes)
        : m_enabled(enabled), m_messages(messages), m_name(std::move(name)), m_total(totalBytes),
          m_start(std::chrono::steady_clock::now()), m_last(m_start)
    { }

    void update(long scans, std::uint64_t bytes)
    {
        if (!m_enabled)
            return;
        const auto now = std::chrono::steady_clock::now();
        // m_last begins as the start time, so a run shorter than 200 ms draws nothing.
        if (now - m_last < std::chrono::milliseconds(200))
            return;
        m_last = now;
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        // The average since the start, not the momentary speed, which keeps the estimate steady.
        const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds : 0;
        char line[160];
        int size = std::snprintf(line, sizeof line, "\r%s: %ld scans, %.1f MB/s", m_name.c_str(),
                                 scans, rate / 1e6);
        // The test on bytes keeps the unsigned subtraction from wrapping round. With 600 MB left
        // at 4 MB/s the estimate is 150 seconds, shown as 2:30.
        if (m_total > 0 && rate > 0 && bytes <= m_total) {
            const auto left = static_cast<long>(static_cast<double>(m_total - bytes) / rate);
            size += std::snprintf(line + size, sizeof line - static_cast<std::size_t>(size),
                                  ", %ld:%02ld left", left / 60, left % 60);
        }
        // The trailing blanks cover the end of a slightly longer line drawn before.
        std::fprintf(m_messages, "%s   ", line);
        std::fflush(m_messages);
        m_drawn = true;
    }

    // Blanks the line and returns the cursor to its start, so that the next message does not run
    // into it; does nothing when no line is on show.
    void clear()
    {
        if (!m_drawn)
            return;
        std::fprintf(m_messages, "\r%*s\r", 78, "");
        std::fflush(m_messages);
        m_drawn = false;
    }

private:
    bool m_enabled;
    std::FILE *m_messages;
    std::string m_name;
    std::uint64_t m_total;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last;
    bool m_drawn = false;
};

// Goes by the order of the written columns and leaves out zero counts; an empty result tells the
// caller that there is nothing to report.
std::string countList(const std::array<long, propertyCount> &counts,
                      const std::vector<Property> &written)
{
    std::string text;
    for (const Property property : written) {
        const long count = counts[static_cast<std::size_t>(property)];
        if (count > 0)
            text += (text.empty() ? "" : ", ") + std::string(info(property).name) + " "
                + std::to_string(count);
    }
    return text;
}

// A short count is a failure. An empty text succeeds, as zero bytes are asked for and zero
// written.
bool writeAll(std::FILE *stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// Whether the values read lie outside the column's own span line, with room for the span's
// rounding to fewer decimals.
bool outsideSpan(const Span &span, const Span &seen)
{
    // A thousandth of the largest magnitude, but at least 0.001. For a span of 2 to 5000 the room
    // is 5: a value of 5004 passes and 5006 is outside.
    const double room
        = 1e-3 * std::max({1.0, std::fabs(span.min), std::fabs(span.max), span.max - span.min});
    return seen.min < span.min - room || seen.max > span.max + room;
}

// Thrown by run with a message that is already complete. It does not derive from std::exception,
// so deriveFile needs a catch of its own for it.
struct Failure
{
    int status;
    std::string message;
};

// The steps are ordered so that wrong options, unreadable headers and an undecidable unit are
// thrown before the output is opened. Problems met later also leave by exception, and the pending
// file is committed as the last step before the summary.
int run(const std::string &inputPath, const std::string &outputPath, const RunOptions &options,
        std::FILE *messages)
{
    const bool fromStdin = inputPath == "-";
    const std::string name = fromStdin ? "<stdin>" : inputPath;
    std::FILE *inputStream = nullptr;
    if (fromStdin) {
        platform::setBinaryMode(stdin);
        inputStream = stdin;
    } else {
        inputStream = std::fopen(inputPath.c_str(), "rb");
        if (!inputStream)
            throw Failure {dataError, name + ": cannot open: " + std::strerror(errno)};
    }
    ByteSource source(inputStream, !fromStdin, name);
    // Stays 0 for stdin and for anything that is not a regular file, where no size can be relied
    // on.
    std::uint64_t totalBytes = 0;
    if (!fromStdin) {
        std::error_code error;
        if (fs::is_regular_file(inputPath, error))
            totalBytes = fs::file_size(inputPath, error);
    }

    const OutputFormat format = outputFormat(outputPath, options.format);
    if (!outputPath.empty() && !fromStdin) {
        std::error_code error;
        // Compares the files themselves and not their paths, so a link or another spelling of the
        // path is caught too. The test for existence comes first because a new output has nothing
        // to compare.
        if (fs::exists(outputPath, error) && fs::equivalent(inputPath, outputPath, error))
            throw Failure {usageError, name + ": refusing to write the output over the input"};
    }

    LineReader lines(source);
    const bool cnvName
        = endsWithIgnoringCase(inputPath, ".cnv") || endsWithIgnoringCase(inputPath, ".cnv.gz");
    const Layout layout = readLayout(lines, cnvName);
    // The .cnv header is built from the input's own header lines, which other kinds of input do
    // not have.
    if (format == OutputFormat::cnv && layout.kind != FileKind::cnv)
        throw Failure {usageError, name + ": a .cnv output needs a .cnv input; write CSV instead"};

    Job job;
    job.inputName = name;
    job.layout = &layout;
    job.choice = chooseColumns(layout, options.columns, name);
    job.format = format;
    job.digits = options.digits;
    job.skipBad = options.skipBad;
    // CRLF is carried over for .cnv alone; CSV lines end with a plain line feed whatever the input
    // used.
    job.lineEnd = lines.crlf() && format == OutputFormat::cnv ? "\r\n" : "\n";
    // With no flag in the input this text stands for missing values, and cnvHeader adds a line
    // that declares it.
    job.badFlagText = layout.badFlag ? layout.badFlagText : "-9.990e-29";
    job.settings.salinityInput = job.choice.conductivity < 0;
    job.settings.scale = job.choice.scale;
    job.settings.referencePressure = options.referencePressure;
    // A latitude given as an option goes before the one found in the header.
    if (const auto latitude = options.latitude ? options.latitude : layout.latitude)
        job.settings.latitude = latitudeOf(*latitude);

    // Naming no property asks for all of them, in the order of propertyInfos.
    std::vector<Property> wanted = options.add;
    if (wanted.empty()) {
        for (const auto &entry : propertyInfos())
            wanted.push_back(entry.property);
    }
    for (const Property property : wanted) {
        if (property == Property::depth && !job.settings.latitude) {
            say(messages, name, "no latitude in the header and no --latitude: depth is left out");
            continue;
        }
        // A repeated property is dropped, so written holds each one once and in the order first
        // asked for. The rows, both headers and the counts all follow this list, and wanted is the
        // same set for computeRow.
        if (std::find(job.written.begin(), job.written.end(), property) == job.written.end()) {
            job.written.push_back(property);
            job.settings.wanted[static_cast<std::size_t>(property)] = true;
        }
    }

    // The first rows: read before anything is decided on their values.
    auto readBlock = [&](Block &block, bool &ended) {
        block.clear();
        std::string_view line;
        // A block comes back without rows just when the input has ended, as neither limit can be
        // met before a row is added.
        while (block.rowCount() < blockRows && block.text.size() < blockBytes) {
            if (!lines.next(line)) {
                ended = true;
                break;
            }
            const std::string_view trimmed = trim(line);
            // Whatever follows the end marker is not read.
            if (!layout.endMarker.empty() && trimmed == layout.endMarker) {
                ended = true;
                break;
            }
            // Blank lines are dropped, but the number stored with a row is still its place in the
            // input. The untrimmed line is kept, so a .cnv output can repeat it exactly.
            if (!trimmed.empty())
                block.append(line, lines.lineNumber());
        }
    };
    bool ended = false;
    auto first = std::make_unique<Block>();
    readBlock(*first, ended);

    // The workers need the unit, so it is settled on the first block, at most 4096 rows, before
    // any is submitted. Rows that do not split or read properly are passed over here; processBlock
    // judges them later.
    if (job.choice.conductivity >= 0 && !job.choice.unit) {
        RowScratch scratch;
        std::optional<double> largest;
        for (std::size_t r = 0; r < first->rowCount(); ++r) {
            splitRow(first->row(r), layout.delimiter, scratch);
            const auto column = static_cast<std::size_t>(job.choice.conductivity);
            double value = 0;
            if (scratch.fields.size() == layout.columns.size()
                && readField(scratch.fields[column], layout, value) == FieldStatus::value)
                largest = std::max(largest.value_or(value), value);
        }
        const std::string &columnName
            = layout.columns[static_cast<std::size_t>(job.choice.conductivity)].name;
        job.choice.unit = largest ? unitFromMagnitude(*largest) : std::nullopt;
        if (!job.choice.unit) {
            throw Failure {dataError,
                           name + ": the unit of conductivity column " + columnName
                               + " is not named and its values"
                               + (largest ? " (largest " + formatValue(*largest, '.') + ")" : "")
                               + " do not tell it: give it with --conductivity " + columnName
                               + ":S/m, :mS/cm or :uS/cm"};
        }
        job.choice.notes.push_back(std::string("the unit of ") + columnName + " is not named: "
                                   + unitName(*job.choice.unit) + " judged from its values");
    }
    if (job.choice.unit)
        job.settings.unit = *job.choice.unit;

    if (!options.quiet) {
        for (const auto &note : job.choice.notes)
            say(messages, name, note);
        std::string chosen = describeChoice(layout, job.choice);
        if (job.settings.latitude) {
            chosen += "; latitude " + formatValue(job.settings.latitude->degrees, '.')
                + (options.latitude ? " (--latitude)" : " (" + layout.latitudeText + ")");
        }
        say(messages, name, chosen);
    }

    // The output: a pending file beside the target, or stdout. A .cnv header's span lines are
    // known only at the end: rewritten in place in a file, or the rows kept in an unnamed
    // temporary file until then for stdout.
    std::unique_ptr<platform::PendingFile> pending;
    std::FILE *out = stdout;
    std::FILE *spool = nullptr;
    if (!outputPath.empty()) {
        // Caught here to name the output; the general handler in deriveFile would put the input's
        // name in front.
        try {
            pending = std::make_unique<platform::PendingFile>(outputPath);
        } catch (const std::system_error &error) {
            throw Failure {dataError, outputPath + ": " + error.what()};
        }
        out = pending->stream();
    } else {
        platform::setBinaryMode(stdout);
    }
    std::FILE *rowsOut = out;
    if (format == OutputFormat::cnv && !pending) {
        // A tmpfile is removed by the library when it is closed, so the rows leave nothing behind.
        spool = std::tmpfile();
        if (!spool)
            throw Failure {dataError, name + ": no temporary file for the rows"};
        rowsOut = spool;
    }
    // Closes the spool on every way out of run, exceptions included, and does nothing when there
    // is none.
    struct SpoolCloser
    {
        std::FILE *file;
        ~SpoolCloser()
        {
            if (file)
                std::fclose(file);
        }
    } spoolCloser {spool};
    // The buffer has to be set before the first write to the stream, hence ahead of the header.
    std::setvbuf(rowsOut, nullptr, _IOFBF, 1 << 20);

    // Once a write has failed this stays false and later writes are skipped; the error is raised
    // after the loop.
    bool written = true;
    // A CSV header is final at once. A .cnv file gets a placeholder to be overwritten, and a .cnv
    // on stdout gets nothing yet, because its rows go to the spool first.
    if (format == OutputFormat::csv)
        written = writeAll(out, csvHeader(job));
    else if (pending)
        written = writeAll(out, cnvHeader(job, nullptr, nullptr));

    BlockStats total;
    std::array<bool, 3> spanWarned {};
    // The same order as in processBlock, so that index i here matches total.inputSpan[i].
    const std::array<int, 3> used
        = {job.choice.pressure, job.choice.temperature,
           job.choice.conductivity >= 0 ? job.choice.conductivity : job.choice.salinity};
    Progress progress(options.progress && !options.quiet, messages, name, totalBytes);
    std::optional<RowProblem> failure;
    {
        // hardware_concurrency may return 0 when the number is unknown.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned jobs = options.jobs == 0 ? cores : options.jobs;
        // The blocks outlive the workers, which may still be on one when a failure ends the loop.
        std::vector<std::unique_ptr<Block>> owned;
        Workers workers(jobs > 1 ? jobs : 0, job);
        // Bounds the memory and keeps the workers supplied: 4 jobs allow 9 blocks, one in work and
        // one waiting for each worker, and one more for the writer. A single job has no threads
        // and handles one block at a time.
        const std::size_t inFlightMost = jobs > 1 ? 2 * jobs + 1 : 1;
        std::deque<Block *> inFlight;
        owned.push_back(std::move(first));
        // An input without rows submits nothing, the loop ends at once, and the output is a header
        // alone.
        if (owned.back()->rowCount() > 0) {
            workers.submit(owned.back().get());
            inFlight.push_back(owned.back().get());
        }
        // Blocks already written, taken again so that their buffers are reused.
        std::vector<Block *> free;
        for (;;) {
            while (!ended && inFlight.size() < inFlightMost) {
                Block *block = nullptr;
                if (!free.empty()) {
                    block = free.back();
                    free.pop_back();
                } else {
                    owned.push_back(std::make_unique<Block>());
                    block = owned.back().get();
                }
                readBlock(*block, ended);
                if (block->rowCount() == 0) {
                    free.push_back(block);
                    break;
                }
                workers.submit(block);
                inFlight.push_back(block);
            }
            if (inFlight.empty())
                break;
            // The oldest block is awaited even if a later one is done sooner, which keeps the
            // output and the skipped rows in input order.
            Block *block = inFlight.front();
            inFlight.pop_front();
            workers.wait(block);
            written = written && writeAll(rowsOut, block->out);
            total.add(block->stats);
            for (std::size_t i = 0; i < used.size(); ++i) {
                const auto &span = layout.columns[static_cast<std::size_t>(used[i])].span;
                // Tested on the running total after each block, and reported once for a column.
                if (!spanWarned[i] && span && total.inputSpan[i]
                    && outsideSpan(*span, *total.inputSpan[i])) {
                    spanWarned[i] = true;
                    const auto &seen = *total.inputSpan[i];
                    say(messages, name,
                        "warning: column " + layout.columns[static_cast<std::size_t>(used[i])].name
                            + " has values from " + formatValue(seen.min, '.') + " to "
                            + formatValue(seen.max, '.') + ", outside its span line ("
                            + formatValue(span->min, '.') + ", " + formatValue(span->max, '.')
                            + "): are the columns named right?");
                }
            }
            // The good rows ahead of the bad one have just been written and counted. Blocks after
            // this one are given up, and the destructor of Workers waits for those still being
            // worked on.
            if (block->failure) {
                failure = block->failure;
                break;
            }
            progress.update(total.rows, source.consumed());
            free.push_back(block);
        }
    }
    progress.clear();
    // Thrown after the workers are gone and the progress line is cleared, so the message starts on
    // a line of its own.
    if (failure)
        throw Failure {dataError, placeText(name, failure->line, failure->what)};

    if (format == OutputFormat::cnv) {
        // Built from the same job as the placeholder, now with the spans and the number of rows
        // written.
        const std::string header = cnvHeader(job, &total.derivedSpan, &total.rows);
        if (pending) {
            written = written && std::fseek(out, 0, SEEK_SET) == 0 && writeAll(out, header);
        } else {
            // The header goes out first, then the spool is flushed and rewound so that the rows
            // can be read back and copied behind it.
            written = written && writeAll(out, header) && std::fflush(spool) == 0
                && std::fseek(spool, 0, SEEK_SET) == 0;
            std::vector<char> buffer(1 << 16);
            for (std::size_t n;
                 written && (n = std::fread(buffer.data(), 1, buffer.size(), spool)) > 0;)
                written = writeAll(out, std::string_view(buffer.data(), n));
        }
    }
    // Buffered bytes may fail to reach the disk only now, so both streams are flushed before
    // success is assumed. When they are the same stream the second flush has nothing to do.
    if (!written || std::fflush(rowsOut) != 0 || std::fflush(out) != 0)
        throw Failure {dataError,
                       (outputPath.empty() ? std::string("stdout") : outputPath)
                           + ": cannot write: " + std::strerror(errno)};
    // Reached after the writes and flushes have succeeded, so an incomplete output is not
    // committed.
    if (pending) {
        try {
            pending->commit();
        } catch (const std::system_error &error) {
            throw Failure {dataError, outputPath + ": " + error.what()};
        }
    }

    const std::string target = outputPath.empty() ? "stdout" : outputPath;
    if (!options.quiet)
        say(messages, name, std::to_string(total.rows) + " scans written to " + target);
    // In the order of badInputs: pressure, temperature, then conductivity or salinity.
    const char *inputNames[3]
        = {"pressure", "temperature", job.settings.salinityInput ? "salinity" : "conductivity"};
    std::string bad;
    for (std::size_t i = 0; i < 3; ++i) {
        if (total.badInputs[i] > 0)
            bad += (bad.empty() ? "" : ", ") + std::string(inputNames[i]) + " "
                + std::to_string(total.badInputs[i]);
    }
    // This and the reports below are printed even when quiet is set, because they concern the data
    // and not the progress of the run.
    if (!bad.empty())
        say(messages, name, "scans with a missing, bad-flagged or non-finite value: " + bad);
    if (const auto text = countList(total.missing, job.written); !text.empty())
        say(messages, name, "outputs written as missing: " + text);
    // These are included in the missing outputs of the line above, so the two counts must not be
    // added.
    if (const auto text = countList(total.floatErrors, job.written); !text.empty())
        say(messages, name, "of them floating-point errors: " + text);
    if (const auto text = countList(total.outsideRange, job.written); !text.empty())
        say(messages, name, "outside the formulas' published ranges, computed as given: " + text);
    if (total.skipped > 0) {
        say(messages, name, std::to_string(total.skipped) + " malformed scans skipped");
        for (const auto &problem : total.skippedFirst)
            std::fprintf(messages, "%s\n", placeText(name, problem.line, problem.what).c_str());
    }
    return success;
}

} // namespace

// An explicit option wins; otherwise the path's ending decides. An empty path, meaning stdout,
// gives CSV.
OutputFormat outputFormat(const std::string &outputPath, const std::optional<OutputFormat> &option)
{
    if (option)
        return *option;
    return endsWithIgnoringCase(outputPath, ".cnv") ? OutputFormat::cnv : OutputFormat::csv;
}

// The one place where exceptions become an exit status, so none derived from std::exception
// reaches the caller. The general handler comes last, as it would take the more specific ones if
// they derive from it, and it adds the input's path because such an error's text does not name a
// file.
int deriveFile(const std::string &inputPath, const std::string &outputPath,
               const RunOptions &options, std::FILE *messages)
{
    try {
        return run(inputPath, outputPath, options, messages);
    } catch (const Failure &failure) {
        std::fprintf(messages, "%s\n", failure.message.c_str());
        return failure.status;
    } catch (const UsageError &error) {
        std::fprintf(messages, "%s\n", error.what());
        return usageError;
    } catch (const DataError &error) {
        std::fprintf(messages, "%s\n", error.what());
        return dataError;
    } catch (const InputError &error) {
        std::fprintf(messages, "%s\n", error.what());
        return dataError;
    } catch (const std::exception &error) {
        std::fprintf(messages, "%s: %s\n", inputPath.c_str(), error.what());
        return dataError;
    }
}

} // namespace halorin::derive
