// SPDX-License-Identifier: MIT
//
// The calculator window under thousands of random actions: pasted and typed junk, megabyte
// texts, signs, both separators, exponents, huge and tiny numbers, Tab, Backtab, mouse clicks and
// Enter across the six fields, message boxes answered as they come. Every handler run is checked
// against a model of the validators and the equations; after every action, every field the
// program wrote still reads as a finite number.
//
// Seeded: HALORIN_RANDOM_SEED=<n> repeats a run, HALORIN_RANDOM_ACTIONS=<n> sets its length.
// The seed is printed at the start and with every failure.
#include "ui/calculator/tfrmmain.h"

#include "equations/float_errors.h"
#include "equations/seawater_equations.h"
#include "numbers/number_text.h"
#include "tests/support/calculator_window.h"
#include "tests/support/modal_answerer.h"
#include "ui/toolkit/decimal_separator.h"
#include "ui/toolkit/tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>

using halorin::TfrmMain;
using halorin::test_support::fieldNames;
using halorin::test_support::ModalAnswerer;
using halorin::test_support::SeenBox;
using halorin::test_support::useLocale;
using halorin::toolkit::TEdit;

namespace {

// The values index everything kept per field: `validation`, `fieldNames`, `fields`, `written` and
// the text arrays. The editable fields must come first, because loops up to `editableCount` and
// the `validation` table rely on that, and the results follow from `Depth` on.
enum Field {
    Latitude,
    Temp,
    Pressure,
    Conductivity,
    Ratio,
    Salinity,
    Depth,
    FreezePoint,
    SoundSpeed
};
constexpr int fieldCount = halorin::test_support::fieldCount;
constexpr int editableCount = halorin::test_support::editableFieldCount;
// Catches a field added to the enum or to the shared count alone. It can't notice a changed order,
// which would silently pair fields with the wrong names and ranges.
static_assert(SoundSpeed + 1 == fieldCount);

// What the validators do with each editable field: the value of text that does not parse, and
// the range a value is pulled back into.
struct Validation
{
    double fallback, low, high;
    bool message; // a clamp is reported
};
constexpr double unbounded = std::numeric_limits<double>::infinity();
// Rows follow the order of `Field`. Each fallback lies inside its own range, so text that does not
// parse is replaced without a message. For example, a temperature of 41 becomes 40 and counts one
// message, while a latitude of 95 becomes 90 silently.
constexpr Validation validation[editableCount] = {
    {30, -90, 90, false},
    {40, -2, 40, true},
    {10000, 0.01, 12000, true},
    {8.102554, 0.002, unbounded, true},
    {1.888091, 0.0005, unbounded, true},
    {40, 0.2, unbounded, true},
};

using Texts = halorin::test_support::FieldTexts;

// Uses the program's own parser and current separator, so the model takes a text as readable
// exactly when `parseValue` does. A refusal becomes an empty optional, which leaves the choice of
// a fallback to the caller.
std::optional<double> parse(const QString &text)
{
    double value = 0;
    if (!halorin::parseValue(text.toStdString(), halorin::toolkit::decimalSeparator(), value))
        return std::nullopt;
    return value;
}

// Expected texts are compared character by character with the fields, so they have to be written
// by the same formatter and with the same separator.
QString format(double value)
{
    return QString::fromStdString(
        halorin::formatValue(value, halorin::toolkit::decimalSeparator()));
}

// A text that formatValue writes for a finite value above 1.7E308, which parseValue refuses by
// design; a field may show one when a result lands there.
bool isUnreadableLargeText(const QString &text)
{
    // `std::from_chars` accepts only a point as the decimal separator, whatever the locale, so a
    // comma is turned into a point first.
    std::string point = text.toStdString();
    for (char &c : point) {
        if (c == ',')
            c = '.';
    }
    double value = 0;
    const auto [end, error] = std::from_chars(point.data(), point.data() + point.size(), value);
    // The whole text must be consumed, and formatting the value again must give the same text.
    // This excuses only a spelling the formatter itself produces. A value beyond the range of
    // double, such as 1.8e308, fails earlier with a range error.
    return error == std::errc() && end == point.data() + point.size() && std::isfinite(value)
        && std::fabs(value) > 1.7e308 && format(value) == text;
}

// What a handler run should leave in the nine fields, step by step as the handler computes:
// validated fields first, then each result until a computation raises a floating-point error.
class RunModel
{
public:
    // Only a reference is kept, so the texts passed in must outlive the model. `checkedRun` holds
    // both as locals and declares the texts first.
    explicit RunModel(const Texts &before) : before(before) { }

