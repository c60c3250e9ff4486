// SPDX-License-Identifier: MIT
//
// The calculator window driven through its real widgets: keys and focus moves go through Qt
// Test, message boxes are answered from inside their loops, and the field texts are read back.
#include "ui/calculator/tfrmmain.h"

#include "tests/support/calculator_window.h"
#include "tests/support/modal_answerer.h"
#include "ui/toolkit/application_title.h"
#include "ui/toolkit/tedit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using halorin::TfrmMain;
using halorin::test_support::fieldNames;
using halorin::test_support::ModalAnswerer;
using halorin::test_support::SeenBox;
using halorin::test_support::useLocale;
using halorin::toolkit::TEdit;

namespace {

namespace message {
// The expected texts are compared whole, character by character, with what the boxes show, so the
// wording in the window and here must change together.
const QString conductivity
    = QStringLiteral("Conductivity values below 0.002 S/m are out of the range that the polynomial "
                     "approximations return reliable results. Value resetted to 0.002 S/m.");
const QString ratio = QStringLiteral(
    "Conductivity ratios values below 0.0005 are out of the range that the polynomial "
    "approximations return reliable results. Value resetted to 0.0005.");
const QString salinity
    = QStringLiteral("PSS-78 salinity values below 0.2 are out of the range that the polynomial "
                     "approximations return reliable results. Value resetted to 0.2.");
// Shown alone, in place of the cold-water text, for temperatures below -273.19: the validator
// cases expect it for -273.2, while -273.19 itself still gives coldWater.
const QString absoluteZero = QString::fromUtf8(
    "The author truly apologises, that -273.19°C equals 0 K and temperatures below do not "
    "exist. Value resetted to -2°C.");
const QString coldWater = QString::fromUtf8(
    "Temperatures below -2°C are out of the range that the polynomial approximations return "
    "reliable results. Value resetted to -2°C.");
// Goes by the value read, not by its six-decimal text: 40.0000001 brings this message although six
// decimals would show 40.000000.
const QString warmWater = QString::fromUtf8(
    "Temperatures above 40°C are out of the range that the polynomial approximations return "
    "reliable results. Value resetted to 40°C.");
const QString lowPressure
    = QStringLiteral("Pressures below 0.01 dbar are out of the range that the polynomial "
                     "approximations return reliable results. Value resetted to 0.01 dbar.");
const QString highPressure
    = QStringLiteral("Pressures above 12000 dbar are out of the range that the polynomial "
                     "approximations return reliable results. Value resetted to 12000 dbar.");
const QString overflow = QStringLiteral("Floating point overflow.");
} // namespace message

// SetUp leaves the window to start(), because the tests choose the locale, the focused field and
// any preset texts first. The field texts are the state that a run reads and writes, so the tests
// steer the calculation by filling fields and judge it by reading them back.
class Calculator : public ::testing::Test
{
protected:
    void SetUp() override { useLocale("C"); }
    // The window goes before the locale changes, and the locale is put back to C so that a test
    // that switched to de_DE.UTF-8 leaves nothing behind for the next.
    void TearDown() override
    {
        form.reset();
        useLocale("C");
    }

    // Creates the window with the focus in the given field and shows it active. Focus set
    // before the window is shown moves without exit events, so every run starts from the
    // start-up texts.
    void start(const char *focused = "edSalinity",
               const std::map<std::string, QString> &preset = {})
    {
        QStringList closed;
        form = halorin::test_support::createCalculator(&closed);
        EXPECT_EQ(closed, QStringList {"frmSplashScreen"});
        // setText() goes past the key filter, and no handler has run yet, so a preset may hold an
        // out-of-range value such as a conductivity of 0. It stays until a run reads the field.
        for (const auto &[name, text] : preset)
            field(name.c_str())->setText(text);
        field(focused)->setFocus();
        // A failed assertion here leaves start() but not the calling test, which then goes on with
        // the failure recorded.
        ASSERT_TRUE(halorin::test_support::showActive(form.get()));
        ASSERT_EQ(QApplication::focusWidget(), field(focused));
    }

    // An unknown name is recorded as a failure and returned as null. The widget belongs to the
    // form, so the pointer must not be used after form.reset().
    TEdit *field(const char *name) const
    {
        TEdit *edit = halorin::test_support::namedChild(form.get(), name);
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }

    // Returns copies of the texts, so a snapshot taken before a run can be compared with one taken
    // after it. fieldNames decides which fields take part.
    std::map<std::string, QString> texts() const
    {
        std::map<std::string, QString> result;
        for (const char *name : fieldNames)
            result[name] = field(name)->text();
        return result;
    }

