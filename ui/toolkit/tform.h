// SPDX-License-Identifier: MIT
//
// The form: a top-level window in the system's button-face colour that can be shown modally and
// decides in its close event what closing does to it.
#pragma once

#include <QWidget>

class QEventLoop;

namespace halorin::toolkit {

enum class TCloseAction { caNone, caHide, caFree };

class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    // Shows the form application-modal and returns once it is closed. A form that frees itself
    // on close (it must have been created with new) is gone when this returns.
    void showModal();

protected:
    // Called when the form is asked to close; action starts as caHide.
    virtual void FormClose(TCloseAction &action);

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QEventLoop *m_modalLoop = nullptr;
    bool m_freeAfterModal = false;
};

} // namespace halorin::toolkit