    // The validator's value for a field, the text it writes back and whether it shows a box.
    double validate(Field f)
    {
        const Validation &v = validation[f];
        // Reads the text from before the run, so a field is to be validated once per run and
        // before any result is written to it.
        double value = parse(before[f]).value_or(v.fallback);
        // With an infinite upper bound the second comparison is never true, so those fields are
        // only ever pulled up to their lower limit.
        if (value < v.low || value > v.high) {
            value = value < v.low ? v.low : v.high;
            messages += v.message ? 1 : 0;
        }
        // The text is rewritten even if the value was in range, so an odd spelling of a valid
        // number is expected to change to the formatter's spelling.
        expected[f] = format(value);
        return value;
    }

    // Runs one computation; on a floating-point error the run stops and later steps do nothing.
    template<class F, class... Args> std::optional<double> compute(F &&f, Args... args)
    {
        // Once set, `stopped` turns every later computation into an empty result, which `write`
        // ignores. The branches of `model` can therefore list their steps in a row without
        // checking for failure after each one.
        if (stopped)
            return std::nullopt;
        try {
            return halorin::checkedFloat(std::forward<F>(f), args...);
        } catch (const halorin::FloatingPointError &) {
            stopped = true;
            return std::nullopt;
        }
    }

    void write(Field f, std::optional<double> value)
    {
        // An empty value leaves `expected` unset, so `text` falls back to what the field showed
        // before the run.
        if (value)
            expected[f] = format(*value);
    }

    // The salinity as the handler reads it back from the text it wrote.
    std::optional<double> readBackSalinity(std::optional<double> written)
    {
        // The check of `stopped` matters when the salinity itself succeeded but a step between
        // writing it and reading it back failed.
        if (!written || stopped)
            return std::nullopt;
        // Requires that the salinity was written first, since the optional is dereferenced. Any
        // rounding done by the formatter thus reaches the later results. If the written text is
        // refused, as a value above 1.7E308 is, the unrounded number is used instead.
        return parse(*expected[Salinity]).value_or(*written);
    }

    // A field without an expected text must keep its old one, so the comparison also catches a
    // handler that touches a field it should leave alone.
    QString text(Field f) const { return expected[f].value_or(before[f]); }