    // Replaces the field's text by typing, through the key filter.
    void type(const char *name, const QString &text)
    {
        TEdit *edit = field(name);
        // With the whole text selected, one Backspace empties the field, so an empty argument
        // leaves it empty. Characters the filter refuses are dropped singly: with a comma as
        // separator "12.5,5" ends up as "125,5".
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    std::unique_ptr<TfrmMain> form;
};

// ---- Start-up ----

TEST_F(Calculator, StartUpTextsWithPointAndComma)
{
    // The same numbers with either separator, and without grouping: ten thousand is 10000,000000
    // in the German locale too.
    const struct
    {
        const char *locale;
        std::map<std::string, QString> texts;
    } cases[] = {
        {"C",
         {{"edLatitude", "30.000000"},
          {"edTemp", "40.000000"},
          {"edPressure", "10000.000000"},
          {"edConductivity", "8.102554"},
          {"edConductivityRatio", "1.888091"},
          {"edSalinity", "40.000000"},
          {"edDepth", "9712.653000"},
          {"edFreezePoint", "-9.742000"},
          {"edSoundSpeed", "1731.995300"}}},
        {"de_DE.UTF-8",
         {{"edLatitude", "30,000000"},
          {"edTemp", "40,000000"},
          {"edPressure", "10000,000000"},
          {"edConductivity", "8,102554"},
          {"edConductivityRatio", "1,888091"},
          {"edSalinity", "40,000000"},
          {"edDepth", "9712,653000"},
          {"edFreezePoint", "-9,742000"},
          {"edSoundSpeed", "1731,995300"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        // Set before start(), since the start-up texts take the separator in force when the window
        // is created.
        useLocale(c.locale);
        start();
        EXPECT_EQ(texts(), c.texts);
        EXPECT_EQ(focused(), field("edSalinity"));
        form.reset();
    }
}

TEST_F(Calculator, CaptionIsTheApplicationTitleAndABlank)
{
    start();
    EXPECT_EQ(form->windowTitle(), halorin::toolkit::applicationTitle() + u' ');
    EXPECT_TRUE(form->windowTitle().endsWith(u' '));
    EXPECT_EQ(form->objectName(), QStringLiteral("frmMain"));
}

// The directory goes first, with either kind of slash, then everything from the first dot of the
// file name; the first letter stays as it is and the rest is lowered. MyCalc.Tool.exe gives
// Mycalc, halorin.bin keeps its small h, the dot in /a.b/ does not count, and .hidden leaves an
// empty title.
TEST(ApplicationTitle, FromExecutablePath)
{
    const struct
    {
        const char *path, *title;
    } cases[] = {
        {"C:\\Tools\\MyCalc.Tool.exe", "Mycalc"},
        {"/usr/bin/Halorin", "Halorin"},
        {"/opt/HALORIN", "Halorin"},
        {"halorin.bin", "halorin"},
        {"/a.b/Mixed.CASE", "Mixed"},
        {"/x/.hidden", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(halorin::toolkit::applicationTitleFromPath(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.title))
            << c.path;
}

TEST_F(Calculator, TabVisitsTheEditableFieldsAndTheButtonOnly)
{
    start();
    ModalAnswerer answerer;
    // Begins after the starting field and ends on it, so the way back can skip that last entry
    // with rbegin() + 1: btInfo first, edPressure last. One more Backtab then closes the circle on
    // edSalinity.
    const std::vector<QString> forward
        = {"edPressure",     "edTemp", "edConductivityRatio", "edLatitude",
           "edConductivity", "btInfo", "edSalinity"};
    for (const QString &next : forward) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused()->objectName(), next);
    }
    for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) {
        QTest::keyClick(focused(), Qt::Key_Backtab);
        ASSERT_EQ(focused()->objectName(), *it);
    }
    QTest::keyClick(focused(), Qt::Key_Backtab);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("edSalinity"));
    // Leaving a field with Tab runs its handler even when the text is untouched. The start-up
    // values lie within their bounds, so the round must not bring up a message.
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(Calculator, FieldsAreAnnouncedByTheirRowCaptions)
{
    start();
    const struct
    {
        const char *field, *caption;
        bool readOnly;
    } cases[] = {
        {"edLatitude", "Latitude [°N]", false},
        {"edTemp", "Temperature [°C]", false},
        {"edPressure", "Pressure [dbar]", false},
        {"edConductivity", "Conductivity [S/m]", false},
        {"edConductivityRatio", "Conductivity ratio", false},
        {"edSalinity", "Salinity [PSS-78]", false},
        {"edDepth", "Depth [m]", true},
        {"edFreezePoint", "Freezing point [°C]", true},
        {"edSoundSpeed", "Sound speed [m/s]", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(field(c.field));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.caption));
        EXPECT_EQ(a->state().readOnly, c.readOnly);
        EXPECT_EQ(field(c.field)->isEnabled(), !c.readOnly);
    }
}

// ---- Recalculation on leaving a field ----

// "*" marks a field the run writes whose value is not part of the case.
struct LeaveCase
{
    // Also turned into the test's name below, so it must stay unique after the characters other
    // than letters and digits have become underscores.
    const char *name;
    const char *field;
    // An empty but non-null string is a case of its own: "" empties the field, while {} types
    // nothing at all.
    QString typed; // typed over the field's text; null leaves the text as it is
    // Tab moves the focus on and so leaves the field; Return runs the same handler with the focus
    // staying where it is.
    Qt::Key leaveBy;
    QStringList messages;
    std::map<std::string, QString> changed; // every other field keeps its text
    // Set through start() before the window is shown, so these texts reach the first run
    // unvalidated.
    std::map<std::string, QString> preset = {};
};

// Conductivity is the ratio times 4.2914: the ratio 0.0005 gives 0.0021457, written as 0.002146,
// and the conductivity 0.002 gives 0.002 / 4.2914 = 0.000466. For 0.0021456 the ratio is
// 0.00049998; it is shown as 0.000500, yet the salinity comes out as 0 because the unrounded ratio
// lies below 0.0005. An untouched field still triggers a run, whose results carry more decimals
// than the start-up texts: the depth 9712.653000 becomes 9712.653072.
const LeaveCase leaveCases[] = {
    {"worked example: salinity 35",
     "edSalinity",
     "35",
     Qt::Key_Tab,
     {},
     {{"edSalinity", "35.000000"},
      {"edConductivityRatio", "1.679819"},
      {"edConductivity", "7.208776"},
      {"edFreezePoint", "-9.452301"},
      {"edSoundSpeed", "1727.831764"}}},
    {"worked example: salinity read back from its six decimals",
     "edConductivityRatio",
     "0.9001",
     Qt::Key_Return,
     {},
     {{"edConductivityRatio", "0.900100"},
      {"edSalinity", "27.489516"},
      {"edConductivity", "3.862689"},
      {"edFreezePoint", "-1.572259"},
      {"edSoundSpeed", "1514.748839"}},
     {{"edTemp", "20.000000"}, {"edPressure", "100.000000"}}},
    {"salinity left unchanged",
     "edSalinity",
     {},
     Qt::Key_Tab,
     {},
     {{"edFreezePoint", "-9.742067"}, {"edSoundSpeed", "1731.995394"}}},
    {"ratio left unchanged",
     "edConductivityRatio",
     {},
     Qt::Key_Tab,
     {},
     {{"edSalinity", "39.999996"}, {"edFreezePoint", "*"}, {"edSoundSpeed", "*"}}},
    {"latitude left unchanged", "edLatitude", {}, Qt::Key_Tab, {}, {{"edDepth", "9712.653072"}}},
    {"ratio 0",
     "edConductivityRatio",
     "0",
     Qt::Key_Tab,
     {message::ratio},
     {{"edConductivityRatio", "0.000500"},
      {"edSalinity", "0.019814"},
      {"edConductivity", "0.002146"},
      {"edFreezePoint", "-7.531135"},
      {"edSoundSpeed", "1696.784790"}}},
    {"ratio 0.0005, the bound itself",
     "edConductivityRatio",
     "0.0005",
     Qt::Key_Tab,
     {},
     {{"edConductivityRatio", "0.000500"},
      {"edSalinity", "0.019814"},
      {"edConductivity", "0.002146"},
      {"edFreezePoint", "-7.531135"},
      {"edSoundSpeed", "1696.784790"}}},
    {"conductivity 0.001",
     "edConductivity",
     "0.001",
     Qt::Key_Tab,
     {message::conductivity},
     {{"edConductivity", "0.002000"},
      {"edConductivityRatio", "0.000466"},
      {"edSalinity", "0.000000"},
      {"edFreezePoint", "-7.530000"},
      {"edSoundSpeed", "1696.769715"}}},
    {"conductivity 0.0021456: ratio just below the trap",
     "edConductivity",
     "0.0021456",
     Qt::Key_Tab,
     {},
     {{"edConductivity", "0.002146"},
      {"edConductivityRatio", "0.000500"},
      {"edSalinity", "0.000000"},
      {"edFreezePoint", "-7.530000"},
      {"edSoundSpeed", "1696.769715"}}},
    {"salinity 0.1",
     "edSalinity",
     "0.1",
     Qt::Key_Tab,
     {message::salinity},
     {{"edSalinity", "0.200000"},
      {"edConductivityRatio", "0.013245"},
      {"edConductivity", "0.056841"},
      {"edFreezePoint", "-7.541356"},
      {"edSoundSpeed", "1696.925322"}}},
    {"temperature 15: the freezing point is not recomputed",
     "edTemp",
     "15",
     Qt::Key_Tab,
     {},
     {{"edTemp", "15.000000"}, {"edSalinity", "67.423152"}, {"edSoundSpeed", "1705.314903"}}},
    {"salinity emptied: the fallback, silently",
     "edSalinity",
     "",
     Qt::Key_Tab,
     {},
     {{"edSalinity", "40.000000"},
      {"edFreezePoint", "-9.742067"},
      {"edSoundSpeed", "1731.995394"}}},
    {"latitude 95",
     "edLatitude",
     "95",
     Qt::Key_Tab,
     {},
     {{"edLatitude", "90.000000"}, {"edDepth", "9674.231441"}}},
    {"latitude -95",
     "edLatitude",
     "-95",
     Qt::Key_Tab,
     {},
     {{"edLatitude", "-90.000000"}, {"edDepth", "9674.231441"}}},
    {"pressure 0",
     "edPressure",
     "0",
     Qt::Key_Tab,
     {message::lowPressure},
     {{"edPressure", "0.010000"},
      {"edSalinity", "41.850418"},
      {"edConductivityRatio", "1.888091"},
      {"edDepth", "0.009932"},
      {"edFreezePoint", "-2.320741"},
      {"edSoundSpeed", "1569.941097"}}},
    {"pressure 13000",
     "edPressure",
     "13000",
     Qt::Key_Tab,
     {message::highPressure},
     {{"edPressure", "12000.000000"},
      {"edSalinity", "39.805206"},
      {"edConductivityRatio", "1.888091"},
      {"edDepth", "11608.141561"},
      {"edFreezePoint", "-11.236674"},
      {"edSoundSpeed", "1762.083895"}}},
    {"temperature -300: the apology alone",
     "edTemp",
     "-300",
     Qt::Key_Tab,
     {message::absoluteZero},
     {{"edTemp", "-2.000000"}, {"edSalinity", "111.377711"}, {"edSoundSpeed", "1690.360766"}}},
    {"ratio 10^70: the freezing point overflows and ends the run",
     "edConductivityRatio",
     QStringLiteral("1") + QString(70, u'0'),
     Qt::Key_Tab,
     {message::overflow},
     {{"edConductivityRatio", "1E70"}, {"edSalinity", "*"}, {"edConductivity", "4.2914E70"}}},
    {"pressure validated last, after conductivity, temperature and latitude",
     "edPressure",
     "0",
     Qt::Key_Tab,
     {message::conductivity, message::warmWater, message::lowPressure},
     {{"edConductivity", "0.002000"},
      {"edTemp", "40.000000"},
      {"edLatitude", "90.000000"},
      {"edPressure", "0.010000"},
      {"edConductivityRatio", "*"},
      {"edSalinity", "*"},
      {"edDepth", "*"},
      {"edFreezePoint", "*"},
      {"edSoundSpeed", "*"}},
     {{"edConductivity", "0"}, {"edTemp", "50"}, {"edLatitude", "100"}}},
    {"ratio before temperature in the temperature run",
     "edTemp",
     "50",
     Qt::Key_Tab,
     {message::ratio, message::warmWater, message::highPressure},
     {{"edConductivityRatio", "0.000500"},
      {"edTemp", "40.000000"},
      {"edPressure", "12000.000000"},
      {"edSalinity", "*"},
      {"edConductivity", "*"},
      {"edSoundSpeed", "*"}},
     {{"edConductivityRatio", "0"}, {"edPressure", "99999"}}},
};

// Without this printer GoogleTest would dump the parameter as raw bytes. It lies in the same
// namespace as LeaveCase, where argument-dependent lookup finds it.
void PrintTo(const LeaveCase &c, std::ostream *out)
{
    *out << c.name;
}

// Adds the parameter to the plain fixture, so the TEST_P cases share start(), type() and texts()
// with the TEST_F tests.
class LeaveField : public Calculator, public ::testing::WithParamInterface<LeaveCase>
{
};

// Runs one exit and then checks every field named in fieldNames, so a handler that writes too much
// fails just like one that writes too little.
TEST_P(LeaveField, RewritesTheDependentFields)
{
    const LeaveCase &c = GetParam();
    start(c.field, c.preset);
    // Tests isNull() and not isEmpty(), because the case that empties the salinity has to go
    // through type() as well.
    if (!c.typed.isNull())
        type(c.field, c.typed);
    // Taken after the typing, so the typed text counts as the old content of the field.
    const auto before = texts();

    // Has to exist before the key is sent: a message box runs its own loop inside keyClick(), and
    // the answerer is what closes it.
    ModalAnswerer answerer;
    QTest::keyClick(field(c.field), c.leaveBy);

    EXPECT_EQ(answerer.texts(), c.messages);
    const auto after = texts();
    for (const char *name : fieldNames) {
        SCOPED_TRACE(name);
        const auto expected = c.changed.find(name);
        // A "*" is checked by a change of text alone, so it suits fields whose new text is sure to
        // differ from the old one.
        if (expected == c.changed.end())
            EXPECT_EQ(after.at(name), before.at(name)) << "a field the run must leave alone";
        else if (expected->second == "*")
            EXPECT_NE(after.at(name), before.at(name)) << "a field the run must write";
        else
            EXPECT_EQ(after.at(name), expected->second);
    }
    // After Tab the test asks just that the focus has left the field; where it goes is covered by
    // the Tab order test. With another key it must have stayed.
    const char *expectedFocus = c.leaveBy == Qt::Key_Tab ? nullptr : c.field;
    if (expectedFocus)
        EXPECT_EQ(focused(), field(expectedFocus));
    else
        EXPECT_NE(focused(), field(c.field));
}

// GoogleTest wants unique names made of letters, digits and underscores. "ratio 0" becomes
// ratio_0, while "latitude 95" and "latitude -95" stay apart as latitude_95 and latitude__95.
INSTANTIATE_TEST_SUITE_P(Cases, LeaveField, ::testing::ValuesIn(leaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase> &info) {
                             std::string name;
                             // The cast to unsigned char in the loop is needed because isalnum()
                             // is undefined for negative char values other than EOF.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(Calculator, ErrorReportIsTheApplicationsMessageBox)
{
    start("edConductivityRatio");
    type("edConductivityRatio", QStringLiteral("1") + QString(70, u'0'));
    ModalAnswerer answerer;
    QTest::keyClick(field("edConductivityRatio"), Qt::Key_Tab);
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, message::overflow);
    // The error report carries the application's title and the critical icon, whereas a
    // validator's box is titled Informationen and has the information icon.
    EXPECT_EQ(answerer.boxes[0].title, halorin::toolkit::applicationTitle());
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.boxes[0].buttons, QStringList {"OK"});
    // The salinity of some 7.4E174 was written before the overflow stopped the run.
    EXPECT_TRUE(field("edSalinity")->text().endsWith(QStringLiteral("E174")))
        << field("edSalinity")->text().toStdString();
    // The run stopped at the freezing point, so this field and the sound speed after it keep their
    // start-up texts, while what had been written earlier stays.
    EXPECT_EQ(field("edFreezePoint")->text(), QStringLiteral("-9.742000"));
    EXPECT_EQ(field("edSoundSpeed")->text(), QStringLiteral("1731.995300"));
}

TEST_F(Calculator, EnterThenTabRunsTwiceFromTheTextsTheFirstRunLeft)
{
    start("edConductivityRatio");
    type("edConductivityRatio", QStringLiteral("1.0000004"));
    ModalAnswerer answerer;

    // This run calculates with the typed 1.0000004, which gives the conductivity 1.0000004 *
    // 4.2914 = 4.2914017, shown as 4.291402, and leaves 1.000000 in the ratio field.
    QTest::keyClick(field("edConductivityRatio"), Qt::Key_Return);
    EXPECT_EQ(field("edConductivityRatio")->text(), QStringLiteral("1.000000"));
    EXPECT_EQ(field("edConductivity")->text(), QStringLiteral("4.291402"));
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("19.548955"));
    EXPECT_EQ(field("edSoundSpeed")->text(), QStringLiteral("1714.260891"));
    EXPECT_EQ(focused(), field("edConductivityRatio"));

    // The second run starts from that rounded text: 1.000000 * 4.2914 gives 4.291400, and the
    // salinity and the sound speed shift in their last digits with it.
    QTest::keyClick(field("edConductivityRatio"), Qt::Key_Tab);
    EXPECT_EQ(field("edConductivity")->text(), QStringLiteral("4.291400"));
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("19.548946"));
    EXPECT_EQ(field("edSoundSpeed")->text(), QStringLiteral("1714.260883"));
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(Calculator, TwoMessagesInOneRun)
{
    start("edConductivity");
    ModalAnswerer answerer;
    // 0.001 is raised to 0.002, and the ratio derived from it, 0.002 / 4.2914 = 0.000466, is
    // written without a message. Being below 0.0005, it is what the temperature run objects to
    // next.
    type("edConductivity", QStringLiteral("0.001"));
    QTest::keyClick(field("edConductivity"), Qt::Key_Tab); // to the Information button
    ASSERT_EQ(answerer.texts(), QStringList {message::conductivity});
    ASSERT_EQ(field("edConductivityRatio")->text(), QStringLiteral("0.000466"));

    field("edTemp")->setFocus(Qt::MouseFocusReason); // runs no handler from the button
    type("edTemp", QStringLiteral("50"));
    QTest::keyClick(field("edTemp"), Qt::Key_Tab);
    // The answerer collects over its whole life, so the list still starts with the message of the
    // first run. The ratio is checked before the temperature, which fixes the order of the other
    // two.
    EXPECT_EQ(answerer.texts(),
              (QStringList {message::conductivity, message::ratio, message::warmWater}));
    EXPECT_EQ(field("edConductivityRatio")->text(), QStringLiteral("0.000500"));
    EXPECT_EQ(field("edTemp")->text(), QStringLiteral("40.000000"));
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("0.019814"));
    EXPECT_EQ(field("edConductivity")->text(), QStringLiteral("0.002146"));
    EXPECT_EQ(field("edSoundSpeed")->text(), QStringLiteral("1696.784790"));
    // Left over from the conductivity run: leaving the temperature field does not recompute the
    // freezing point.
    EXPECT_EQ(field("edFreezePoint")->text(), QStringLiteral("-7.530000"));
}

// ---- Exit events ----

TEST_F(Calculator, AfterAMessageTheFocusIsWhereTheUserMovedItAndExitsGoOn)
{
    start("edSalinity");
    ModalAnswerer answerer;
    // Repeated to show that a message box does not put an end to the exit events: each round
    // enters 0, gets one more message, and comes back through edPressure, whose valid text adds no
    // message of its own.
    for (int round = 0; round < 3; ++round) {
        type("edSalinity", QStringLiteral("0"));
        QTest::keyClick(field("edSalinity"), Qt::Key_Tab);
        ASSERT_EQ(answerer.boxes.size(), round + 1);
        ASSERT_EQ(focused(), field("edPressure"));
        ASSERT_TRUE(form->isActiveWindow());
        QTest::keyClick(field("edPressure"), Qt::Key_Backtab);
        ASSERT_EQ(focused(), field("edSalinity"));
    }
    EXPECT_EQ(answerer.boxes.size(), 3);
}

TEST_F(Calculator, EnterKeepsTheFocusInTheFieldAlsoAfterAMessage)
{
    start("edPressure");
    ModalAnswerer answerer;
    type("edPressure", QStringLiteral("0"));
    QTest::keyClick(field("edPressure"), Qt::Key_Enter); // the keypad's Enter
    EXPECT_EQ(answerer.texts(), QStringList {message::lowPressure});
    EXPECT_EQ(field("edPressure")->text(), QStringLiteral("0.010000"));
    EXPECT_EQ(focused(), field("edPressure"));
    // Leaving afterwards runs the handler once more, from the text the first run left.
    QTest::keyClick(field("edPressure"), Qt::Key_Tab);
    // The first run left 0.010000, which is the bound itself and passes, so the count stays at
    // one.
    EXPECT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(focused(), field("edTemp"));
}

TEST_F(Calculator, SwitchingToAnotherWindowRunsNoHandler)
{
    start("edSalinity");
    // A value below the bound serves as a probe: a handler run by mistake would show a message and
    // rewrite the 0 as 0.200000.
    type("edSalinity", QStringLiteral("0"));
    ModalAnswerer answerer;

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    // Activation arrives through events from the window system, so the test waits for it before it
    // takes the next step.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("0"));
    EXPECT_EQ(focused(), field("edSalinity"));
}

TEST_F(Calculator, TheContextMenuRunsNoHandler)
{
    start("edSalinity");
    type("edSalinity", QStringLiteral("0"));
    ModalAnswerer answerer;

    QMenu menu(field("edSalinity"));
    menu.addAction(QStringLiteral("Paste"));
    // popup() returns at once, unlike exec(), so the test can close the menu itself.
    menu.popup(field("edSalinity")->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    // Lets events still queued from closing the menu arrive before the boxes and the text are
    // checked.
    QCoreApplication::processEvents();

    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("0"));
}

TEST_F(Calculator, ClickOnInformationWhileAnExitShowsABoxLeavesNoButtonPressed)
{
    start("edSalinity");
    type("edSalinity", QStringLiteral("0"));
    ModalAnswerer answerer;

    // Through the window, as a real click arrives, so the box can take the release.
    QPushButton *button = form->findChild<QPushButton *>(QStringLiteral("btInfo"));
    // A widget has no window handle until its native window exists; start() has already shown the
    // form, so there is one here.
    QWindow *window = form->windowHandle();
    const QPoint at = button->mapTo(form.get(), button->rect().center());
    // The press moves the focus off edSalinity, and the exit handler shows its box from inside
    // this call. The release follows when the box has been answered, and the button must not stay
    // down.
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();

    EXPECT_EQ(answerer.texts(), QStringList {message::salinity});
    EXPECT_EQ(focused(), button);
    EXPECT_FALSE(button->isDown());

    // The window still takes input and its exits still fire.
    QTest::keyClick(button, Qt::Key_Tab);
    ASSERT_EQ(focused(), field("edSalinity"));
    type("edSalinity", QStringLiteral("0"));
    QTest::keyClick(field("edSalinity"), Qt::Key_Tab);
    EXPECT_EQ(answerer.boxes.size(), 2);
}

TEST_F(Calculator, MessageBoxOfTheToolkitClosedByItsButton)
{
    start("edTemp");
    type("edTemp", QStringLiteral("-3"));
    // Closes the box with a mouse click on its button instead of the answerer's default way.
    ModalAnswerer answerer(ModalAnswerer::CloseBy::MouseOnButton);
    QTest::keyClick(field("edTemp"), Qt::Key_Tab);
    ASSERT_EQ(answerer.boxes.size(), 1);
    const SeenBox &box = answerer.boxes[0];
    EXPECT_EQ(box.title, QStringLiteral("Informationen"));
    EXPECT_EQ(box.text, message::coldWater);
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QStringList {"OK"});
    EXPECT_EQ(box.defaultButton, QStringLiteral("OK"));
    EXPECT_EQ(field("edTemp")->text(), QStringLiteral("-2.000000"));
    EXPECT_EQ(focused(), field("edConductivityRatio"));
}

