// SPDX-License-Identifier: MIT
#include "ui/calculator/tfrmmain.h"

#include "equations/float_errors.h"
#include "equations/seawater_equations.h"
#include "numbers/number_text.h"
#include "ui/information/tfrmsplashscreen.h"
#include "ui/toolkit/application_title.h"
#include "ui/toolkit/decimal_separator.h"
#include "ui/toolkit/design_font.h"
#include "ui/toolkit/guarded.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tedit.h"

#include "ui_tfrmmain.h"

#include <QColor>
#include <QPalette>

#include <functional>

namespace halorin {

using toolkit::TEdit;

namespace {

// The start-up values of the nine fields. Those of the editable fields are also their validators'
// fallbacks; the results agree with the equations to the digits they carry, so no equation runs
// at start-up.
namespace startValue {
constexpr double latitude = 30;
constexpr double temperature = 40;
constexpr double pressure = 10000;
// This value and the ratio below describe one state: 8.102554 / 1.888091 is about 4.2914. Changing
// one start value alone would make the two fields contradict each other until a handler
// recalculates them.
constexpr double conductivity = 8.102554;
constexpr double conductivityRatio = 1.888091;
constexpr double salinity = 40;
constexpr double depth = 9712.653;
constexpr double freezingPoint = -9.742;
constexpr double soundSpeed = 1731.9953;
} // namespace startValue

} // namespace

// One limit of a validator. validate() walks a list of these in order, and each check sees the
// value the previous one left behind.
struct TfrmMain::RangeCheck
{
    // Both comparisons are strict, so the bound itself is admitted and a replacement equal to the
    // bound does not fire its own check again.
    enum Kind { below, above };
    Kind kind;
    double bound;
    double replacement;
    const char16_t *message; // null: corrected silently
};

TfrmMain::TfrmMain(QWidget *parent) : TForm(parent), ui(std::make_unique<Ui::TfrmMain>())
{
    // Creates the controls, so it has to come before every use of ui-> below.
    ui->setupUi(this);

    // Set before the labels are sized further down, because adjustSize measures the text in the
    // font that is in force at that moment.
    setFont(toolkit::designFont(QStringLiteral("MS Sans Serif"), 11));

    // Results are disabled and drawn on the inactive caption colour, in Windows' default shades
    // as Qt has no such role; the text in Windows' grey, which stays legible there. Being
    // disabled they never take the focus; without a focus policy the accessibility tree says so
    // too, where a screen reader would otherwise announce them as focusable.
    for (TEdit *result : {ui->edDepth, ui->edFreezePoint, ui->edSoundSpeed}) {
        result->setFocusPolicy(Qt::NoFocus);
        // Works on a copy of the palette, so the roles and colour groups not changed here keep
        // their values.
        QPalette p = result->palette();
        p.setColor(QPalette::Disabled, QPalette::Base, QColor(191, 205, 219));
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(109, 109, 109));
        result->setPalette(p);
    }

    // One row per field drives the label sizing, the accessible names and the event wiring. A new
    // field needs a row here and a line in FormCreate.
    const struct
    {
        TEdit *field;
        QLabel *label;
        // Null for the three results. The loop tests only this pointer before it binds both, so
        // exit and keyPress must be set or left null together.
        void (TfrmMain::*exit)(QObject *);
        void (TfrmMain::*keyPress)(QObject *, char16_t &);
    } fields[] = {
        {ui->edLatitude, ui->Label6, &TfrmMain::edLatitudeExit, &TfrmMain::edLatitudeKeyPress},
        {ui->edTemp, ui->Label3, &TfrmMain::edTempExit, &TfrmMain::edTempKeyPress},
        {ui->edPressure, ui->Label4, &TfrmMain::edPressureExit, &TfrmMain::edPressureKeyPress},
        {ui->edConductivity, ui->Label9, &TfrmMain::edConductivityExit,
         &TfrmMain::edConductivityKeyPress},
        {ui->edConductivityRatio, ui->Label2, &TfrmMain::edConductivityRatioExit,
         &TfrmMain::edConductivityRatioKeyPress},
        {ui->edSalinity, ui->Label1, &TfrmMain::edSalinityExit, &TfrmMain::edSalinityKeyPress},
        {ui->edDepth, ui->Label5, nullptr, nullptr},
        {ui->edFreezePoint, ui->Label7, nullptr, nullptr},
        {ui->edSoundSpeed, ui->Label8, nullptr, nullptr},
    };
    for (const auto &f : fields) {
        f.label->adjustSize();
        // The edit itself has no caption, so a screen reader is given the text of the label that
        // belongs to it.
        f.field->setAccessibleName(f.label->text());
        if (f.exit) {
            // Only the object is bound here. The sender, and for key presses the reference to the
            // character, come from the field at each call, which lets the filter change the key.
            f.field->OnExit = std::bind_front(f.exit, this);
            f.field->OnKeyPress = std::bind_front(f.keyPress, this);
        }
    }
    toolkit::onClick(ui->btInfo, [this] { btInfoClick(this); });

