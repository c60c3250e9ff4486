// SPDX-License-Identifier: MIT
#include "information/jpeg_picture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

using halorin::decodeJpeg;

// Samples of a picture to encode: rows of width * components bytes, without padding.
struct Raw
{
    int width = 0;
    int height = 0;
    int components = 3;
    std::vector<unsigned char> samples;

    unsigned char at(int x, int y, int c) const
    {
        return samples[static_cast<size_t>((y * width + x) * components + c)];
    }
};

// A smooth pattern, so that JPEG at full quality keeps it within a step or two; each channel
// runs its own way, so that swapped channels or shifted rows show.
Raw gradient(int width, int height, int components)
{
    Raw raw {width, height, components, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int fx = width > 1 ? 200 * x / (width - 1) : 0;
            const int fy = height > 1 ? 200 * y / (height - 1) : 0;
            const int channels[] = {30 + fx, 230 - fy, 40 + (fx + fy) / 3, 90};
            for (int c = 0; c < components; ++c)
                raw.samples.push_back(static_cast<unsigned char>(channels[c]));
        }
    }
    return raw;
}

// Encodes with libjpeg's own compressor: full quality, no chroma subsampling. The encoder's
// default error handler exits with a message, which is enough for fixtures that are valid.
QByteArray encode(const Raw &raw, bool progressive = false)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr error {};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(raw.width);
    info.image_height = static_cast<JDIMENSION>(raw.height);
    info.input_components = raw.components;
    info.in_color_space = raw.components == 1 ? JCS_GRAYSCALE
        : raw.components == 3                 ? JCS_RGB
                                              : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto *row = const_cast<JSAMPLE *>(&raw.samples[static_cast<size_t>(
            info.next_scanline * static_cast<unsigned>(raw.width * raw.components))]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

QByteArray picture()
{
    QFile file(QStringLiteral(HALORIN_PICTURE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct Mean
{
    double red = 0, green = 0, blue = 0;
};

Mean meanOf(const QImage &image, QRect area)
{
    Mean mean;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            mean.red += qRed(p);
            mean.green += qGreen(p);
            mean.blue += qBlue(p);
        }
    }
    const double n = double(area.width()) * area.height();
    return {mean.red / n, mean.green / n, mean.blue / n};
}

// Offset of the first segment with this marker up to the scan, walking the segment lengths;
// a byte search could match inside a table.
qsizetype segment(const QByteArray &jpeg, unsigned char marker)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
        const auto code = uchar(jpeg[at + 1]);
        if (code == marker)
            return at;
        if (code == 0xda)
            break;
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    ADD_FAILURE() << "no segment with marker " << int(marker);
    return 0;
}

// First byte of the entropy-coded data of the first scan.
qsizetype scanData(const QByteArray &jpeg)
{
    const qsizetype sos = segment(jpeg, 0xda);
    return sos + 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3]));
}

TEST(DecodeJpeg, PictureIsABlueSeaUnderAPaleSkyBand)
{
    const QByteArray jpeg = picture();
    ASSERT_FALSE(jpeg.isEmpty()) << HALORIN_PICTURE;
    const QImage image = decodeJpeg(jpeg);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(600, 739));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);

    // Blue dominant everywhere. The window writes blue text on the pale band at the top, white
    // and red text on the dark sky below it, white text on the dark bottom band.
    const struct
    {
        QRect area;
        bool pale;
    } areas[] = {
        {QRect(0, 0, 80, 80), true},      {QRect(0, 0, 600, 70), true},
        {QRect(0, 95, 600, 100), false},  {QRect(0, 650, 600, 89), false},
        {QRect(0, 420, 150, 150), false},
    };
    for (const auto &[area, pale] : areas) {
        const Mean m = meanOf(image, area);
        SCOPED_TRACE(testing::Message() << "area at " << area.x() << "," << area.y());
        EXPECT_GT(m.blue, m.red + 15);
        EXPECT_GT(m.blue, m.green + 5);
        if (pale)
            EXPECT_GT(m.blue, 170);
        else
            EXPECT_LT(m.blue, 110);
    }
    // The moonlit water under the fish is brighter than the dark water on the left.
    const Mean lit = meanOf(image, QRect(300, 400, 260, 200));
    const Mean dark = meanOf(image, QRect(0, 420, 150, 150));
    EXPECT_GT(lit.red + lit.green + lit.blue, 1.3 * (dark.red + dark.green + dark.blue));
}

struct RoundTrip
{
    const char *name;
    int width;
    int height;
    int components;
    bool progressive;
};

void PrintTo(const RoundTrip &c, std::ostream *out)
{
    *out << c.name;
}

class DecodeJpegRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