// A modal window opened while no window is active (another program has the focus) gives the
// activation to its owner's window when it closes, the box of a validator and the information
// window alike.
TEST_F(Calculator, AModalWindowOpenedWhileNoneIsActiveActivatesItsOwnerWhenClosed)
{
    start("edTemp");
    const struct
    {
        const char *what;
        // The entries call the form's methods directly, without keys or focus changes, and return
        // when the answerer has closed the modal window they opened.
        std::function<void()> open;
    } cases[] = {
        {"message box",
         [&] {
             field("edTemp")->setText(QStringLiteral("-3"));
             form->isTemperatureCorrect();
         }},
        {"information window", [&] { form->btInfoClick(form.get()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Takes the activation from the form and is destroyed at the closing brace, which is
            // how the test reaches a state with no active window. The assertion after the block
            // makes sure of it before the modal window opens.
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        ModalAnswerer answerer;
        c.open();
        // Message boxes and other modal windows are recorded in separate lists, and a case must
        // add one entry to one of them. The answerer is new in each round, so nothing is carried
        // over.
        EXPECT_EQ(answerer.boxes.size() + answerer.windows.size(), 1);
        EXPECT_EQ(QApplication::activeWindow(), form.get());
    }
}

// ---- The decimal separator changing while the window is open ----

TEST_F(Calculator, SeparatorChangeWhileOpen)
{
    start("edSalinity");
    ModalAnswerer answerer;
    // 15 instead of the start-up 40, so that a fallback to 40 can be told from the old text being
    // read after all.
    field("edTemp")->setText(QStringLiteral("15.000000"));
    useLocale("de_DE.UTF-8");

    // The texts keep their points, no longer parse, and give way to the fallbacks silently.
    QTest::keyClick(field("edSalinity"), Qt::Key_Tab);
    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("40,000000"));
    EXPECT_EQ(field("edTemp")->text(), QStringLiteral("40,000000"));
    EXPECT_EQ(field("edPressure")->text(), QStringLiteral("10000,000000"));
    EXPECT_EQ(field("edFreezePoint")->text(), QStringLiteral("-9,742067"));
    // The salinity run does not rewrite the latitude, so its text keeps the old point.
    EXPECT_EQ(field("edLatitude")->text(), QStringLiteral("30.000000"));

    // The key filter admits the new separator and no longer the old one.
    type("edPressure", QStringLiteral("12.5,5"));
    EXPECT_EQ(field("edPressure")->text(), QStringLiteral("125,5"));
}

// ---- Validators ----

struct ValidatorCase
{
    const char *field;
    QString text;
    // The validator under test takes its input from the field, writes the accepted or corrected
    // value back as text and returns it.
    double (TfrmMain::*validator)();
    // Compared exactly and unrounded: 35.1234567 comes back in full although the field shows
    // 35.123457.
    double returned;
    QString shown;
    QString message; // empty: none
};

TEST_F(Calculator, Validators)
{
    // Text that is not a number, or exceeds the range of double like 1E400, gives way silently to
    // the field's start-up value. A lone separator reads as 0, which is fine for the temperature
    // but is raised to 0.2 with a message for the salinity. Latitudes are clamped to -90 and 90
    // without a message, and the bounds themselves pass. Blanks around a number and an exponent
    // are accepted, so " 1e3 " is 1000.
    const ValidatorCase cases[] = {
        {"edPressure", "", &TfrmMain::isPressureCorrect, 10000, "10000.000000", {}},
        {"edTemp", "-", &TfrmMain::isTemperatureCorrect, 40, "40.000000", {}},
        {"edSalinity", ".", &TfrmMain::isSalinityCorrect, 0.2, "0.200000", message::salinity},
        {"edTemp", ".", &TfrmMain::isTemperatureCorrect, 0, "0.000000", {}},
        {"edConductivity", "0.002", &TfrmMain::isConductivityCorrect, 0.002, "0.002000", {}},
        {"edConductivityRatio",
         "0.0005",
         &TfrmMain::isConductivityRatioCorrect,
         0.0005,
         "0.000500",
         {}},
        {"edSalinity", "0.2", &TfrmMain::isSalinityCorrect, 0.2, "0.200000", {}},
        {"edPressure", "0.01", &TfrmMain::isPressureCorrect, 0.01, "0.010000", {}},
        {"edPressure", "12000", &TfrmMain::isPressureCorrect, 12000, "12000.000000", {}},
        {"edTemp", "-2", &TfrmMain::isTemperatureCorrect, -2, "-2.000000", {}},
        {"edTemp", "40", &TfrmMain::isTemperatureCorrect, 40, "40.000000", {}},
        {"edLatitude", "-90", &TfrmMain::isLatitudeCorrect, -90, "-90.000000", {}},
        {"edLatitude", "90", &TfrmMain::isLatitudeCorrect, 90, "90.000000", {}},
        {"edTemp", "-273.19", &TfrmMain::isTemperatureCorrect, -2, "-2.000000", message::coldWater},
        {"edTemp", "-273.2", &TfrmMain::isTemperatureCorrect, -2, "-2.000000",
         message::absoluteZero},
        {"edTemp", "40.0000001", &TfrmMain::isTemperatureCorrect, 40, "40.000000",
         message::warmWater},
        {"edLatitude", "100", &TfrmMain::isLatitudeCorrect, 90, "90.000000", {}},
        {"edLatitude", "-100", &TfrmMain::isLatitudeCorrect, -90, "-90.000000", {}},
        {"edConductivity", "0", &TfrmMain::isConductivityCorrect, 0.002, "0.002000",
         message::conductivity},
        {"edConductivityRatio", "0.0004999", &TfrmMain::isConductivityRatioCorrect, 0.0005,
         "0.000500", message::ratio},
        {"edPressure", "0", &TfrmMain::isPressureCorrect, 0.01, "0.010000", message::lowPressure},
        {"edPressure", "12000.5", &TfrmMain::isPressureCorrect, 12000, "12000.000000",
         message::highPressure},
        {"edSalinity", "1000", &TfrmMain::isSalinityCorrect, 1000, "1000.000000", {}},
        {"edSalinity", "35.1234567", &TfrmMain::isSalinityCorrect, 35.1234567, "35.123457", {}},
        {"edSalinity", "35,5", &TfrmMain::isSalinityCorrect, 40, "40.000000", {}},
        {"edSalinity", "1.2.3", &TfrmMain::isSalinityCorrect, 40, "40.000000", {}},
        {"edLatitude", "4-5", &TfrmMain::isLatitudeCorrect, 30, "30.000000", {}},
        {"edPressure", " 1e3 ", &TfrmMain::isPressureCorrect, 1000, "1000.000000", {}},
        {"edConductivity", "1E400", &TfrmMain::isConductivityCorrect, 8.102554, "8.102554", {}},
    };
    start();
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " \"" << c.text.toStdString() << '"');
        // Goes through setText(), because the key filter would not let texts such as "35,5" or "
        // 1e3 " be typed.
        field(c.field)->setText(c.text);
        ModalAnswerer answerer;
        // std::unique_ptr has no ->* operator, hence the call through get().
        EXPECT_EQ((form.get()->*c.validator)(), c.returned);
        EXPECT_EQ(field(c.field)->text(), c.shown);
        EXPECT_EQ(answerer.texts(), c.message.isEmpty() ? QStringList() : QStringList {c.message});
    }
}

