// SPDX-License-Identifier: MIT
//
// What a screen reader is told: the accessibility tree of the calculator window and of the
// information window as QAccessible hands it to the platform bridge (AT-SPI on Linux): names,
// roles, values, states, label relations and where the focus is. (The offscreen platform has no
// bridge, so Qt sends no accessibility events here; the tree is read instead.)
#include "ui/calculator/tfrmmain.h"

#include "tests/support/calculator_window.h"
#include "tests/support/modal_answerer.h"
#include "ui/toolkit/application_title.h"
#include "ui/toolkit/tedit.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using halorin::TfrmMain;
using halorin::test_support::ModalAnswerer;
using halorin::toolkit::TEdit;

// GoogleTest finds this printer by argument-dependent lookup in the namespace of QString. Inside
// the unnamed namespace below it would no longer be found, and failed comparisons would lose their
// readable UTF-8 text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Qt keeps ownership of the interface, so callers must not delete it. A missing one is recorded as
// a failure but still returned as null, so the result needs an ASSERT_NE before use where a null
// must stop the test.
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(a, nullptr) << object->objectName().toStdString();
    return a;
}

class Accessibility : public ::testing::Test
{
protected:
    // The locale comes first because the form writes its start-up numbers with the separator then
    // in force. The assertion keeps the test body from running when the window does not become
    // active, since the focus and active states read below depend on that.
    void SetUp() override
    {
        halorin::test_support::useLocale("C");
        form = halorin::test_support::createCalculator();
        ASSERT_TRUE(halorin::test_support::showActive(form.get()));
    }
    void TearDown() override { form.reset(); }

    // W defaults to TEdit, so a plain child("edTemp") yields a field, while labels and buttons
    // name their type. A wrong name or type is reported here and comes back as null.
    template<class W = TEdit> W *child(const char *name) const
    {
        auto *w = halorin::test_support::namedChild<W>(form.get(), name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    std::unique_ptr<TfrmMain> form;
};

const QString groupCaption = QStringLiteral("Seawater properties");

// ---- The calculator window ----

TEST_F(Accessibility, EveryFieldIsAnnouncedByItsRowLabelWithItsValue)
{
    const struct
    {
        const char *field, *label, *name, *value;
        bool editable;
    } cases[] = {
        {"edLatitude", "Label6", "Latitude [°N]", "30.000000", true},
        {"edTemp", "Label3", "Temperature [°C]", "40.000000", true},
        {"edPressure", "Label4", "Pressure [dbar]", "10000.000000", true},
        {"edConductivity", "Label9", "Conductivity [S/m]", "8.102554", true},
        {"edConductivityRatio", "Label2", "Conductivity ratio", "1.888091", true},
        {"edSalinity", "Label1", "Salinity [PSS-78]", "40.000000", true},
        {"edDepth", "Label5", "Depth [m]", "9712.653000", false},
        {"edFreezePoint", "Label7", "Freezing point [°C]", "-9.742000", false},
        {"edSoundSpeed", "Label8", "Sound speed [m/s]", "1731.995300", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        QAccessibleInterface *a = accessible(child(c.field));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::EditableText);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf8(c.value));
        ASSERT_NE(a->textInterface(), nullptr);
        EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()),
                  QString::fromUtf8(c.value));

        const QAccessible::State state = a->state();
        // Qt marks every line edit editable, read-only or not; the bridge passes both states on.
        EXPECT_EQ(bool(state.readOnly), !c.editable);
        EXPECT_TRUE(state.editable);
        EXPECT_EQ(bool(state.focusable), c.editable);
        EXPECT_EQ(bool(state.disabled), !c.editable);
        EXPECT_FALSE(state.invisible);