    // The window is not visible yet: Qt notes the salinity field as the focus widget and gives it
    // the focus once the window is activated.
    ui->edSalinity->setFocus();
    // Comes last because it fills the controls and then stays in the modal information window; the
    // constructor returns only after that window has closed.
    FormCreate(this);
}

// Defined here and not in the header, since unique_ptr needs the complete Ui::TfrmMain to delete
// it, and the header only declares that class.
TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(QObject *)
{
    write(ui->edLatitude, startValue::latitude);
    write(ui->edTemp, startValue::temperature);
    write(ui->edPressure, startValue::pressure);
    write(ui->edConductivity, startValue::conductivity);
    write(ui->edConductivityRatio, startValue::conductivityRatio);
    write(ui->edSalinity, startValue::salinity);
    write(ui->edDepth, startValue::depth);
    write(ui->edFreezePoint, startValue::freezingPoint);
    write(ui->edSoundSpeed, startValue::soundSpeed);
    // A program file named MyCalc.Tool.exe gives the caption "Mycalc" followed by one space.
    setWindowTitle(toolkit::applicationTitle() + u' ');
    // Start-up waits here until the information window is closed; only then is this window
    // shown.
    (new TfrmSplashScreen(this))->showModal();
}

// ---- Number texts of the fields ----

void TfrmMain::write(TEdit *field, double value)
{
    // Formatting uses the same separator source as readBack, so a text written here can be parsed
    // again. The digits dropped in formatting are gone for later handlers, as the field is the
    // only store.
    field->setText(QString::fromStdString(formatValue(value, toolkit::decimalSeparator())));
}

double TfrmMain::readBack(const TEdit *field, double orElse) const
{
    // Preset because the result of parseValue is not looked at: when the text does not parse, this
    // is the value that is returned.
    double value = orElse;
    parseValue(field->text().toStdString(), toolkit::decimalSeparator(), value);
    return value;
}

// ---- Validators ----

double TfrmMain::validate(TEdit *field, double fallback, std::initializer_list<RangeCheck> checks)
{
    // Text that does not parse counts as the start value and causes no message, since all start
    // values lie within their ranges. An unreadable temperature becomes 40.
    double value = readBack(field, fallback);
    for (const RangeCheck &check : checks) {
        const bool fires
            = check.kind == RangeCheck::below ? value < check.bound : value > check.bound;
        if (!fires)
            continue;
        // Replaced before the next check runs, so a corrected value is not reported twice. The
        // field itself still shows the user's entry while the message is open.
        value = check.replacement;
        if (check.message)
            toolkit::showInformation(this, QString::fromUtf16(check.message));
    }
    // Done even if no check fired: it replaces unreadable text with the fallback and brings a
    // valid entry into the standard format.
    write(field, value);
    return value;
}

// There is a lower limit only; large conductivities pass unchanged.
double TfrmMain::isConductivityCorrect()
{
    return validate(ui->edConductivity, startValue::conductivity,
                    {{RangeCheck::below, 0.002, 0.002,
                      u"Conductivity values below 0.002 S/m are out of the range that the "
                      u"polynomial approximations return reliable results. Value resetted to "
                      u"0.002 S/m."}});
}

double TfrmMain::isConductivityRatioCorrect()
{
    return validate(ui->edConductivityRatio, startValue::conductivityRatio,
                    {{RangeCheck::below, 0.0005, 0.0005,
                      u"Conductivity ratios values below 0.0005 are out of the range that the "
                      u"polynomial approximations return reliable results. Value resetted to "
                      u"0.0005."}});
}

