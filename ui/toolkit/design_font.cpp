// SPDX-License-Identifier: MIT
#include "ui/toolkit/design_font.h"

#include <QStringList>

namespace halorin::toolkit {

// Asks for the family by name and leaves replacing a missing one to Qt's substitution table, which
// is process-wide and so filled just once, during the first call.
QFont designFont(const QString &family, int pixelSize, bool bold)
{
    static const bool substituted = [] {
        const QString sans = QStringLiteral("Liberation Sans");
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), sans});
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), {sans});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono")});
        return true;
    }();
    (void)substituted;
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // If the substitutes are missing too, the hint steers Qt's matching towards a typewriter face
    // for "Courier New" and a sans serif otherwise.
    font.setStyleHint(family == QLatin1String("Courier New") ? QFont::TypeWriter
                                                             : QFont::SansSerif);
    return font;
}

} // namespace halorin::toolkit
