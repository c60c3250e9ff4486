// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QImage>

namespace halorin {

// Decodes a JPEG (baseline or progressive, 8 bits per sample, one or three components) with
// libjpeg. Returns a Format_RGB888 image, or a null image when the data is empty, not a JPEG,
// of another kind, larger than 16384 pixels a side, or damaged in any way libjpeg notices,
// truncation included: a picture it had to patch up is not shown.
QImage decodeJpeg(QByteArrayView data);

} // namespace halorin