// Of the handlers only edSalinityExit calls this. Salinities computed by the other handlers are
// written without passing this limit.
double TfrmMain::isSalinityCorrect()
{
    return validate(ui->edSalinity, startValue::salinity,
                    {{RangeCheck::below, 0.2, 0.2,
                      u"PSS-78 salinity values below 0.2 are out of the range that the "
                      u"polynomial approximations return reliable results. Value resetted to "
                      u"0.2."}});
}

// The order of the checks matters. For -300 the first one reports and sets -2, which the second no
// longer catches, so one message appears. With the first two swapped, the -273.19 message could
// never be shown. An entry of -10 reaches the second check, 41 the third.
double TfrmMain::isTemperatureCorrect()
{
    return validate(ui->edTemp, startValue::temperature,
                    {{RangeCheck::below, -273.19, -2,
                      u"The author truly apologises, that -273.19\u00B0C equals 0 K and "
                      u"temperatures below do not exist. Value resetted to -2\u00B0C."},
                     {RangeCheck::below, -2, -2,
                      u"Temperatures below -2\u00B0C are out of the range that the polynomial "
                      u"approximations return reliable results. Value resetted to -2\u00B0C."},
                     {RangeCheck::above, 40, 40,
                      u"Temperatures above 40\u00B0C are out of the range that the polynomial "
                      u"approximations return reliable results. Value resetted to 40\u00B0C."}});
}

// Corrects without a message: -95 becomes -90 and 100 becomes 90.
double TfrmMain::isLatitudeCorrect()
{
    return validate(ui->edLatitude, startValue::latitude,
                    {{RangeCheck::below, -90, -90, nullptr}, {RangeCheck::above, 90, 90, nullptr}});
}

// Zero and negative entries end at 0.01, so the equations never get a pressure of 0 from here.
double TfrmMain::isPressureCorrect()
{
    return validate(ui->edPressure, startValue::pressure,
                    {{RangeCheck::below, 0.01, 0.01,
                      u"Pressures below 0.01 dbar are out of the range that the polynomial "
                      u"approximations return reliable results. Value resetted to 0.01 dbar."},
                     {RangeCheck::above, 12000, 12000,
                      u"Pressures above 12000 dbar are out of the range that the polynomial "
                      u"approximations return reliable results. Value resetted to 12000 "
                      u"dbar."}});
}

// ---- Recalculation handlers ----
// Each equation and product runs through checkedFloat: an overflow, division by zero or invalid
// operation ends the run there with an error, and the fields written so far keep their texts.

// The common end of the handlers that know the salinity. Those that compute it pass it as read
// back from its field, with the six decimals shown.
void TfrmMain::writeFreezingPointAndSoundSpeed(double S, double T, double P)
{
    // The freezing point takes no temperature, only salinity and pressure.
    write(ui->edFreezePoint, checkedFloat(seawater::freezingPoint, S, P));
    write(ui->edSoundSpeed, checkedFloat(seawater::soundSpeed, S, T, P));
}

void TfrmMain::edConductivityRatioExit(QObject *)
{
    // All validators run before the first result is written. They may each show a message and they
    // rewrite their own fields, so the equations see only values within the limits.
    const double R = isConductivityRatioCorrect();
    const double T = isTemperatureCorrect();
    const double P = isPressureCorrect();
    // The last argument picks the direction of sal78: 0 turns a conductivity ratio into a
    // salinity, 1 in edSalinityExit turns a salinity into a ratio.
    const double S0 = checkedFloat(seawater::sal78, R, T, P, 0);
    write(ui->edSalinity, S0);
    write(ui->edConductivity, checkedFloat(seawater::conductivityFromRatio, R));
    writeFreezingPointAndSoundSpeed(readBack(ui->edSalinity, S0), T, P);
}

// Here the conductivity leads: it gives the ratio, the ratio gives the salinity. The ratio is
// written only after sal78 has succeeded, so an error there leaves both old texts in place.
void TfrmMain::edConductivityExit(QObject *)
{
    const double C = isConductivityCorrect();
    const double T = isTemperatureCorrect();
    const double P = isPressureCorrect();
    const double R = checkedFloat(seawater::ratioFromConductivity, C);
    const double S0 = checkedFloat(seawater::sal78, R, T, P, 0);
    write(ui->edSalinity, S0);
    write(ui->edConductivityRatio, R);
    writeFreezingPointAndSoundSpeed(readBack(ui->edSalinity, S0), T, P);
}