    const Texts &before;
    std::array<std::optional<QString>, fieldCount> expected;
    int messages = 0;
    bool stopped = false;
};

using namespace halorin::seawater;

// The order of the computations in each branch is part of the expectation: it decides which
// results are already written when one raises an error. The last argument of `sal78` selects the
// direction, 0 giving salinity from a ratio and 1 giving a ratio from salinity.
RunModel model(Field left, const Texts &before)
{
    RunModel m(before);
    switch (left) {
    case Ratio: {
        const double R = m.validate(Ratio), T = m.validate(Temp), P = m.validate(Pressure);
        const auto S0 = m.compute(sal78, R, T, P, 0);
        m.write(Salinity, S0);
        // Needs only the validated ratio, yet it comes after `sal78`. If that raises an error, the
        // conductivity keeps its old text although it could have been computed.
        m.write(Conductivity, m.compute(conductivityFromRatio, R));
        if (const auto S = m.readBackSalinity(S0)) {
            m.write(FreezePoint, m.compute(freezingPoint, *S, P));
            m.write(SoundSpeed, m.compute(soundSpeed, *S, T, P));
        }
        break;
    }
    case Conductivity:
    case Pressure: {
        const double C = m.validate(Conductivity), T = m.validate(Temp);
        // Latitude is validated only when the pressure field is left. Validating it for
        // conductivity too would make the model expect a rewritten latitude text. The 0 is never
        // used, as the depth step has the same condition.
        const double LAT = left == Pressure ? m.validate(Latitude) : 0;
        const double P = m.validate(Pressure);
        const auto R = m.compute(ratioFromConductivity, C);
        // A failed ratio leaves nothing to pass on, so the salinity is skipped as well.
        const auto S0 = R ? m.compute(sal78, *R, T, P, 0) : std::nullopt;
        m.write(Salinity, S0);
        // The ratio is computed before the salinity but written after it, and only if the salinity
        // succeeded. An error in `sal78` therefore leaves both fields as they were.
        if (S0)
            m.write(Ratio, R);
        if (left == Pressure)
            m.write(Depth, m.compute(depthFromPressure, P, LAT, 0.0));
        // Comes after the depth step, so an error there also leaves the freezing point and the
        // sound speed unchanged.
        if (const auto S = m.readBackSalinity(S0)) {
            m.write(FreezePoint, m.compute(freezingPoint, *S, P));
            m.write(SoundSpeed, m.compute(soundSpeed, *S, T, P));
        }
        break;
    }
    case Latitude: {
        const double LAT = m.validate(Latitude), P = m.validate(Pressure);
        m.write(Depth, m.compute(depthFromPressure, P, LAT, 0.0));
        break;
    }
    case Salinity: {
        // The validated salinity is used directly in all the steps below, without a detour through
        // its text, because here it is an input and not a result.
        const double S = m.validate(Salinity), T = m.validate(Temp), P = m.validate(Pressure);
        const auto R = m.compute(sal78, S, T, P, 1);
        m.write(Ratio, R);
        if (R)
            m.write(Conductivity, m.compute(conductivityFromRatio, *R));
        // Needs no check of `R`: if an earlier computation failed, `stopped` is set and neither
        // this line nor the next writes anything.
        m.write(FreezePoint, m.compute(freezingPoint, S, P));
        m.write(SoundSpeed, m.compute(soundSpeed, S, T, P));
        break;
    }
    case Temp: {
        const double R = m.validate(Ratio), T = m.validate(Temp), P = m.validate(Pressure);
        const auto S0 = m.compute(sal78, R, T, P, 0);
        m.write(Salinity, S0);
        // Read back before the conductivity step, unlike in the ratio branch. `S` may thus hold a
        // value although the conductivity then fails; `compute` still skips the sound speed in
        // that case. The freezing point is not part of this run and must stay as it is.
        const auto S = m.readBackSalinity(S0);
        m.write(Conductivity, m.compute(conductivityFromRatio, R));
        if (S)
            m.write(SoundSpeed, m.compute(soundSpeed, *S, T, P));
        break;
    }
    default:
        ADD_FAILURE() << "no handler for field " << left;
    }
    return m;
}

// Texts a user might paste or type: numbers of every shape with either separator, signs,
// exponents from tiny to huge, and junk.
class TextMaker
{
public:
    explicit TextMaker(std::mt19937_64 &random) : random(random) { }

    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the algorithms of the
    // distributions to the library, so a seed repeats a run only with the same standard library.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    // The length is drawn from 0 to `maximum`, so the result may be empty. That is how `number`
    // also comes to produce fragments such as a lone sign, a lone separator or an exponent without
    // a mantissa.
    QString digits(int maximum)
    {
        QString s;
        for (int n = below(maximum + 1); n > 0; --n)
            s += QChar(u'0' + below(10));
        return s;
    }

    QString separator() { return chance(0.5) ? QStringLiteral(".") : QStringLiteral(","); }

    QString number()
    {
        QString s;
        if (chance(0.3))
            s += QString(below(3), u' ');
        const int sign = below(5);
        if (sign == 0)
            s += u'-';
        else if (sign == 1)
            s += u'+';
        s += chance(0.2) ? QStringLiteral("0") + digits(3) : digits(chance(0.1) ? 40 : 6);
        if (chance(0.6))
            s += separator() + digits(chance(0.1) ? 30 : 8);
        if (chance(0.3)) {
            s += chance(0.5) ? u'e' : u'E';
            if (chance(0.5))
                s += chance(0.5) ? u'-' : u'+';
            // One exponent in ten has no digits, as in "5e+". The wider draw goes up to 419, well
            // past the range of double in both directions, so overflow and underflow both occur.
            if (chance(0.9))
                s += QString::number(chance(0.5) ? below(20) : below(420));
        }
        if (chance(0.2))
            s += QString(below(3), u' ');
        return s;
    }

    QString junk()
    {
        // Besides ordinary characters this holds a no-break space, a middle dot and the Unicode
        // minus sign, which look like valid input but are different characters. The array ends in
        // a NUL, which the - 1 in the draw below leaves out.
        static const char16_t pieces[] = u"0123456789.,-+eE \t\u00A0\u00B7\u2212xX%$'_/";
        QString s;
        for (int n = below(12); n > 0; --n) {
            // The drawn code unit runs from 1 to 0xFFFE, so a NUL is never inserted.
            if (chance(0.15))
                s += QChar(static_cast<char16_t>(1 + below(0xFFFE))); // surrogates too
            else
                s += QChar(pieces[below(static_cast<int>(std::size(pieces)) - 1)]);
        }
        return s;
    }

