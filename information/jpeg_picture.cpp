// SPDX-License-Identifier: MIT
#include "information/jpeg_picture.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

namespace halorin {

namespace {

constexpr JDIMENSION maxSide = 16384;

// libjpeg reports errors through callbacks that must not return; these jump back to the step
// that called into libjpeg. Each step keeps only trivially destructible locals between its
// setjmp and the libjpeg calls, so that a longjmp skips no destructor; the image lives in the
// caller, whose frame a longjmp never crosses.
struct ErrorManager
{
    jpeg_error_mgr base; // first member: libjpeg passes this pointer back to the callbacks
    std::jmp_buf exitPoint;
};

struct Decoder
{
    jpeg_decompress_struct info;
    ErrorManager error;
};

[[noreturn]] void exitOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->exitPoint, 1);
}

// A warning means damaged data that libjpeg would patch over (grey rows for a truncated file),
// so it ends the decoding like an error; trace messages are dropped.
void exitOnWarning(j_common_ptr info, int level)
{
    if (level < 0)
        exitOnError(info);
}

// libjpeg's default prints to stderr; nothing here should reach it, but if a message ever
// does, it stays out of the user's terminal.
void stayQuiet(j_common_ptr) { }

// Grey, or three components as YCbCr or plain RGB; not CMYK, nor 12-bit samples.
bool isSupported(const jpeg_decompress_struct &info)
{
    if (info.data_precision != 8)
        return false;
    if (info.num_components == 1)
        return info.jpeg_color_space == JCS_GRAYSCALE;
    if (info.num_components == 3)
        return info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB;
    return false;
}

bool readHeader(Decoder &decoder, const unsigned char *data, unsigned long size)
{
    jpeg_decompress_struct &info = decoder.info;
    info.err = jpeg_std_error(&decoder.error.base);
    decoder.error.base.error_exit = exitOnError;
    decoder.error.base.emit_message = exitOnWarning;
    decoder.error.base.output_message = stayQuiet;
    if (setjmp(decoder.error.exitPoint))
        return false;

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!isSupported(info) || info.image_width > maxSide || info.image_height > maxSide)
        return false;
    // libjpeg expands grey to RGB itself, so every picture comes out in one format.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return info.output_components == 3;
}

bool readPixels(Decoder &decoder, unsigned char *pixels, qsizetype bytesPerLine)
{
    jpeg_decompress_struct &info = decoder.info;
    if (setjmp(decoder.error.exitPoint))
        return false;

    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * bytesPerLine;
        // Only a suspending data source reads no line, and the memory source never suspends.
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    // Reads up to the end marker, so damage after the last line is noticed too.
    return jpeg_finish_decompress(&info) == TRUE;
}

} // namespace

QImage decodeJpeg(QByteArrayView data)
{
    if (data.isEmpty())
        return {};
    if constexpr (sizeof(qsizetype) > sizeof(unsigned long)) {
        if (data.size() > static_cast<qsizetype>(~0UL))
            return {};
    }

    Decoder decoder {};
    QImage image;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    if (readHeader(decoder, bytes, static_cast<unsigned long>(data.size()))) {
        image = QImage(static_cast<int>(decoder.info.output_width),
                       static_cast<int>(decoder.info.output_height), QImage::Format_RGB888);
        if (image.isNull() || !readPixels(decoder, image.bits(), image.bytesPerLine()))
            image = QImage();
    }
    jpeg_destroy_decompress(&decoder.info);
    return image;
}

} // namespace halorin