        // The row's label names the field, and the group box's caption is the label of all:
        // the bridge hands both to the screen reader as labelled-by, label-for.
        auto *label = child<QLabel>(c.label);
        // Objects are collected in the order relations() gives them, and the comparison is ordered
        // too: first the row's label, then the group box. A further label or a swapped order
        // fails.
        QList<QObject *> labels;
        for (const auto &relation : a->relations(QAccessible::Label))
            labels << relation.first->object();
        EXPECT_EQ(labels, (QList<QObject *> {label, child<QGroupBox>("GroupBox1")}));
        EXPECT_EQ(accessible(label)->text(QAccessible::Name), QString::fromUtf8(c.name));
        // The same link read from the other end. Exactly one target is required, so a label that
        // also named a second field would fail; the assertion also guards first() against an empty
        // list.
        const auto labelled = accessible(label)->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.first().first->object(), child(c.field));

        // Every field sits in the group box, announced as such.
        QAccessibleInterface *group = a->parent();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name), groupCaption);
    }
}

// Types 35 over the start-up salinity and leaves the field with Tab, which starts the
// recalculation. The new texts must then show in both the value and the text interface of the
// rewritten fields, while the depth keeps its start-up 9712.653000.
TEST_F(Accessibility, ValuesFollowTheRecalculation)
{
    TEdit *salinity = child("edSalinity");
    salinity->selectAll();
    QTest::keyClick(salinity, Qt::Key_Backspace);
    QTest::keyClicks(salinity, QStringLiteral("35"));
    QTest::keyClick(salinity, Qt::Key_Tab);

    const struct
    {
        const char *field, *value;
    } fields[] = {
        {"edSalinity", "35.000000"},     {"edConductivityRatio", "1.679819"},
        {"edConductivity", "7.208776"},  {"edFreezePoint", "-9.452301"},
        {"edSoundSpeed", "1727.831764"}, {"edDepth", "9712.653000"}, // not recalculated
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field);
        QAccessibleInterface *a = accessible(child(f.field));
        EXPECT_EQ(a->text(QAccessible::Value), QString::fromLatin1(f.value));
        EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()),
                  QString::fromLatin1(f.value));
    }
}

