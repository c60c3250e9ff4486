// SPDX-License-Identifier: MIT
//
// The calculator window: six editable quantities and three results. Leaving an editable field,
// or pressing Enter in it, validates the fields its recalculation reads and rewrites the fields
// that depend on it. The texts of the nine fields are the calculator's whole state.
#pragma once

#include "ui/toolkit/tform.h"

#include <initializer_list>
#include <memory>

namespace Ui {
class TfrmMain;
}

namespace halorin {

namespace toolkit {
class TEdit;
}

class TfrmMain : public toolkit::TForm
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Validators: parse the field (its fallback if that fails), clamp to the range with a
    // message for all but latitude, write the value back and return it at full precision.
    double isConductivityCorrect();
    double isConductivityRatioCorrect();
    double isSalinityCorrect();
    double isTemperatureCorrect();
    double isLatitudeCorrect();
    double isPressureCorrect();

    // Recalculation handlers, run when their field is left or Enter is pressed in it.
    void edLatitudeExit(QObject *sender);
    void edTempExit(QObject *sender);
    void edPressureExit(QObject *sender);
    void edConductivityExit(QObject *sender);
    void edConductivityRatioExit(QObject *sender);
    void edSalinityExit(QObject *sender);

    // Key filters: Enter runs the field's handler; only backspace, digits, the decimal separator
    // and, for latitude and temperature, the minus sign get through.
    void edLatitudeKeyPress(QObject *sender, char16_t &key);
    void edTempKeyPress(QObject *sender, char16_t &key);
    void edPressureKeyPress(QObject *sender, char16_t &key);
    void edConductivityKeyPress(QObject *sender, char16_t &key);
    void edConductivityRatioKeyPress(QObject *sender, char16_t &key);
    void edSalinityKeyPress(QObject *sender, char16_t &key);

    void btInfoClick(QObject *sender);

private:
    void FormCreate(QObject *sender);

    struct RangeCheck;
    double validate(toolkit::TEdit *field, double fallback,
                    std::initializer_list<RangeCheck> checks);
    void filterKey(char16_t &key, bool minusAdmitted, void (TfrmMain::*handler)(QObject *));
    void write(toolkit::TEdit *field, double value);
    // The value a field shows, as validators and handlers read it; orElse if it does not parse.
    double readBack(const toolkit::TEdit *field, double orElse) const;
    // Writes freezingPoint(S, P), then soundSpeed(S, T, P); an error stops it between the two.
    void writeFreezingPointAndSoundSpeed(double S, double T, double P);

    // The controls, under their own names: GroupBox1, edPressure, edTemp, ... btInfo.
    std::unique_ptr<Ui::TfrmMain> ui;
};

} // namespace halorin
