// SPDX-License-Identifier: MIT
//
// The calculator window's handlers as the user meets them: µs per recalculation run, ns per
// key-filter call, and what the nine QLineEdit::setText calls of a run cost on their own, to see
// how much of a run is Qt's. A run should take well under 100 µs.
#include "numbers/number_text.h"
#include "tests/support/calculator_window.h"
#include "tests/support/modal_answerer.h"
#include "ui/calculator/tfrmmain.h"
#include "ui/toolkit/decimal_separator.h"
#include "ui/toolkit/tedit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

using halorin::test_support::fieldNames;
using halorin::test_support::FieldTexts;
using halorin::toolkit::TEdit;

// Created in main, after the application object and before the benchmarks run.
halorin::TfrmMain *window = nullptr;
// The texts the window starts with, before any handler ran.
FieldTexts startupTexts;

std::array<TEdit *, halorin::test_support::fieldCount> fields()
{
    std::array<TEdit *, halorin::test_support::fieldCount> result {};
    for (std::size_t i = 0; i < fieldNames.size(); ++i)
        result[i] = halorin::test_support::namedChild(window, fieldNames[i]);
    return result;
}

FieldTexts texts()
{
    return halorin::test_support::fieldTexts(window);
}

void setTexts(const FieldTexts &values)
{
    const auto edits = fields();
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(values[i]);
}

// Runs the handler once, watching for a modal window: a message box runs its own event loop, in
// which the answerer's timer fires, notes the box and closes it so the run can finish.
QString runWatchingForModals()
{
    halorin::test_support::ModalAnswerer watch;
    window->edPressureExit(window);
    QString seen;
    for (const auto &box : watch.boxes)
        seen += u'[' + box.text + u']';
    for (const QString &name : watch.windows)
        seen += u'[' + name + u']';
    return seen;
}

// Once per process: the handler on the start-up values shows no box and leaves nine numbers.
// Returns the error to skip with, or null.
const char *verifyStartupRun()
{
    static const std::string error = [] {
        for (std::size_t i = 0; i < fieldNames.size(); ++i)
            if (!fields()[i])
                return std::string("no field ") + fieldNames[i];
        setTexts(startupTexts);
        const auto before = texts();
        const QString modals = runWatchingForModals();
        const auto after = texts();
        std::string problem;
        if (!modals.isEmpty())
            problem += "a modal window appeared: " + modals.toStdString();
        bool unchanged = true;
        for (std::size_t i = 0; i < after.size(); ++i) {
            double value = NAN;
            if (!halorin::parseValue(after[i].toStdString(), halorin::toolkit::decimalSeparator(),
                                     value)
                || !std::isfinite(value))
                problem += std::string(fieldNames[i]) + " holds no number: \""
                    + after[i].toStdString() + "\"; ";
            unchanged = unchanged && after[i] == before[i];
            std::fprintf(stderr, "%-20s %-16s -> %s\n", fieldNames[i],
                         before[i].toStdString().c_str(), after[i].toStdString().c_str());
        }
        std::fprintf(stderr, "edPressureExit on the start-up values: %s, texts %s\n\n",
                     modals.isEmpty() ? "no modal window" : "MODAL WINDOW",
                     unchanged ? "unchanged" : "changed");
        return problem;
    }();
    return error.empty() ? nullptr : error.c_str();
}

// Paint requests left from an earlier benchmark should not land in the next one's timing.
void settle()
{
    QCoreApplication::processEvents();
}

// "startup": each run starts from the start-up texts, four of which it rewrites with other
// digits. The restore is left out by timing the handler alone with the steady clock (about 50 ns
// of clock reads here; PauseTiming costs microseconds).
// "unchanged": runs repeated on their own results, so every text written equals the one there.
void BM_edPressureExit(benchmark::State &state, bool fromStartup)
{
    if (const char *error = verifyStartupRun()) {
        state.SkipWithError(error);
        return;
    }
    settle();
    for (auto _ : state) {
        if (fromStartup)
            setTexts(startupTexts);
        const auto start = std::chrono::steady_clock::now();
        window->edPressureExit(window);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    settle();
}
BENCHMARK_CAPTURE(BM_edPressureExit, startup, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_edPressureExit, unchanged, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A typed character that is not Enter only decides its admission; no handler runs.
void BM_keyFilter(benchmark::State &state, char16_t typed)
{
    for (auto _ : state) {
        char16_t key = typed;
        window->edPressureKeyPress(nullptr, key);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK_CAPTURE(BM_keyFilter, digit, u'5');
BENCHMARK_CAPTURE(BM_keyFilter, rejected, u'a');

// The nine setText calls of a run, on the same fields with the texts the handler writes.
// "same" writes the texts already there, as repeated runs do; "alternating" switches between
// those and texts one last digit apart, as Qt does less for an unchanged text.
void BM_setTextNine(benchmark::State &state, bool alternate)
{
    if (const char *error = verifyStartupRun()) {
        state.SkipWithError(error);
        return;
    }
    const auto edits = fields();
    const auto first = texts();
    auto second = first;
    for (QString &text : second) {
        const QChar last = text.back();
        if (last.isDigit())
            text.back() = QChar(u'0' + (last.digitValue() + 1) % 10);
    }
    settle();
    bool useSecond = false;
    for (auto _ : state) {
        const auto &set = useSecond ? second : first;
        for (std::size_t i = 0; i < edits.size(); ++i)
            edits[i]->setText(set[i]);
        useSecond = alternate && !useSecond;
    }
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(first[i]);
    settle();
}
BENCHMARK_CAPTURE(BM_setTextNine, same, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_setTextNine, alternating, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Headless unless told otherwise; the platform is chosen when the application object starts.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Shown, as the handlers run on a visible window, where setText also schedules a repaint.
    const auto frmMain = halorin::test_support::createCalculator();
    frmMain->show();
    QCoreApplication::processEvents();
    window = frmMain.get();
    startupTexts = texts();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return 0;
}
