// SPDX-License-Identifier: MIT
//
// The native build's side of the browser test: plays a language's steps of scenario.json on the
// calculator, as browser_test.mjs plays them on the page, and prints what each step left, as
// JSON: the start-up fields, then per step the fields, the focus and the message boxes' texts.
//   web_reference_texts SCENARIO LANGUAGE
#include "tests/support/calculator_window.h"
#include "tests/support/modal_answerer.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cstdio>
#include <map>

using namespace halorin::test_support;

namespace {

QJsonObject fields(const QWidget *window)
{
    QJsonObject result;
    const FieldTexts texts = fieldTexts(window);
    for (std::size_t i = 0; i < fieldCount; ++i)
        result[QString::fromLatin1(fieldNames[i])] = texts[i];
    return result;
}

QJsonObject state(const QWidget *window, const QStringList &boxes)
{
    const QWidget *focus = QApplication::focusWidget();
    return {{QStringLiteral("fields"), fields(window)},
            {QStringLiteral("focus"), focus ? focus->objectName() : QString()},
            {QStringLiteral("boxes"), QJsonArray::fromStringList(boxes)}};
}

// A key as the browser test names it: "Tab", "Home", "Shift+End".
void press(const QString &name)
{
    static const std::map<QString, Qt::Key> keys = {{QStringLiteral("Tab"), Qt::Key_Tab},
                                                    {QStringLiteral("Enter"), Qt::Key_Return},
                                                    {QStringLiteral("Home"), Qt::Key_Home},
                                                    {QStringLiteral("End"), Qt::Key_End}};
    Qt::KeyboardModifiers modifiers;
    QString key = name;
    if (key.startsWith(QStringLiteral("Shift+"))) {
        modifiers = Qt::ShiftModifier;
        key.remove(0, 6);
    }
    const auto found = keys.find(key);
    if (found == keys.end())
        qFatal("unknown key %s", qPrintable(name));
    QTest::keyClick(QApplication::focusWidget(), found->second, modifiers);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3)
        qFatal("usage: web_reference_texts SCENARIO LANGUAGE");
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", argv[1]);
    const QJsonArray steps = QJsonDocument::fromJson(file.readAll())
                                 .object()[QStringLiteral("languages")]
                                 .toObject()[QString::fromLocal8Bit(argv[2])]
                                 .toArray();
    if (steps.isEmpty())
        qFatal("no steps for %s", argv[2]);
    // The browser's language tag as the tests' locale of that language.
    useLocale(QByteArray(argv[2]).replace('-', '_').append(".UTF-8").constData());

    const std::unique_ptr<halorin::TfrmMain> window = createCalculator();
    if (!showActive(window.get()))
        qFatal("the calculator did not become active");
    QJsonArray states {state(window.get(), {})};
    for (const QJsonValue &value : steps) {
        const QJsonObject step = value.toObject();
        ModalAnswerer answerer;
        for (const QJsonValue &key : step[QStringLiteral("keys")].toArray())
            press(key.toString());
        QTest::keyClicks(QApplication::focusWidget(), step[QStringLiteral("text")].toString());
        press(step[QStringLiteral("then")].toString());
        QStringList boxes;
        for (const SeenBox &box : answerer.boxes)
            boxes << box.text;
        states.append(state(window.get(), boxes));
    }
    std::fputs(QJsonDocument(states).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
