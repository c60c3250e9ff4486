// SPDX-License-Identifier: MIT
#include "tests/support/calculator_window.h"

#include "tests/support/modal_answerer.h"

#include <QTest>

namespace halorin::test_support {

// Reads, creates and activates the calculator window; the slots of fieldTexts keep the order of
// fieldNames even when a field is not found.
FieldTexts fieldTexts(const QObject *window)
{
    FieldTexts texts;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (const toolkit::TEdit *field = namedChild(window, fieldNames[i]))
            texts[i] = field->text();
    }
    return texts;
}

std::unique_ptr<TfrmMain> createCalculator(QStringList *closedWindows)
{
    // Must exist before the constructor below: its timer fires inside the event loop of a modal
    // window opened there.
    ModalAnswerer startup;
    auto window = std::make_unique<TfrmMain>();
    if (closedWindows)
        *closedWindows << startup.windows;
    return window;
}

bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace halorin::test_support