    QString special()
    {
        // Many entries sit on a limit or just beyond it: 0.0005 is the lowest ratio and 0.0004999
        // is clamped, 12000 is the highest pressure and 12000.5 is clamped.
        static const char *const texts[]
            = {"",          "-",       ".",          ",",        "E5",
               "5e+",       "1,000.5", "1.7E308",    "1.7e308",  "1.70000000001E308",
               "1.8e308",   "-1e309",  "1e-400",     "4.9e-324", "1E70",
               "1e150",     "1e200",   "-273.2",     "-273.19",  "0.0005",
               "0.0004999", "0.2",     "0.002",      "0.01",     "12000",
               "12000.5",   "90",      "-90",        "1e3",      "NaN",
               "inf",       "0x1p3",   "35.1234567", "  0 ",     "0e999999999999999999999"};
        // Half of the texts get commas for points, so each locale meets both its own separator and
        // the other one. "1,000.5" then turns into "1,000,5".
        QString s = QString::fromLatin1(texts[below(static_cast<int>(std::size(texts)))]);
        if (chance(0.5))
            s.replace(u'.', u',');
        return s;
    }

    // A text of a megabyte or so; the field keeps its first 32767 characters.
    QString huge()
    {
        // Because the field cuts the text, the tail never arrives. The third form would be about
        // 111111 in full, but without its exponent it is a row of 32767 ones, far beyond double.
        // The second form loses its final 1 and is left as zeros.
        switch (below(4)) {
        case 0:
            return QString(1 << 20, u'9');
        case 1:
            return QStringLiteral("0") + separator() + QString(1 << 20, u'0') + u'1';
        case 2:
            return QString(1 << 20, u'1') + QStringLiteral("e-1048570");
        default:
            return QString(1 << 20, QChar(u'0' + below(10))) + separator() + junk();
        }
    }

    QString paste()
    {
        // Out of ten draws, on average two are junk, two are special texts and six are numbers.
        switch (below(10)) {
        case 0:
        case 1:
            return junk();
        case 2:
        case 3:
            return special();
        default:
            return number();
        }
    }

