// SPDX-License-Identifier: MIT
//
// The fonts of the windows' design, with Debian's stand-ins for the families missing here.
#pragma once

#include <QFont>
#include <QString>

namespace halorin::toolkit {

// A font of the windows' design, by family and pixel height. Families missing here get a stand-in
// from Debian's fonts: Liberation Mono for "Courier New" (same metrics), Liberation Sans (Arial's
// metrics) for "MS Sans Serif" and "Tahoma".
QFont designFont(const QString &family, int pixelSize, bool bold = false);

} // namespace halorin::toolkit
