// SPDX-License-Identifier: MIT
//
// Both windows at the scale factor CTest runs this with (QT_SCALE_FACTOR 1 and 2): the design's
// proportions hold (every label clear of its neighbours, wrapped texts broken into the same
// lines), and the information window's picture is drawn from the full photograph at the
// screen's pixel density, not from a copy scaled for 96 dpi and blown up.
#include "ui/calculator/tfrmmain.h"

#include "information/jpeg_picture.h"
#include "tests/support/modal_answerer.h"
#include "ui/toolkit/tedit.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <ostream>

using halorin::TfrmMain;
using halorin::test_support::ModalAnswerer;
using halorin::toolkit::TEdit;

void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

qreal scaleFactor()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

// Mean absolute difference per colour channel, 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

// Number of lines a word-wrapping label breaks its text into at its width.
int lineCount(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    return qRound(double(label->height()) / metrics.lineSpacing());
}

} // namespace

TEST(Scaling, TheScreenHasTheScaleFactor)
{
    // Under Wine, QT_ variables reach a Windows program only by another name; the run names its
    // factor in a variable of its own as well, so that a lost QT_SCALE_FACTOR cannot pass for 1.
    const QString meant = qEnvironmentVariable("HALORIN_TEST_SCALE");
    if (!meant.isEmpty()) {
        EXPECT_EQ(scaleFactor(), meant.toDouble());
    }
    ModalAnswerer answerer;
    TfrmMain form;
    form.show();
    EXPECT_EQ(form.devicePixelRatio(), scaleFactor());
    const QPixmap shot = form.grab();
    EXPECT_EQ(shot.size(), (QSize(223, 319) * scaleFactor()));
}

TEST(Scaling, CalculatorLabelsStayClearOfTheirFields)
{
    ModalAnswerer answerer;
    TfrmMain form;
    form.show();
    const struct
    {
        const char *label, *field;
    } rows[] = {
        {"Label6", "edLatitude"},
        {"Label3", "edTemp"},
        {"Label4", "edPressure"},
        {"Label9", "edConductivity"},
        {"Label2", "edConductivityRatio"},
        {"Label1", "edSalinity"},
        {"Label5", "edDepth"},
        {"Label7", "edFreezePoint"},
        {"Label8", "edSoundSpeed"},
    };
    QRect above;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.label);
        const auto *label = form.findChild<QLabel *>(QString::fromLatin1(r.label));
        const auto *field = form.findChild<TEdit *>(QString::fromLatin1(r.field));
        ASSERT_TRUE(label && field);
        EXPECT_EQ(field->geometry(), QRect(104, field->y(), 107, 21));
        // The caption fits beside the field, in one line, below the row above.
        EXPECT_LE(label->geometry().right(), field->geometry().left() - 1)
            << ::testing::PrintToString(label->geometry());
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
        EXPECT_LT(label->height(), 2 * metrics.lineSpacing());
        EXPECT_FALSE(label->geometry().intersects(above))
            << ::testing::PrintToString(label->geometry()) << " overlaps "
            << ::testing::PrintToString(above);
        above = label->geometry().united(field->geometry());
    }
}

TEST(Scaling, InformationTextsKeepTheirLinesAndPlaces)
{
    ModalAnswerer answerer;
    struct Seen
    {
        QRect geometry;
        int lines;
    };
    std::map<QString, Seen> seen;
    QRect ok;
    answerer.onWindow = [&](QWidget *w) {
        for (const char *name :
             {"Label1", "lbAuthor", "lbVersion", "Label7", "Label2", "Label9", "lbReference"}) {
            const auto *label = w->findChild<QLabel *>(QString::fromLatin1(name));
            seen[QString::fromLatin1(name)] = {label->geometry(), lineCount(label)};
        }
        ok = w->findChild<QPushButton *>(QStringLiteral("Button1"))->geometry();
        w->close();
    };
    TfrmMain form;
    ASSERT_EQ(seen.size(), 7u);
    // The wrapped texts break into as many lines as at 96 dpi.
    EXPECT_EQ(seen["Label7"].lines, 3);
    EXPECT_EQ(seen["Label2"].lines, 4);
    EXPECT_EQ(seen["lbReference"].lines, 2);
    // Each text ends above the next one, the citation above Ok, all inside the window.
    const char *order[] = {"Label1", "Label7", "Label2", "Label9", "lbReference"};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_LT(seen[order[i]].geometry.bottom(), seen[order[i + 1]].geometry.top())
            << order[i] << " runs into " << order[i + 1];
    EXPECT_LT(seen["lbReference"].geometry.bottom(), ok.top());
    for (const auto &[name, s] : seen)
        EXPECT_TRUE(QRect(0, 0, 296, 381).contains(s.geometry)) << name.toStdString();
}

TEST(Scaling, PictureIsDrawnAtTheScreensPixelDensity)
{
    QFile file(QStringLiteral(":/information/flying_fish.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage photo = halorin::decodeJpeg(file.readAll());
    ASSERT_FALSE(photo.isNull());

    ModalAnswerer answerer;
    QImage shot;
    answerer.onWindow = [&](QWidget *w) {
        shot = w->grab().toImage();
        w->close();
    };
    TfrmMain form;
    const qreal s = scaleFactor();
    ASSERT_EQ(shot.size(), (QSize(296, 381) * s));

    // A band of the picture with no text over it (between the notice and the citation).
    const QRect band(QPoint(0, 165) * s, QSize(296, 145) * s);
    const QSize device = shot.size();
    // What the window should show: the photograph stretched smoothly to its device pixels...
    const QImage sharp = photo.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // ...and what a picture prepared at half that density looks like once stretched.
    const QImage soft = photo.scaled(device / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double toSharp = meanDifference(shot.copy(band), sharp.copy(band));
    const double softToSharp = meanDifference(soft.copy(band), sharp.copy(band));
    EXPECT_LT(toSharp, 1.5);
    EXPECT_LT(toSharp, softToSharp / 2) << "the picture is blurred as if drawn at half density";
}