    // Characters to type, most of which the key filter drops.
    QString keys()
    {
        // Repeating the digits sets the weights: 40 of the 51 characters are digits. As in `junk`,
        // the - 1 in the draw keeps the terminating NUL out.
        static const char16_t typable[] = u"0123456789012345678901234567890123456789..,,--+eE a";
        QString s;
        for (int n = 1 + below(8); n > 0; --n)
            s += QChar(typable[below(static_cast<int>(std::size(typable)) - 1)]);
        return s;
    }

private:
    // Shared with the caller, so the choice of actions and the texts draw from one sequence. An
    // added or removed draw anywhere changes everything that follows for a given seed.
    std::mt19937_64 &random;
};

struct Counts
{
    int actions = 0;
    int exitRuns = 0;
    int enterRuns = 0;
    int messages = 0;
    int errors = 0;
    // Counts each run that ended in a `FloatingPointError`, whatever its kind, not overflows
    // alone.
    int overflowRuns = 0;
    int informationWindows = 0;
    int hugeTexts = 0;
    // Counts checks, not distinct texts: a field that keeps such a text is counted again after
    // every action.
    int unreadableLargeTexts = 0;
};

std::uint64_t seedFromEnvironment()
{
    bool ok = false;
    const auto seed = qEnvironmentVariable("HALORIN_RANDOM_SEED").toULongLong(&ok);
    // A variable that is unset or not a number gives a random seed, which the test prints so that
    // the run can be repeated.
    return ok ? seed : std::random_device {}();
}

int actionsFromEnvironment()
{
    bool ok = false;
    const int actions = qEnvironmentVariableIntValue("HALORIN_RANDOM_ACTIONS", &ok);
    // Zero, negative and unreadable values all fall back to 3000 actions.
    return ok && actions > 0 ? actions : 3000;
}

class RandomInput : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // The locale has to be set before `start` creates the window, because the parameter
        // decides which decimal separator the run uses.
        useLocale(GetParam());
        // The offscreen platform's notes on every message box would bury the test's output.
        previousHandler = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (!message.startsWith(QStringLiteral("This plugin does not support")))
                    previousHandler(type, context, message);
            });
    }
    void TearDown() override
    {
        // The window goes first, while the locale it was used with is still set and the message
        // filter is still installed.
        form.reset();
        useLocale("C");
        qInstallMessageHandler(previousHandler);
    }

    // Static because the message handler is a plain function pointer: the lambda may not capture
    // anything, so it can reach the previous handler only this way.
    static inline QtMessageHandler previousHandler = nullptr;

    TEdit *field(int f) const { return fields[static_cast<std::size_t>(f)]; }

    Texts texts() const { return halorin::test_support::fieldTexts(form.get()); }

    // The assertions return from this function only. The loop in the test checks
    // `HasFatalFailure()` first and so performs no action on a window that was not set up.
    void start()
    {
        form = halorin::test_support::createCalculator();
        for (int f = 0; f < fieldCount; ++f) {
            fields[static_cast<std::size_t>(f)]
                = halorin::test_support::namedChild(form.get(), fieldNames[f]);
            ASSERT_NE(field(f), nullptr) << fieldNames[f];
            // Every text change outside the test's own edits is the program's.
            QObject::connect(field(f), &QLineEdit::textChanged, form.get(),
                             [this, f](const QString &text) {
                                 // `editing` is what tells the two sources of a change apart. It
                                 // has to be set around each edit the test makes and stay off
                                 // while handlers may run, or `checkFields` would skip texts it
                                 // should check.
                                 if (!editing)
                                     written[static_cast<std::size_t>(f)] = text;
                             });
        }
        // The texts the window starts with count as the program's own, so they are checked as well
        // until the test edits them.
        written = texts();
        for (int f = 0; f < editableCount; ++f) {
            TEdit *edit = field(f);
            // The capture copies the program's handler before the assignment replaces it, so the
            // wrapper calls the original and not itself.
            edit->OnExit = [this, f, exit = edit->OnExit](QObject *sender) {
                ++counts.exitRuns;
                checkedRun(static_cast<Field>(f), [&] { exit(sender); });
            };
            edit->OnKeyPress
                = [this, f, keyPress = edit->OnKeyPress](QObject *sender, char16_t &key) {
                      // Only Enter starts a calculation. Other keys go straight to the program's
                      // key filter, without a comparison with the model.
                      if (key != u'\r') {
                          keyPress(sender, key);
                          return;
                      }
                      ++counts.enterRuns;
                      // `key` is passed on by reference, so whatever the program's handler assigns
                      // to it still reaches the edit field.
                      checkedRun(static_cast<Field>(f), [&] { keyPress(sender, key); });
                  };
        }
        button = halorin::test_support::namedChild<QPushButton>(form.get(), "btInfo");
        ASSERT_NE(button, nullptr);
        field(Salinity)->setFocus();
        ASSERT_TRUE(halorin::test_support::showActive(form.get()));
    }

    // Runs a handler through the program's own binding and compares what it did with the model.
    template<class Run> void checkedRun(Field left, Run &&run)
    {
        // A nested run would change the fields between the outer run's snapshot and its
        // comparison, and the outer run would then be blamed for the difference.
        EXPECT_FALSE(inRun) << "a handler started inside another one";
        inRun = true;
        const Texts before = texts();
        // One answerer serves a whole action, which may contain several runs, so each run counts
        // only the boxes added since its start. Outside `act` there is no answerer and the count
        // is 0.
        const int boxesBefore = answerer ? static_cast<int>(answerer->boxes.size()) : 0;
        const RunModel expected = model(left, before);
        bool raised = false;
        try {
            run();
        } catch (const halorin::FloatingPointError &) {
            raised = true;
            inRun = false;
            // Compared before the exception travels on, because the application's error report is
            // a box of its own and would otherwise be counted among the validators' messages.
            compare(left, expected, before, boxesBefore, raised);
            throw; // on to the application's error report
        }
        // Cleared on both ways out. If it stayed set after an exception, every later run would be
        // reported as nested.
        inRun = false;
        compare(left, expected, before, boxesBefore, raised);
    }

    void compare(Field left, const RunModel &expected, const Texts &before, int boxesBefore,
                 bool raised)
    {
        SCOPED_TRACE(::testing::Message() << "run of " << fieldNames[left] << "Exit");
        const Texts after = texts();
        EXPECT_EQ(raised, expected.stopped)
            << "a floating-point error was expected: " << expected.stopped;
        counts.overflowRuns += raised ? 1 : 0;
        // Covers all nine fields, including those the handler has no business with. The old text
        // is shortened in the message because it may be 32767 characters long.
        for (int f = 0; f < fieldCount; ++f) {
            const auto i = static_cast<std::size_t>(f);
            EXPECT_EQ(after[i].toStdString(), expected.text(static_cast<Field>(f)).toStdString())
                << fieldNames[f] << " (before: \"" << before[i].left(80).toStdString() << "\")";
        }
        const int boxes = answerer ? static_cast<int>(answerer->boxes.size()) - boxesBefore : 0;
        EXPECT_EQ(boxes, expected.messages) << "message boxes in the run";
        // Prints the starting texts of the first failing run only, as the input needed to
        // reproduce it by hand.
        if (::testing::Test::HasFailure() && !reported) {
            reported = true;
            std::cerr << "before the failing run:\n";
            for (int f = 0; f < fieldCount; ++f)
                std::cerr << "  " << fieldNames[f] << " \""
                          << before[static_cast<std::size_t>(f)].left(200).toStdString() << "\"\n";
        }
    }

    // Every field shows a finite number that reads back, unless the test typed into it since
    // the program last wrote it.
    void checkFields()
    {
        for (int f = 0; f < fieldCount; ++f) {
            const QString text = field(f)->text();
            // A text that differs from the program's last one was edited by the test and may be
            // anything, so only texts that are still the program's own are held to the rule.
            if (text != written[static_cast<std::size_t>(f)])
                continue;
            const auto value = parse(text);
            if (!value && isUnreadableLargeText(text)) {
                ++counts.unreadableLargeTexts;
                continue;
            }
            // Ends only this function on failure; the test loop then sees the failure and stops.
            ASSERT_TRUE(value && std::isfinite(*value))
                << fieldNames[f] << " shows \"" << text.left(200).toStdString() << '"';
        }
        // Each action has to leave the window ready for the next one: no modal window open, and
        // the focus inside the calculator, since `act` sends keys to the focused widget.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->window(), form.get());
    }

    // Returns null if the focus is on the button or on a result field, so callers must check
    // before using the result as an edit field.
    TEdit *focusedField() const
    {
        for (int f = 0; f < editableCount; ++f) {
            if (QApplication::focusWidget() == field(f))
                return field(f);
        }
        return nullptr;
    }

    void act(TextMaker &make)
    {
        // Must exist before the action starts: a message box blocks in its own event loop, and
        // only the timer in this object can close it from there.
        ModalAnswerer answering;
        answerer = &answering;
        TEdit *edit = focusedField();
        QWidget *focus = QApplication::focusWidget();
        // The thresholds below are cumulative percentages. A draw of 42, for example, is past 40
        // but below 47 and presses a single editing key.
        const int action = make.below(100);
        // Every branch that dereferences `edit` lies below 50, so this one keeps a null pointer
        // away from all of them. From 55 on, the branches use only `focus`, a chosen target or the
        // button.
        if (!edit && action < 55) {
            // The focus is on the button: move on.
            QTest::keyClick(focus, make.chance(0.5) ? Qt::Key_Tab : Qt::Key_Backtab);
        } else if (action < 10) {
            // Replaced by a pasted text, as through the context menu.
            editing = true;
            edit->selectAll();
            // One in a hundred of these replacements is a megabyte text, so a default run of 3000
            // actions sees about three at most on average.
            QString text = make.chance(0.01) ? (++counts.hugeTexts, make.huge()) : make.paste();
            QApplication::clipboard()->setText(text);
            edit->paste();
            editing = false;
        } else if (action < 18) {
            // Pasted at the cursor.
            editing = true;
            // The + 1 makes the position after the last character possible, and it keeps the
            // argument of `below` at 1 or more for an empty field.
            edit->setCursorPosition(make.below(static_cast<int>(edit->text().size()) + 1));
            QApplication::clipboard()->setText(make.paste());
            edit->paste();
            editing = false;
        } else if (action < 22) {
            editing = true;
            // Set directly, past both the clipboard and the key filter, so texts that could not be
            // typed get in as well.
            edit->setText(make.chance(0.5) ? make.special() : make.number());
            editing = false;
        } else if (action < 40) {
            // Typed, through the key filter; sometimes over a selection.
            editing = true;
            if (make.chance(0.4))
                edit->selectAll();
            QTest::keyClicks(edit, make.keys());
            editing = false;
        } else if (action < 47) {
            editing = true;
            static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                           Qt::Key_End,       Qt::Key_Left,   Qt::Key_Right};
            QTest::keyClick(edit, keys[make.below(static_cast<int>(std::size(keys)))],
                            make.chance(0.2) ? Qt::ShiftModifier : Qt::NoModifier);
            editing = false;
        } else if (action < 50) {
            // Clipboard and undo shortcuts, which the filter drops.
            editing = true;
            static const Qt::Key keys[] = {Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_C};
            QTest::keyClick(edit, keys[make.below(4)], Qt::ControlModifier);
            editing = false;
        } else if (action < 62) {
            // `editing` stays false here and in the branches below: these actions start handlers,
            // and the texts those write must be recorded in `written`.
            QTest::keyClick(focus, make.chance(0.8) ? Qt::Key_Return : Qt::Key_Enter);
        } else if (action < 80) {
            QTest::keyClick(focus, make.chance(0.6) ? Qt::Key_Tab : Qt::Key_Backtab);
        } else if (action < 99) {
            // A click into another field (or the one that has the focus, or a result).
            TEdit *target = field(make.below(fieldCount));
            // Aims near the left edge at half height. Leaving the old field is what starts its
            // exit handler; a click into the field that already has the focus only moves the
            // cursor.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, target->height() / 2));
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Handles what the action left in the event queue while the answerer still exists, so that
        // a box opened from there is closed and counted too.
        QCoreApplication::processEvents();
        // Points to a local object, so it has to be cleared before this function returns.
        answerer = nullptr;
        // Critical boxes are counted as error reports, boxes with any other icon as messages.
        for (const SeenBox &box : answering.boxes)
            (box.icon == QMessageBox::Critical ? counts.errors : counts.messages) += 1;
        counts.informationWindows += static_cast<int>(answering.windows.size());
        ++counts.actions;
    }

    std::unique_ptr<TfrmMain> form;
    // Plain pointers to children of `form`; they dangle once `TearDown` has reset it.
    std::array<TEdit *, fieldCount> fields {};
    QPushButton *button = nullptr;
    Texts written;
    bool editing = false;
    bool inRun = false;
    bool reported = false;
    ModalAnswerer *answerer = nullptr;
    Counts counts;
};