TEST_F(Calculator, ValidatorsWithACommaRejectThePoint)
{
    useLocale("de_DE.UTF-8");
    start();
    ModalAnswerer answerer;
    // With a comma as separator the point makes the text unreadable, and 40 steps in silently. The
    // one message expected at the end belongs to the lone comma, read as 0 and raised to 0.2.
    field("edSalinity")->setText(QStringLiteral("35.5"));
    EXPECT_EQ(form->isSalinityCorrect(), 40);
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("40,000000"));
    field("edSalinity")->setText(QStringLiteral(" 35,5 "));
    EXPECT_EQ(form->isSalinityCorrect(), 35.5);
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("35,500000"));
    field("edSalinity")->setText(QStringLiteral(","));
    EXPECT_EQ(form->isSalinityCorrect(), 0.2);
    EXPECT_EQ(answerer.texts(), QStringList {message::salinity});
}

// ---- Key filters ----

// On the clipboard before each key: what no filter would let through.
const QString pasted = QStringLiteral("-9e");

// One key press into a field that holds "12". Two results are needed because the latitude and
// temperature fields admit a minus sign and the other four refuse it.
struct KeyCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text; // the text the event carries; null: the one Qt Test derives
    QString forLatitudeAndTemperature, forTheOthers; // what the field then holds
    // At 0, Delete removes the 1 and leaves "2"; at the default 2 the caret stands behind the last
    // digit, where typed characters are appended.
    int cursor = 2; // where the caret stands in "12" when the key arrives
    bool selected = false; // "12" selected whole instead
    // Stays as pasted unless a case copies or cuts the selected "12".
    QString clipboard = pasted; // what the clipboard holds afterwards
};

