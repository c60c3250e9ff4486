// SPDX-License-Identifier: MIT
// The built halorin-derive as a user runs it: exit statuses, messages, gzip and stdin input,
// several inputs, the .cnv round trip, and an output that is never left half written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the built program as a child process and judges it from outside, by its exit status, its
// two output streams and the files it leaves. ProgramTest gives each test a folder of its own, and
// run() starts the program with redirected streams, waits for it and returns a Result. The tests
// compare that with expected files or with the output of another run. killMidFile starts the
// program itself instead, because it has to send a signal while the input is still open.
const std::string fixtures = HALORIN_DERIVE_FIXTURES;

std::string readFile(const fs::path &path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before a child process opens it.
void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// What a finished run left. The status is -1 when a signal ended the program, and 127 when it
// could not be started.
struct Result
{
    int status;
    std::string out;
    std::string err;
};

// A folder of its own for each test, removed afterwards.
class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the same test at the same time out of each other's
        // folder.
        m_folder = fs::temp_directory_path()
            / ("halorin-derive-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path path(const std::string &name) const { return m_folder / name; }

    // Hidden names are listed too, so a temporary file left behind would be seen whatever it is
    // called. The names are sorted because a directory has no fixed order.
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the program with stdin from a file of stdinText.
    Result run(const std::vector<std::string> &args, const std::string &stdinText = "") const
    {
        // Files and not pipes carry the streams, so neither side can block on a full pipe while
        // the other waits. The input is written before the fork, so the child finds it complete.
        writeFile(path(".stdin"), stdinText);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int in = ::open(path(".stdin").c_str(), O_RDONLY);
            const int out = ::open(path(".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(path(".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            // execv wants pointers that are not const, hence the casts. They point into args,
            // which outlives the call, and the list has to end with a null pointer.
            std::vector<char *> argv {const_cast<char *>(HALORIN_DERIVE_PROGRAM)};
            for (const auto &arg : args)
                argv.push_back(const_cast<char *>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Read only after waitpid, when the child has ended and its output is complete.
        Result result {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(path(".stdout")),
                       readFile(path(".stderr"))};
        // Removed again so that filesInFolder lists only what the program and the test itself have
        // left.
        for (const char *name : {".stdin", ".stdout", ".stderr"})
            fs::remove(path(name));
        return result;
    }

    fs::path m_folder;
};

TEST_F(ProgramTest, ExitStatusesAndMessages)
{
    const std::string cast = fixtures + "/cast.cnv";
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string message; // in stderr, or stdout for --version
    };
    // Status 2 stands for a command line that cannot be carried out, 1 for an input that cannot be
    // opened or read. The same glued row gives 1 on its own and 0 with --skip-bad, where it is
    // still reported. An empty message is found in any text, so the first case checks the status
    // alone.
    const Case cases[] = {
        {{cast, "-q"}, 0, ""},
        {{"--version"}, 0, HALORIN_PROJECT_VERSION},
        {{"--help"}, 0, "--reference-pressure"},
        {{cast, "--add", "salinity,bogus"}, 2, "unknown property \"bogus\""},
        {{cast, "--latitude", "91"}, 2, "--latitude"},
        {{cast, cast}, 2, "several inputs need --output-dir"},
        {{cast, "--pressure", "PRESSURE"}, 2, "no column named \"PRESSURE\" for --pressure"},
        {{fixtures + "/units_row.csv", "--format", "cnv"}, 2, "a .cnv output needs a .cnv input"},
        {{fixtures + "/no-such-file.cnv"}, 1, "no-such-file.cnv: cannot open"},
        {{fixtures + "/glued_fields.cnv"},
         1,
         "glued_fields.cnv:9: expected 3 fields, found 2 (two values written without a blank "
         "between them?)"},
        {{fixtures + "/glued_fields.cnv", "--skip-bad"},
         0,
         "glued_fields.cnv: 1 malformed scans skipped\n" + fixtures
             + "/glued_fields.cnv:9: expected 3 fields, found 2 (two values written without a "
               "blank between them?)\n"},
    };
    for (const Case &c : cases) {
        std::string joined;
        for (const auto &arg : c.args)
            joined += arg + " ";
        SCOPED_TRACE(joined);
        const Result result = run(c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        // Help and version are answers and go to stdout, while errors and notes go to stderr.
        if (c.args.front() == "--version" || c.args.front() == "--help")
            EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
        else
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(ProgramTest, Notes)
{
    struct Case
    {
        std::string file;
        std::vector<std::string> extra;
        int status;
        std::string message;
    };
    // Notes accompany a successful run, so the status is 0 throughout. The latitude from the
    // header shows the conversion: 25 + 27.85 / 60 = 25.464167, negative for S. The last case
    // shows that the option wins over the latitude that sections.tsv has in its own header.
    const Case cases[] = {
        {"swapped_columns.cnv",
         {},
         0,
         "warning: column t090C has values from 19.000000 to 20.000000, outside its span line "
         "(4.900000, 5.000000): are the columns named right?"},
        {"duplicate_name.cnv",
         {},
         0,
         "t090C names columns 2 and 4 (counted from 1): column 2 is used"},
        {"secondary_sensors.cnv", {}, 0, "temperature \u2190 t090C"},
        {"units_in_names.csv",
         {},
         0,
         "no latitude in the header and no --latitude: depth is left out"},
        {"units_in_names.csv", {}, 0, "conductivity \u2190 COND, mS/cm, converted to S/m"},
        {"crlf.cnv", {}, 0, "latitude -25.464167 (* NMEA Latitude = 25 27.85 S)"},
        {"sections.tsv", {}, 0, "the unit of COND is not named: S/m judged from its values"},
        {"sections.tsv", {"--latitude", "10"}, 0, "latitude 10.000000 (--latitude)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args {fixtures + "/" + c.file};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result result = run(args);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(ProgramTest, AmbiguousConductivityUnitAsksForIt)
{
    // The largest value, 510, could be fresh water in uS/cm or nonsense, so the program has to ask
    // and not guess.
    writeFile(path("fresh.csv"), "PRES,TEMP,COND\n1,10,500\n2,10,510\n");
    const Result result = run({path("fresh.csv").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("give it with --conductivity COND:S/m, :mS/cm or :uS/cm"),
              std::string::npos)
        << result.err;
    // With the unit named the same file is read. 500 uS/cm is 0.05 S/m, which gives the small
    // ratio expected below; taken as S/m it would be ten thousand times larger.
    const Result named = run({path("fresh.csv").string(), "--conductivity", "COND:uS/cm", "-q",
                              "--add", "conductivity-ratio"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("1,10,500,0.011651\n"), std::string::npos) << named.out;
}

TEST_F(ProgramTest, StdinAndGzipGiveTheSameOutput)
{
    const std::string expected = readFile(fixtures + "/cast_salinity.expected.csv");
    const std::string plain = readFile(fixtures + "/cast_salinity.csv");
    EXPECT_EQ(run({"-", "--latitude", "30", "-q"}, plain).out, expected);

    // gzip's magic bytes, not the name, tell compressed input; two members one after another
    // are one stream, as gzip writes them.
    const auto compress = [](const std::string &text) {
        // compressBound allows for the zlib wrapper. The extra bytes cover the longer gzip header
        // and trailer, so that the single deflate call below can finish the stream.
        uLongf size = compressBound(static_cast<uLong>(text.size())) + 64;
        std::string out(size, '\0');
        z_stream stream {};
        // Adding 16 to the window bits makes zlib write a gzip wrapper in place of its own.
        deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        // The buffer was sized for the worst case and is cut to the bytes really written.
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    };
    // Splits just after the first line end from the middle on, so that both members hold whole
    // lines.
    const auto half = plain.find('\n', plain.size() / 2) + 1;
    const std::string gzipped = compress(plain.substr(0, half)) + compress(plain.substr(half));
    writeFile(path("cast.csv"), gzipped);
    EXPECT_EQ(run({path("cast.csv").string(), "--latitude", "30", "-q"}).out, expected);
    EXPECT_EQ(run({"-", "--latitude", "30", "-q"}, gzipped).out, expected);

    // The trailer of a gzip member is 8 bytes long, so cutting 30 removes all of it and some of
    // the compressed data too. The program must report this and not pass off the shortened rows as
    // a whole file.
    writeFile(path("cut.csv.gz"), gzipped.substr(0, gzipped.size() - 30));
    const Result cut = run({path("cut.csv.gz").string(), "--latitude", "30", "-q"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("the compressed data ends early"), std::string::npos) << cut.err;
}

TEST_F(ProgramTest, SeveralInputsEachToItsOwnOutput)
{
    // Each output takes its name from its input, with the ending .csv, in the folder given.
    const Result result = run({fixtures + "/cast.cnv", fixtures + "/cast_salinity.csv",
                               "--output-dir", m_folder.string(), "--latitude", "30", "-q"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(filesInFolder(), (std::vector<std::string> {"cast.csv", "cast_salinity.csv"}));
    EXPECT_EQ(readFile(path("cast_salinity.csv")),
              readFile(fixtures + "/cast_salinity.expected.csv"));
    // One bad input does not stop the others; the status tells.
    const Result mixed = run(
        {fixtures + "/glued_fields.cnv", fixtures + "/cast.cnv", "-o", m_folder.string(), "-q"});
    EXPECT_EQ(mixed.status, 1);
    // The listing is unchanged: cast.csv was written again after the failed input, and there is no
    // glued_fields.csv, not even a partial one.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string> {"cast.csv", "cast_salinity.csv"}));
}

// cnv -> cnv -> CSV: the first output's rows keep the input's text, and read back, every column
// it added equals the same property derived again.
TEST_F(ProgramTest, CnvRoundTrip)
{
    const std::string derived = path("derived.cnv").string();
    ASSERT_EQ(run({fixtures + "/cast.cnv", "-o", derived, "-q"}).status, 0);
    const std::string cnv = readFile(derived);
    std::istringstream input(readFile(fixtures + "/cast.cnv"));
    std::istringstream output(cnv);
    std::string inLine;
    std::string outLine;
    // Both headers are skipped up to *END*, since the output's header has more lines than the
    // input's. After that the two streams stand at the same row.
    while (std::getline(input, inLine) && inLine != "*END*") { }
    while (std::getline(output, outLine) && outLine != "*END*") { }
    int rows = 0;
    while (std::getline(input, inLine)) {
        ASSERT_TRUE(std::getline(output, outLine));
        // Only the start of the line is compared, because the derived columns are appended after
        // the input's own text.
        EXPECT_EQ(outLine.substr(0, inLine.size()), inLine);
        ++rows;
    }
    EXPECT_EQ(rows, 3);
    // Four columns of the input and twelve derived ones make 16, so the last has the number 15.
    EXPECT_NE(cnv.find("# nquan = 16\n"), std::string::npos);
    EXPECT_NE(cnv.find("# name 15 = sound-speed: Sound Velocity, Chen-Millero [m/s]\n"),
              std::string::npos);
    EXPECT_NE(cnv.find("# span 5 =  35.000000,  39.999996"), std::string::npos) << cnv;

    const Result csv = run({derived, "-q"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> header;
    {
        // Titles with a comma are quoted: split outside quotes.
        std::string cell;
        bool quoted = false;
        for (const char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted) {
                header.push_back(cell);
                cell.clear();
            } else
                cell += c;
        }
        header.push_back(cell);
    }
    // Reading the derived file adds the twelve properties once more: 16 + 12 = 28.
    ASSERT_EQ(header.size(), 28u);
    int compared = 0;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        // getline gives no cell after a final comma, so a row whose last value is missing would
        // come out one cell short.
        if (line.back() == ',')
            cells.emplace_back();
        ASSERT_EQ(cells.size(), 28u) << line;
        // Columns 0 to 3 are the input's own, and 4 to 15 are those the first run added.
        for (std::size_t i = 4; i < 16; ++i) {
            // Column i is what the first run wrote as i; column i + 12 the same derived again,
            // under the same title.
            EXPECT_EQ(header[i + 12], header[i]);
            const std::string &again = cells[i + 12];
            // A .cnv output writes the bad flag for a missing value, and a CSV output leaves the
            // field empty. The flag is copied through as the input's text, so it is turned into an
            // empty cell before the comparison.
            EXPECT_EQ(cells[i] == "-9.990e-29" ? "" : cells[i], again) << header[i];
            ++compared;
        }
    }
    // Three rows of twelve columns. The count makes sure that the comparison ran at all, as a loop
    // over no rows would pass unnoticed.
    EXPECT_EQ(compared, 36);
}

// Many blocks, worked on by one thread or several: the same rows in the same order.
TEST_F(ProgramTest, SameOutputWhateverTheThreads)
{
    std::string text = "PRES,TEMP,COND\n";
    // The values vary from row to row, so blocks put out in the wrong order would change the text.
    // The first row is "0.0,2.5,3.25" and the next "1.1,3.5,4.25".
    for (int i = 0; i < 30000; ++i) {
        text += std::to_string(i % 6000) + "." + std::to_string(i % 10) + ","
            + std::to_string(2 + i % 25) + ".5," + std::to_string(3 + i % 2) + ".25\n";
    }
    writeFile(path("long.csv"), text);
    const Result one = run({path("long.csv").string(), "--jobs", "1", "-q", "--latitude", "45"});
    ASSERT_EQ(one.status, 0) << one.err;
    // 30000 rows and the header line.
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 30001);
    for (const char *jobs : {"2", "3"}) {
        const Result many
            = run({path("long.csv").string(), "--jobs", jobs, "-q", "--latitude", "45"});
        EXPECT_EQ(many.status, 0) << many.err;
        // Compared inside EXPECT_TRUE, so that a failure does not print two outputs of 30000 rows.
        EXPECT_TRUE(many.out == one.out) << jobs;
    }
}

// To stdout a .cnv output's rows wait in a temporary file until the spans are known: the same
// bytes as written to a file.
TEST_F(ProgramTest, CnvToStdoutAsToAFile)
{
    const std::string file = path("derived.cnv").string();
    // The blank after the first comma is deliberate: the list has to accept it. The input has four
    // columns, so salinity becomes number 4 and density number 5, as checked at the end.
    const std::vector<std::string> options {"-q", "--add", "salinity, density,depth"};
    std::vector<std::string> toFile {fixtures + "/cast.cnv", "-o", file};
    toFile.insert(toFile.end(), options.begin(), options.end());
    ASSERT_EQ(run(toFile).status, 0);
    for (const std::vector<std::string> &toStdout :
         {std::vector<std::string> {fixtures + "/cast.cnv", "--format", "cnv"},
          std::vector<std::string> {fixtures + "/cast.cnv", "--format", "cnv", "-o", "-"}}) {
        // A .cnv output asked for with --format goes to stdout both without -o and with "-o -",
        // and the two must give the same bytes.
        std::vector<std::string> args = toStdout;
        args.insert(args.end(), options.begin(), options.end());
        const Result result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, readFile(file));
    }
    EXPECT_NE(readFile(file).find("# name 5 = density: Density, In Situ [kg/m^3]\n"),
              std::string::npos);
}

TEST_F(ProgramTest, RefusesToWriteOverItsInput)
{
    const fs::path input = path("cast.cnv");
    // Works on a copy, so that a failure of this test cannot overwrite the fixture.
    fs::copy_file(fixtures + "/cast.cnv", input);
    const std::string before = readFile(input);
    const Result result = run({input.string(), "-o", input.string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("refusing to write the output over the input"), std::string::npos);
    EXPECT_EQ(readFile(input), before);
    // Through another name of the same file too.
    fs::create_symlink(input, path("link.cnv"));
    EXPECT_EQ(run({input.string(), "-o", path("link.cnv").string()}).status, 2);
    EXPECT_EQ(readFile(input), before);
}

TEST_F(ProgramTest, FailedRunLeavesTheTargetAsItWas)
{
    const fs::path target = path("out.csv");
    writeFile(target, "the old output\n");
    // The malformed row is met after the header has been read, and without --skip-bad it ends the
    // run. The old text has to survive, and the listing shows that no temporary file stayed beside
    // it.
    const Result result = run({fixtures + "/glued_fields.cnv", "-o", target.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(readFile(target), "the old output\n");
    EXPECT_EQ(filesInFolder(), std::vector<std::string> {"out.csv"});
    // A successful one replaces it, keeping its permissions.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(run({fixtures + "/cast.cnv", "-o", target.string(), "-q"}).status, 0);
    EXPECT_EQ(readFile(target), readFile(fixtures + "/cast.expected.csv"));
    // The new file takes the place of the old one, so the permissions have to be carried over on
    // purpose; 0640 was set above to tell them from a default such as 0644.
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(filesInFolder(), std::vector<std::string> {"out.csv"});
}

// The program killed while it writes a long input coming through a pipe: the target keeps its
// old text and no temporary file is left. Returns false when the child could not be set up.
// Without /proc (a mount namespace of its own with an empty /proc) the program cannot link an
// unnamed file and writes a named temporary one, which must exist while it runs and be gone
// after the signal.
bool killMidFile(const fs::path &folder, int signal, bool withoutProc)
{
    // The old text is written anew on each call, so that calls for several signals can share one
    // folder.
    const fs::path target = folder / "out.cnv";
    writeFile(target, "the old output\n");
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[0], 0);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // Keeps the program's notes out of the test's own output.
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 2);
        // The mounts are made private before the tmpfs covers /proc; otherwise the change could
        // spread to the rest of the system. These steps need privileges, and status 77 tells the
        // parent that one of them failed, as distinct from a failure of the program.
        if (withoutProc
            && (::unshare(CLONE_NEWNS) != 0
                || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0))
            ::_exit(77);
        ::execl(HALORIN_DERIVE_PROGRAM, HALORIN_DERIVE_PROGRAM, "-", "--format", "cnv", "-o",
                target.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[0]);
    std::string text = readFile(fixtures + "/cast.cnv");
    // Keeps the header up to and including the *END* line, whose six characters are "*END*" and
    // the newline. The rows are then made up in the loop.
    text = text.substr(0, text.find("*END*\n") + 6);
    for (int i = 0; i < 50000; ++i)
        text += "   1000.000    10.0000   4.000000  0.000e+00\n";
    // Well past the first blocks, which are then written to the pending file. A child that
    // could not be set up has gone: the write fails with EPIPE, ignored here.
    ::signal(SIGPIPE, SIG_IGN);
    // The text is over 2 MB, 50000 rows of 45 bytes, far more than a pipe holds by default. The
    // write therefore returns in full only after the child has read most of it.
    const bool written
        = ::write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Gives the child time to work on what it has read. The pipe's write end stays open until
    // after the signal, so the child cannot see the end of its input and finish by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    // WNOHANG returns at once, with 0 while the child is still running. Only the status 77 counts
    // as a failed set-up; any other early end goes on to fail the checks below.
    if (::waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        ::close(pipeEnds[1]);
        return false;
    }
    EXPECT_TRUE(written);
    std::size_t running = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder))
        ++running;
    // While the program runs, an unnamed temporary file does not show in the folder, so the target
    // stands alone. A named one makes two entries, which proves that the fallback was really in
    // use.
    EXPECT_EQ(running, withoutProc ? 2u : 1u);
    ::kill(pid, signal);
    ::waitpid(pid, &status, 0);
    ::close(pipeEnds[1]);
    // The program must end by the signal itself and not by an exit status after cleaning up, so
    // that a shell or script sees that it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(readFile(target), "the old output\n");
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> {"out.cnv"});
    return true;
}

TEST_F(ProgramTest, KilledMidFileLeavesTheTargetAsItWas)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(signal);
        // This mode needs no privileges, so a false here is a failure and not a reason to skip.
        ASSERT_TRUE(killMidFile(m_folder, signal, false));
    }
}

// SIGKILL cannot be caught: a named temporary file would stay, which is why the unnamed one is
// used wherever it can be.
TEST_F(ProgramTest, KilledMidFileWithANamedTemporaryFile)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // GTEST_SKIP leaves the test at once, so the remaining signals are not tried when the
        // mount namespace cannot be set up.
        if (!killMidFile(m_folder, signal, true))
            GTEST_SKIP() << "no mount namespace of its own here (not root?)";
    }
}

} // namespace