TEST_P(RandomInput, EveryRunAgreesWithTheModelAndEveryFieldReads)
{
    const std::uint64_t seed = seedFromEnvironment();
    const int actions = actionsFromEnvironment();
    std::cout << "seed " << seed << " (HALORIN_RANDOM_SEED), " << actions << " actions\n";
    SCOPED_TRACE(::testing::Message() << "HALORIN_RANDOM_SEED=" << seed);
    // The first character of the locale name, 'C' or 'd', is mixed in so that the two instances go
    // through different sequences for the same seed.
    std::seed_seq seeds {seed, static_cast<std::uint64_t>(GetParam()[0])};
    std::mt19937_64 random(seeds);
    TextMaker make(random);
    start();
    for (int i = 0; i < actions && !HasFatalFailure(); ++i) {
        SCOPED_TRACE(::testing::Message() << "action " << i);
        act(make);
        checkFields();
        // Stops at the first action with a failure, so the trace names the action that caused it
        // and later ones don't pile up on a wrong state.
        if (HasFailure())
            break;
    }
    std::cout << counts.actions << " actions, " << counts.exitRuns << " exit runs, "
              << counts.enterRuns << " Enter runs, " << counts.messages << " messages, "
              << counts.errors << " error reports, " << counts.overflowRuns
              << " runs ended by a floating-point error, " << counts.informationWindows
              << " information windows, " << counts.hugeTexts << " megabyte texts, "
              << counts.unreadableLargeTexts << " field checks met a text above 1.7E308\n";
    // The run did what it was meant to: handlers ran and boxes were answered.
    EXPECT_GT(counts.exitRuns, 0);
    // Guards against a run that passes because no handler was ever started. A very small
    // HALORIN_RANDOM_ACTIONS can miss these counts by chance.
    EXPECT_GT(counts.enterRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(Separators, RandomInput, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const auto &info) {
                             // The locale name can't be used itself, as test names allow no dots
                             // or hyphens. A third locale needs a name of its own here, because
                             // every index other than 0 gives "Comma" and names must be unique.
                             return std::string(info.index == 0 ? "Point" : "Comma");
                         });

} // namespace
