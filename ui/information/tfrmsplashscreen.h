// SPDX-License-Identifier: MIT
//
// The information window: title, author, version, description, disclaimer, test-version notice
// and citation over the picture. Shown modally; it frees itself when it closes. Two actions sit
// on hidden buttons: copying the citation to the clipboard and opening the project page.
#pragma once

#include "ui/toolkit/tform.h"

#include <memory>

namespace Ui {
class TfrmSplashScreen;
}

namespace halorin {

class TfrmSplashScreen : public toolkit::TForm
{
    Q_OBJECT

public:
    // Loads the design and the picture and runs FormCreate; owner owns the window.
    explicit TfrmSplashScreen(QWidget *owner);
    ~TfrmSplashScreen() override;

    void Button1Click(QObject *sender);
    void btRef2ClipboardClick(QObject *sender);
    void Button2Click(QObject *sender);

protected:
    void FormClose(toolkit::TCloseAction &action) override;

private:
    void FormCreate(QObject *sender);

    // The controls, under their own names: Button1, Button2, Label1, lbAuthor, ... Label9.
    std::unique_ptr<Ui::TfrmSplashScreen> ui;
};

} // namespace halorin