const QString seed = QStringLiteral("12");

TEST_F(Calculator, KeyFilters)
{
    const auto ctrl = Qt::ControlModifier;
    const auto alt = Qt::AltModifier;
    const auto keypad = Qt::KeypadModifier;
    // A null text lets Qt Test derive the character, while an explicit one imitates what a
    // platform may deliver with the same key. Ctrl+V stands here in both forms, since the filter
    // has to stop it with and without a control character.
    const KeyCase cases[] = {
        {"digit", Qt::Key_7, {}, {}, "127", "127"},
        {"point separator", Qt::Key_Period, {}, {}, "12.", "12."},
        {"comma, not the separator", Qt::Key_Comma, {}, {}, "12", "12"},
        {"minus", Qt::Key_Minus, {}, {}, "12-", "12"},
        {"plus", Qt::Key_Plus, {}, {}, "12", "12"},
        {"blank", Qt::Key_Space, {}, {}, "12", "12"},
        {"letter e", Qt::Key_E, {}, {}, "12", "12"},
        {"capital E", Qt::Key_E, Qt::ShiftModifier, "E", "12", "12"},
        {"letter a", Qt::Key_A, {}, {}, "12", "12"},
        {"backspace", Qt::Key_Backspace, {}, {}, "1", "1"},
        {"Ctrl+V as Qt Test sends it", Qt::Key_V, Qt::ControlModifier, {}, "12", "12"},
        {"Ctrl+V as X11 sends it", Qt::Key_V, Qt::ControlModifier, "\x16", "12", "12"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", "12", "12"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "\x18", "12", "12"},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "\x1a", "12", "12"},
        {"Ctrl+Z as Qt Test sends it", Qt::Key_Z, Qt::ControlModifier, {}, "12", "12"},
        // Keys that type no character are the field's: these paste, copy and cut unfiltered.
        {"Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, {}, "12-9e", "12-9e"},
        {"Ctrl+Insert copies", Qt::Key_Insert, Qt::ControlModifier, {}, "12", "12", 2, true, "12"},
        {"Shift+Delete cuts", Qt::Key_Delete, Qt::ShiftModifier, {}, "", "", 2, true, "12"},
        // Ctrl+Enter types a line feed, Alt+Enter nothing: neither runs the handler, which would
        // rewrite "12" as 12.000000 or clamp it with a message.
        {"Ctrl+Enter", Qt::Key_Return, ctrl, {}, "12", "12"},
        {"Ctrl+Enter on the keypad", Qt::Key_Enter, ctrl | keypad, {}, "12", "12"},
        {"Ctrl+Shift+Enter", Qt::Key_Return, ctrl | Qt::ShiftModifier, {}, "12", "12"},
        {"Alt+Enter", Qt::Key_Return, alt, {}, "12", "12"},
        {"Alt+Enter on the keypad", Qt::Key_Enter, alt | keypad, {}, "12", "12"},
        {"Alt+digit types nothing", Qt::Key_5, alt, {}, "12", "12"},
        {"line feed", Qt::Key_J, Qt::ControlModifier, "\n", "12", "12"},
        {"escape", Qt::Key_Escape, {}, "\x1b", "12", "12"},
        {"a code above 255", Qt::Key_unknown, {}, QString::fromUtf8("€"), "12", "12"},
        {"a Latin-1 letter", Qt::Key_unknown, {}, QString::fromUtf8("é"), "12", "12"},
        {"Delete still deletes", Qt::Key_Delete, {}, {}, "2", "2", 0},
        {"Home still moves", Qt::Key_Home, {}, {}, "12", "12", 0},
    };
    start("edLatitude");
    for (const char *name : {"edLatitude", "edTemp", "edPressure", "edConductivity",
                             "edConductivityRatio", "edSalinity"}) {
        TEdit *edit = field(name);
        const bool minusAdmitted = QByteArray(name) == "edLatitude" || QByteArray(name) == "edTemp";
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::Message() << name << ": " << c.name);
            // setText() moves the caret to the end and drops the selection, so both have to be set
            // after it.
            edit->setText(seed);
            edit->setCursorPosition(c.cursor);
            if (c.selected)
                edit->selectAll();
            // Something to paste, so that a paste through a filtered key would show.
            QGuiApplication::clipboard()->setText(pasted);
            ModalAnswerer answerer;
            if (c.text.isNull()) {
                QTest::keyClick(edit, c.key, c.modifiers);
            } else {
                // Built by hand and sent as a press alone, because this call of keyClick() would
                // work out the text from the key instead of taking the one in the table.
                QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
                QApplication::sendEvent(edit, &press);
            }
            EXPECT_EQ(edit->text(), minusAdmitted ? c.forLatitudeAndTemperature : c.forTheOthers);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
            EXPECT_TRUE(answerer.boxes.isEmpty());
        }
    }
}