TEST_F(Accessibility, WindowAndInformationButtonByTheirCaptions)
{
    QAccessibleInterface *window = accessible(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), halorin::toolkit::applicationTitle() + u' ');
    EXPECT_TRUE(window->state().active);

    QAccessibleInterface *info = accessible(child<QPushButton>("btInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->role(), QAccessible::PushButton);
    EXPECT_EQ(info->text(QAccessible::Name), QStringLiteral("Information"));
    EXPECT_TRUE(info->state().focusable);
    ASSERT_NE(info->actionInterface(), nullptr);
    EXPECT_TRUE(
        info->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // The window's children as the bridge lists them: the group box and the button.
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i)
        children << window->child(i)->text(QAccessible::Name);
    // The fields do not appear among the window's direct children because their parent is the
    // group box.
    EXPECT_EQ(children, (QStringList {groupCaption, QStringLiteral("Information")}));
}

TEST_F(Accessibility, TabOrderAsTheTreeReportsTheFocus)
{
    QAccessibleInterface *window = accessible(form.get());
    // Returns a placeholder when nothing holds the focus, so that a gap turns up at its place in
    // the visited list and the final comparison shows the whole path.
    const auto focusedName = [&]() -> QString {
        QAccessibleInterface *focus = window->focusChild();
        if (!focus)
            return QStringLiteral("(nothing)");
        EXPECT_TRUE(focus->state().focused) << focus->text(QAccessible::Name).toStdString();
        return focus->text(QAccessible::Name);
    };
    EXPECT_EQ(focusedName(), QStringLiteral("Salinity [PSS-78]"));

    // The stops after the starting field Salinity, in Tab order. The list ends with Salinity
    // itself, so seven Tabs bring the focus full circle and the way back starts from the same
    // field.
    const QStringList forward
        = {QStringLiteral("Pressure [dbar]"),    QString::fromUtf8("Temperature [°C]"),
           QStringLiteral("Conductivity ratio"), QString::fromUtf8("Latitude [°N]"),
           QStringLiteral("Conductivity [S/m]"), QStringLiteral("Information"),
           QStringLiteral("Salinity [PSS-78]")};
    ModalAnswerer answerer;
    QStringList visited;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedName();
    }
    EXPECT_EQ(visited, forward);

    // Backwards from Salinity the first stop is Information, so the reversed list drops its
    // leading Salinity with rbegin() + 1 and gets it appended as the last stop: Information,
    // Conductivity [S/m] and so on to Pressure, then Salinity.
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward << forward.last();
    visited.clear();
    for (qsizetype i = 0; i < backward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        visited << focusedName();
    }
    EXPECT_EQ(visited, backward);
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

// ---- The information window ----

TEST_F(Accessibility, InformationWindowOpensAndClosesThroughItsButtonsActions)
{
    ModalAnswerer answerer;
    // Filled while the window is open and checked after it has gone, when its widgets can no
    // longer be asked. The roles start as NoRole, so a value that was not read cannot pass for the
    // expected one.
    struct
    {
        QString windowName, focusName, okName;
        QAccessible::Role windowRole = QAccessible::NoRole;
        QAccessible::Role focusRole = QAccessible::NoRole, okRole = QAccessible::NoRole;
        bool okFocused = false;
        QStringList shown; // visible labels, by the text they announce
        QStringList hidden; // buttons and labels the tree keeps invisible
    } seen;
    // Turns null by itself when the widget is destroyed, which lets the test wait for the window's
    // end without touching a dangling pointer.
    QPointer<QWidget> opened;
    answerer.onWindow = [&](QWidget *w) {
        opened = w;
        QAccessibleInterface *window = accessible(w);
        seen.windowName = window->text(QAccessible::Name);
        seen.windowRole = window->role();
        if (QAccessibleInterface *focus = window->focusChild()) {
            seen.focusName = focus->text(QAccessible::Name);
            seen.focusRole = focus->role();
        }
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("Button1"));
        QAccessibleInterface *okA = accessible(ok);
        seen.okName = okA->text(QAccessible::Name);
        seen.okRole = okA->role();
        seen.okFocused = okA->state().focused;
        // Invisible children are taken first, whatever their role, and noted by object name; of
        // the visible ones just the static texts are noted, by what they announce. The visible Ok
        // button falls in neither list.
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface *c = window->child(i);
            const QString name = c->object()->objectName();
            if (c->state().invisible)
                seen.hidden << name;
            else if (c->role() == QAccessible::StaticText)
                seen.shown << c->text(QAccessible::Name);
        }
        // Pressed as a screen reader presses it.
        okA->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };

    QAccessibleInterface *info = accessible(child<QPushButton>("btInfo"));
    info->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The test does not count on the window having come and gone when doAction() returns. It waits
    // up to 5000 ms for the answerer to see a window, then as long again for that window to be
    // destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.windows.isEmpty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.isNull(); }, 5000)) << "Ok did not close it";

    const QString title = halorin::toolkit::applicationTitle();
    EXPECT_EQ(seen.windowName, title + QStringLiteral(" information"));
    EXPECT_EQ(seen.windowRole, QAccessible::Dialog);
    EXPECT_EQ(seen.okName, QStringLiteral("Ok"));
    EXPECT_EQ(seen.okRole, QAccessible::PushButton);
    EXPECT_TRUE(seen.okFocused);
    EXPECT_EQ(seen.focusName, QStringLiteral("Ok"));
    EXPECT_EQ(seen.focusRole, QAccessible::PushButton);
    ASSERT_EQ(seen.shown.size(), 7) << seen.shown.join(u'|').toStdString();
    EXPECT_EQ(seen.shown.first(), title);
    EXPECT_TRUE(
        seen.shown.contains(QStringLiteral("Unverified test version. Not for public release.")));
    // Sorting makes the comparison independent of the order of the children. QString sorts by code
    // unit, hence Label10 before Label3 and the lower-case btRef2Clipboard last.
    seen.hidden.sort();
    EXPECT_EQ(seen.hidden,
              (QStringList {"Button2", "Label10", "Label3", "Label4", "Label5", "Label6", "Label8",
                            "btRef2Clipboard"}));
    EXPECT_EQ(answerer.windows, QStringList {"frmSplashScreen"});
}

} // namespace
