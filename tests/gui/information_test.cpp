// SPDX-License-Identifier: MIT
//
// The information window: its two openings from the calculator window, what it shows, how it
// closes, and its clipboard action.
#include "ui/information/tfrmsplashscreen.h"

#include "information/version_text.h"
#include "tests/support/modal_answerer.h"
#include "ui/calculator/tfrmmain.h"
#include "ui/information/build_constants.h"
#include "ui/toolkit/application_title.h"
#include "ui/toolkit/tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using halorin::TfrmMain;
using halorin::TfrmSplashScreen;
using halorin::test_support::ModalAnswerer;

namespace {

// Searches the window's children at any depth. A missing label records a failure with its name and
// yields an empty string, so the caller can go on to its other labels. EXPECT is used because
// GoogleTest's ASSERT macros only compile in functions returning void.
QString labelText(QWidget *window, const char *name)
{
    auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

QPushButton *button(QWidget *window, const char *name)
{
    auto *b = window->findChild<QPushButton *>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Lets deferred deletions run, as the event loop does once a modal window has returned.
void settle()
{
    // Deferred deletions are asked for by type because processEvents does not deliver them by
    // itself; without this line the checks that a closed window is destroyed would still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct Opened
{
    // Becomes null by itself when the window is destroyed, so it can be tested after closing
    // without touching freed memory.
    QPointer<QWidget> window;
    bool ownerVisible = false;
    bool modal = false;
    int boxesBefore = 0;
};

} // namespace

TEST(InformationWindow, ShownFirstAndAloneAtStartUpThenTheCalculator)
{
    // Closing by Ok, and by the frame's close button.
    for (const bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame ? "closed by the frame" : "closed by Ok");
        ModalAnswerer answerer;
        Opened opened;
        // Must be set before the form is built, because the TfrmMain constructor opens the window
        // and this handler runs inside it. The state is recorded here and checked later, when the
        // window has closed.
        answerer.onWindow = [&](QWidget *window) {
            opened.window = window;
            // A window without a parent counts as having no visible owner.
            opened.ownerVisible = window->parentWidget() && window->parentWidget()->isVisible();
            opened.modal = window->windowModality() == Qt::ApplicationModal;
            if (byFrame)
                window->close();
            else
                button(window, "Button1")->click();
        };
        // Each pass builds its own form and destroys it at the end of the pass, so the second way
        // of closing also meets a real start-up.
        auto form = std::make_unique<TfrmMain>();
        // The name is recorded by the time the constructor returns, which shows that the window
        // opened and closed before the calculator could be shown.
        ASSERT_EQ(answerer.windows, QStringList {"frmSplashScreen"});
        EXPECT_FALSE(opened.ownerVisible);
        EXPECT_TRUE(opened.modal);
        EXPECT_FALSE(form->isVisible());
        settle();
        EXPECT_TRUE(opened.window.isNull()) << "closed means destroyed";
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
}

TEST(InformationWindow, ShowsTitleAuthorVersionAndCitation)
{
    ModalAnswerer answerer;
    QStringList texts;
    QString caption;
    bool okHasFocus = false;
    bool hiddenStayHidden = true;
    QString addressButton;
    // Everything is read while the window is open. The labels are collected in the same order as
    // the expected list below, which is compared as a whole.
    answerer.onWindow = [&](QWidget *window) {
        caption = window->windowTitle();
        for (const char *name :
             {"Label1", "lbAuthor", "lbVersion", "Label7", "Label2", "Label9", "lbReference"})
            texts << labelText(window, name);
        okHasFocus = QApplication::focusWidget() == button(window, "Button1");
        // The flag is accumulated with &&, so a single visible control turns it false for good.
        // The check has to run while the window is shown, since children of a hidden window report
        // themselves as not visible anyway.
        for (const char *name : {"Button2", "btRef2Clipboard"})
            hiddenStayHidden = hiddenStayHidden && !button(window, name)->isVisible();
        for (const char *name : {"Label10", "Label3", "Label8", "Label6", "Label4", "Label5"})
            hiddenStayHidden = hiddenStayHidden
                && !window->findChild<QLabel *>(QString::fromLatin1(name))->isVisible();
        addressButton = button(window, "Button2")->text();
        window->close();
    };
    TfrmMain form;
    const QString title = halorin::toolkit::applicationTitle();
    EXPECT_EQ(caption, title + QStringLiteral(" information"));
    const QStringList expected = {
        title,
        QStringLiteral("Author: ") + QString::fromUtf16(halorin::authorName),
        QStringLiteral("Version: ") + halorin::fileVersionString(),
        QStringLiteral("Halorin allows calculating fundamental properties of seawater according "
                       "to the UNESCO (1983) specifications."),
        QStringLiteral("This software is delivered to you 'as is'. It has has been carefully "
                       "controlled by the author, but complete freedom of errors can not be "
                       "guaranteed. Thus, it is strongly recommended that users verify their "
                       "results."),
        QStringLiteral("Unverified test version. Not for public release."),
        QString::fromUtf16(halorin::citationText),
    };
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(okHasFocus);
    EXPECT_TRUE(hiddenStayHidden);
    EXPECT_FALSE(addressButton.contains(QLatin1String("://")));
    // The button carries the tail of the project address, with the scheme and its "://" left out.
    EXPECT_TRUE(QString::fromUtf16(halorin::projectUrl).endsWith(addressButton));
}

TEST(InformationWindow, EnterClosesItEscapeDoesNot)
{
    ModalAnswerer answerer;
    bool openAfterEscape = false;
    answerer.onWindow = [&](QWidget *window) {
        // Keys go to the focused widget, as real typing would. Visibility is sampled between the
        // two keys, so Escape and Return are judged separately, and Return is what lets the
        // constructor finish.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        openAfterEscape = window->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    TfrmMain form;
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(answerer.windows.size(), 1);
}

// Minimised, the window comes back at once, active, with Ok still focused: until it closes
// nothing else of the program takes input, and a tool window has no task bar entry to bring it
// back. At start-up and from the button alike.
TEST(InformationWindow, MinimisedItComesBack)
{
    // Two routes to the same minimised state. The lambdas capture nothing, so they convert to
    // plain function pointers.
    const struct
    {
        const char *what;
        void (*minimise)(QWidget *);
    } ways[] = {
        {"showMinimized", [](QWidget *window) { window->showMinimized(); }},
        {"window state",
         [](QWidget *window) {
             window->setWindowState(window->windowState() | Qt::WindowMinimized);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        ModalAnswerer answerer;
        // One entry per opening: the first from start-up, the second from btInfoClick, hence the
        // two-element lists expected below.
        QList<bool> cameBack, active, okFocused;
        answerer.onWindow = [&](QWidget *window) {
            way.minimise(window);
            // Restoring may need events to be processed, so the test waits up to 2000 ms instead
            // of looking once.
            cameBack << QTest::qWaitFor(
                [&] { return window->isVisible() && !window->isMinimized(); }, 2000);
            active << QTest::qWaitForWindowActive(window, 2000);
            QPushButton *ok = button(window, "Button1");
            okFocused << (QApplication::focusWidget() == ok);
            // If Ok lost the focus, the window is closed directly, so the modal call still returns
            // and the failure shows up in okFocused.
            if (okFocused.last())
                QTest::keyClick(ok, Qt::Key_Return);
            else
                window->close();
        };
        TfrmMain form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.btInfoClick(&form);
        settle();
        EXPECT_EQ(answerer.windows.size(), 2);
        EXPECT_EQ(cameBack, (QList<bool> {true, true}));
        EXPECT_EQ(active, (QList<bool> {true, true}));
        EXPECT_EQ(okFocused, (QList<bool> {true, true}));
        EXPECT_TRUE(form.findChildren<TfrmSplashScreen *>().isEmpty());
    }
}

TEST(InformationWindow, EachClickOpensANewWindowAfterTheFieldsExit)
{
    ModalAnswerer answerer;
    TfrmMain form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QList<QPointer<QWidget>> seen;
    QList<int> boxesBefore;
    // Set after the form is built, so the start-up window is not counted and seen holds only the
    // two opened by clicks.
    answerer.onWindow = [&](QWidget *window) {
        seen << window;
        boxesBefore << answerer.boxes.size();
        window->close();
    };
    auto *salinity = form.findChild<halorin::toolkit::TEdit *>(QStringLiteral("edSalinity"));
    salinity->setFocus();
    // Selecting everything makes the typed 0 replace the old value instead of being added to it.
    salinity->selectAll();
    QTest::keyClicks(salinity, QStringLiteral("0"));

    QPushButton *info = button(&form, "btInfo");
    // A simulated mouse click can move the focus off the salinity field as a user's would, whereas
    // calling click() would leave it there and its exit would not run.
    QTest::mouseClick(info, Qt::LeftButton);
    settle();
    QTest::mouseClick(info, Qt::LeftButton);
    settle();

    // Fatal, because seen[0] and seen[1] are indexed below.
    ASSERT_EQ(seen.size(), 2);
    // The salinity field's exit ran, with its message, before the first window opened.
    EXPECT_EQ(boxesBefore, (QList<int> {1, 1}));
    // The exit replaced 0 with 0.200000 and raised one message. The second click raises no other,
    // so both openings count 1.
    EXPECT_EQ(salinity->text(), QStringLiteral("0.200000"));
    EXPECT_TRUE(seen[0].isNull());
    EXPECT_TRUE(seen[1].isNull());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.findChildren<TfrmSplashScreen *>().isEmpty());
}

TEST(InformationWindow, CopiesTheCitationToTheClipboard)
{
    // A known other text goes in first, so the final comparison cannot pass on what an earlier
    // test or program left behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    ModalAnswerer answerer;
    answerer.onWindow = [](QWidget *window) {
        // The handler is called directly because its button stays hidden in this window and cannot
        // be clicked by a user.
        static_cast<TfrmSplashScreen *>(window)->btRef2ClipboardClick(window);
        window->close();
    };
    TfrmMain form;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(halorin::citationText));
}

TEST(InformationWindow, ShowsThePictureOverTheWholeWindow)
{
    ModalAnswerer answerer;
    QSize picture, window;
    answerer.onWindow = [&](QWidget *w) {
        auto *image = w->findChild<QLabel *>(QStringLiteral("Image1"));
        picture = image->pixmap().size();
        // This is the size of the label holding the picture. The pixmap keeps its own 600 by 739
        // pixels while the label measures 296 by 381, so the two are checked separately.
        window = image->size();
        w->close();
    };
    TfrmMain form;
    EXPECT_EQ(picture, QSize(600, 739));
    EXPECT_EQ(window, QSize(296, 381));
}