TEST_F(Calculator, KeyFilterWithACommaAdmitsTheCommaOnly)
{
    useLocale("de_DE.UTF-8");
    start("edSalinity");
    type("edSalinity", QStringLiteral("3.5,25"));
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("35,25"));
}

TEST_F(Calculator, ComposedCharactersAreFilteredToo)
{
    start("edSalinity");
    // Emptied first, so the expected 42 can come from nothing but the committed text.
    field("edSalinity")->clear();
    QInputMethodEvent event;
    // An input method delivers text as a commit string and not as key presses, so it takes another
    // way into the field. It is sifted character by character: of "4é2-" the letter drops out, and
    // so does the minus, which the salinity refuses.
    event.setCommitString(QString::fromUtf8("4é2-"));
    QApplication::sendEvent(field("edSalinity"), &event);
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("42"));
}

TEST_F(Calculator, EnterOnTheInformationButtonPressesIt)
{
    start("edConductivity");
    auto *button = halorin::test_support::namedChild<QPushButton>(form.get(), "btInfo");
    QTest::keyClick(field("edConductivity"), Qt::Key_Tab);
    ASSERT_EQ(focused(), button);
    ModalAnswerer answerer;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "keypad Enter");
        // Emptied so that each key is judged alone: one press must open the window exactly once.
        answerer.windows.clear();
        QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(answerer.windows, QStringList {"frmSplashScreen"});
        EXPECT_EQ(focused(), button);
    }
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(Calculator, EnterRunsTheHandlerAndAddsNothing)
{
    start("edSalinity");
    type("edSalinity", QStringLiteral("35"));
    ModalAnswerer answerer;
    QTest::keyClick(field("edSalinity"), Qt::Key_Return);
    // The rewritten 35.000000 shows both that the handler ran and that Enter put no character into
    // the text.
    EXPECT_EQ(field("edSalinity")->text(), QStringLiteral("35.000000"));
    EXPECT_EQ(field("edConductivityRatio")->text(), QStringLiteral("1.679819"));
    EXPECT_EQ(focused(), field("edSalinity"));
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

} // namespace