// Rows of 3 or 5 RGB pixels are not a multiple of 4 bytes, so the decoder must follow the
// image's padded row length; grey comes out as RGB with equal channels.
TEST_P(DecodeJpegRoundTrip, GivesTheEncodedPixels)
{
    const RoundTrip &c = GetParam();
    const Raw raw = gradient(c.width, c.height, c.components);
    const QImage image = decodeJpeg(encode(raw, c.progressive));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    int worst = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const QRgb p = image.pixel(x, y);
            const int got[] = {qRed(p), qGreen(p), qBlue(p)};
            for (int ch = 0; ch < 3; ++ch) {
                const int want = raw.at(x, y, c.components == 1 ? 0 : ch);
                worst = std::max(worst, std::abs(got[ch] - want));
            }
        }
    }
    // Full quality without subsampling leaves only rounding, a few steps at the steepest slopes.
    EXPECT_LE(worst, 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DecodeJpegRoundTrip,
                         testing::Values(RoundTrip {"one_pixel", 1, 1, 3, false},
                                         RoundTrip {"three_by_two", 3, 2, 3, false},
                                         RoundTrip {"odd_progressive", 17, 9, 3, true},
                                         RoundTrip {"grey", 5, 3, 1, false},
                                         RoundTrip {"grey_progressive", 9, 4, 1, true},
                                         RoundTrip {"widest_allowed", 16384, 1, 3, false},
                                         RoundTrip {"tallest_allowed", 1, 16384, 1, false}),
                         [](const testing::TestParamInfo<RoundTrip> &info) {
                             return std::string(info.param.name);
                         });

struct Broken
{
    const char *name;
    std::function<QByteArray(const QByteArray &picture)> make;
};

QByteArray patched(QByteArray jpeg, qsizetype at, std::initializer_list<unsigned char> bytes)
{
    if (at < 0 || at + qsizetype(bytes.size()) > jpeg.size()) {
        ADD_FAILURE() << "patch at " << at << " is outside the picture";
        return {};
    }
    for (unsigned char b : bytes)
        jpeg[at++] = char(b);
    return jpeg;
}

// Offsets inside the baseline frame header: precision, height, width, component count.
constexpr qsizetype sofPrecision = 4, sofHeight = 5, sofWidth = 7, sofComponents = 9;

void PrintTo(const Broken &c, std::ostream *out)
{
    *out << c.name;
}

class DecodeJpegBroken : public testing::TestWithParam<Broken>
{
};

// Each gives an empty picture, quietly: libjpeg's own handlers would print, or exit.
TEST_P(DecodeJpegBroken, GivesNullImageAndPrintsNothing)
{
    const QByteArray original = picture();
    ASSERT_FALSE(original.isEmpty());
    const QByteArray jpeg = GetParam().make(original);
    ASSERT_NE(jpeg, original);
    testing::internal::CaptureStderr();
    const QImage image = decodeJpeg(jpeg);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(image.isNull()) << image.width() << "x" << image.height();
    EXPECT_EQ(printed, "");
}

const Broken brokenCases[] = {
    {"empty", [](const QByteArray &) { return QByteArray(); }},
    {"random_bytes",
     [](const QByteArray &) { return QByteArray::fromHex("5d0e93a17cc2f4088b3a61e9d0"); }},
    {"another_format",
     [](const QByteArray &) { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 12); }},
    {"start_marker_only", [](const QByteArray &) { return QByteArray("\xff\xd8", 2); }},
    {"start_marker_broken", [](const QByteArray &p) { return patched(p, 1, {0xd7}); }},
    {"cut_before_scan", [](const QByteArray &p) { return p.left(segment(p, 0xda)); }},
    {"cut_after_scan_header", [](const QByteArray &p) { return p.left(scanData(p)); }},
    {"cut_in_half", [](const QByteArray &p) { return p.left(p.size() / 2); }},
    {"cut_last_100_bytes", [](const QByteArray &p) { return p.chopped(100); }},
    {"end_marker_missing", [](const QByteArray &p) { return p.chopped(2); }},
    {"precision_12",
     [](const QByteArray &p) { return patched(p, segment(p, 0xc0) + sofPrecision, {12}); }},
    {"width_zero",
     [](const QByteArray &p) {
         return patched(p, segment(p, 0xc0) + sofWidth, {0, 0});
     }},
    {"height_zero",
     [](const QByteArray &p) {
         return patched(p, segment(p, 0xc0) + sofHeight, {0, 0});
     }},
    {"height_larger_than_the_data",
     [](const QByteArray &p) {
         return patched(p, segment(p, 0xc0) + sofHeight, {0x03, 0x00});
     }},
    {"four_components_claimed",
     [](const QByteArray &p) { return patched(p, segment(p, 0xc0) + sofComponents, {4}); }},
    {"huffman_table_overfull",
     [](const QByteArray &p) {
         return patched(p, segment(p, 0xc4) + 5, {0xff, 0xff, 0xff, 0xff});
     }},
    {"end_marker_in_scan",
     [](const QByteArray &p) {
         return patched(p, (scanData(p) + p.size()) / 2, {0xff, 0xd9});
     }},
    {"garbage_in_scan",
     [](const QByteArray &p) {
         // Fixed bytes without 0xff, so no marker appears: the damage is in the coded data,
         // and long enough that the Huffman decoder cannot miss it whatever the picture.
         QByteArray jpeg = p;
         const qsizetype at = (scanData(p) + p.size()) / 2;
         unsigned state = 12345;
         for (qsizetype i = at; i < at + 4096; ++i) {
             state = state * 1103515245u + 12345u;
             jpeg[i] = char((state >> 16) % 255);
         }
         return jpeg;
     }},
    {"wider_than_allowed", [](const QByteArray &) { return encode(gradient(16385, 1, 3)); }},
    {"taller_than_allowed", [](const QByteArray &) { return encode(gradient(1, 16385, 1)); }},
    {"cmyk", [](const QByteArray &) { return encode(gradient(4, 4, 4)); }},
};

INSTANTIATE_TEST_SUITE_P(Inputs, DecodeJpegBroken, testing::ValuesIn(brokenCases),
                         [](const testing::TestParamInfo<Broken> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