// Latitude enters the depth equation alone, so no other result is touched.
void TfrmMain::edLatitudeExit(QObject *)
{
    const double LAT = isLatitudeCorrect();
    const double P = isPressureCorrect();
    write(ui->edDepth, checkedFloat(seawater::depthFromPressure, P, LAT, 0.0));
}

// Recalculates from the conductivity, which stays as entered while ratio, salinity and all three
// results are rewritten. It is the only handler besides edLatitudeExit that updates the depth.
void TfrmMain::edPressureExit(QObject *)
{
    const double C = isConductivityCorrect();
    const double T = isTemperatureCorrect();
    const double LAT = isLatitudeCorrect();
    const double P = isPressureCorrect();
    const double R = checkedFloat(seawater::ratioFromConductivity, C);
    const double S0 = checkedFloat(seawater::sal78, R, T, P, 0);
    write(ui->edSalinity, S0);
    write(ui->edConductivityRatio, R);
    write(ui->edDepth, checkedFloat(seawater::depthFromPressure, P, LAT, 0.0));
    writeFreezingPointAndSoundSpeed(readBack(ui->edSalinity, S0), T, P);
}

// Runs the chain backwards, from salinity to ratio to conductivity. S is the user's own entry and
// is passed on with all its digits instead of being read back.
void TfrmMain::edSalinityExit(QObject *)
{
    const double S = isSalinityCorrect();
    const double T = isTemperatureCorrect();
    const double P = isPressureCorrect();
    const double R = checkedFloat(seawater::sal78, S, T, P, 1);
    write(ui->edConductivityRatio, R);
    write(ui->edConductivity, checkedFloat(seawater::conductivityFromRatio, R));
    writeFreezingPointAndSoundSpeed(S, T, P);
}

void TfrmMain::edTempExit(QObject *)
{
    // A new temperature keeps the ratio and moves the salinity, whereas edPressureExit starts from
    // the conductivity.
    const double R = isConductivityRatioCorrect();
    const double T = isTemperatureCorrect();
    const double P = isPressureCorrect();
    const double S0 = checkedFloat(seawater::sal78, R, T, P, 0);
    write(ui->edSalinity, S0);
    const double S = readBack(ui->edSalinity, S0);
    write(ui->edConductivity, checkedFloat(seawater::conductivityFromRatio, R));
    write(ui->edSoundSpeed, checkedFloat(seawater::soundSpeed, S, T, P));
}

// ---- Key filters ----

void TfrmMain::filterKey(char16_t &key, bool minusAdmitted, void (TfrmMain::*handler)(QObject *))
{
    // Enter recalculates first and is then discarded below, because '\r' is not among the admitted
    // characters.
    if (key == u'\r')
        (this->*handler)(this);
    // Judges single characters, not the whole text: "1-2" can be typed where a minus is admitted,
    // and whether it is a number is decided by the parser in readBack.
    const bool admitted = key == u'\b' || (key >= u'0' && key <= u'9')
        || key == toolkit::decimalSeparator() || (minusAdmitted && key == u'-');
    // A key set to 0 is the sign that the character must not reach the field.
    if (!admitted)
        key = 0;
}

void TfrmMain::edLatitudeKeyPress(QObject *, char16_t &key)
{
    filterKey(key, true, &TfrmMain::edLatitudeExit);
}

void TfrmMain::edTempKeyPress(QObject *, char16_t &key)
{
    filterKey(key, true, &TfrmMain::edTempExit);
}

// No minus sign, as the lowest admitted pressure is 0.01.
void TfrmMain::edPressureKeyPress(QObject *, char16_t &key)
{
    filterKey(key, false, &TfrmMain::edPressureExit);
}

void TfrmMain::edConductivityKeyPress(QObject *, char16_t &key)
{
    filterKey(key, false, &TfrmMain::edConductivityExit);
}

void TfrmMain::edConductivityRatioKeyPress(QObject *, char16_t &key)
{
    filterKey(key, false, &TfrmMain::edConductivityRatioExit);
}

void TfrmMain::edSalinityKeyPress(QObject *, char16_t &key)
{
    filterKey(key, false, &TfrmMain::edSalinityExit);
}

// ---- Information ----

void TfrmMain::btInfoClick(QObject *)
{
    // A new window each time; it frees itself when closed.
    (new TfrmSplashScreen(this))->showModal();
}

} // namespace halorin
