// SPDX-License-Identifier: MIT
#include "ui/information/tfrmsplashscreen.h"

#include "information/jpeg_picture.h"
#include "information/open_url.h"
#include "information/version_text.h"
#include "ui/information/build_constants.h"
#include "ui/toolkit/application_title.h"
#include "ui/toolkit/design_font.h"
#include "ui/toolkit/guarded.h"

#include "ui_tfrmsplashscreen.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace halorin {

namespace {

const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor white(255, 255, 255);

// Changes only the text colour, on a copy of the label's palette; WindowText is the role in which
// a label draws its text.
void dress(QLabel *label, const QFont &font, const QColor &colour)
{
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Single-line labels fit their text; word-wrapping ones keep their width and grow downwards.
void fit(QLabel *label)
{
    // Relies on the final font and text, so it has to run after dress() and setText().
    if (label->wordWrap())
        label->resize(label->width(), label->heightForWidth(label->width()));
    else
        label->adjustSize();
}

QString withoutScheme(const QString &url)
{
    // The three characters of "://" are skipped together with what precedes them; a text without
    // them is returned unchanged.
    const qsizetype separator = url.indexOf(QLatin1String("://"));
    return separator < 0 ? url : url.mid(separator + 3);
}

} // namespace

TfrmSplashScreen::TfrmSplashScreen(QWidget *owner)
    : TForm(owner), ui(std::make_unique<Ui::TfrmSplashScreen>())
{
    ui->setupUi(this);
    // A tool window: small title bar with a close button only, not resizable, at the screen's
    // top-left corner.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(296, 381);
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft());

    const QString tahoma = QStringLiteral("Tahoma");
    const QString courier = QStringLiteral("Courier New");
    setFont(toolkit::designFont(tahoma, 11));
    dress(ui->Label1, toolkit::designFont(courier, 16, true), blue);
    dress(ui->lbAuthor, toolkit::designFont(courier, 11), blue);
    dress(ui->lbVersion, toolkit::designFont(courier, 11), blue);
    dress(ui->Label7, toolkit::designFont(tahoma, 11, true), white);
    dress(ui->Label2, toolkit::designFont(tahoma, 11), red);
    dress(ui->Label9, toolkit::designFont(tahoma, 11), white);
    dress(ui->lbReference, toolkit::designFont(tahoma, 11), white);

    ui->lbReference->setText(QString::fromUtf16(citationText));
    // Only the caption is shortened; Button2Click opens the full projectUrl.
    ui->Button2->setText(withoutScheme(QString::fromUtf16(projectUrl)));

    QFile picture(QStringLiteral(":/information/flying_fish.jpg"));
    // If the resource cannot be opened, the window appears without the picture and everything else
    // still works.
    if (picture.open(QIODevice::ReadOnly))
        ui->Image1->setPixmap(QPixmap::fromImage(decodeJpeg(picture.readAll())));
    // Puts the picture behind its sibling controls, which would otherwise be covered by it.
    ui->Image1->lower();

    // onClick runs each handler guarded, so an error such as an unreadable registry value in
    // Button2Click ends in a message box and not in Qt's event loop.
    toolkit::onClick(ui->Button1, [this] { Button1Click(this); });
    toolkit::onClick(ui->Button2, [this] { Button2Click(this); });
    toolkit::onClick(ui->btRef2Clipboard, [this] { btRef2ClipboardClick(this); });

    ui->Button1->setFocus();
    // Follows the fonts and the citation text set above, because it measures the labels with them.
    FormCreate(this);
}

// Placed where Ui::TfrmSplashScreen is complete, as the unique_ptr deletes it here.
TfrmSplashScreen::~TfrmSplashScreen() = default;

void TfrmSplashScreen::FormCreate(QObject *)
{
    const QString title = toolkit::applicationTitle();
    ui->Label1->setText(title);
    setWindowTitle(title + QStringLiteral(" information"));
    ui->lbAuthor->setText(QStringLiteral("Author: ") + QString::fromUtf16(authorName));
    ui->lbVersion->setText(QStringLiteral("Version: ") + fileVersionString());
    // All labels are fitted together once the last text is in place; the wrapped ones grow in
    // height only.
    for (QLabel *label : {ui->Label1, ui->lbAuthor, ui->lbVersion, ui->Label7, ui->Label2,
                          ui->Label9, ui->lbReference})
        fit(label);
}

void TfrmSplashScreen::FormClose(toolkit::TCloseAction &action)
{
    // This is why callers create the window with new and never delete it. They must not use the
    // pointer after showModal() has returned.
    action = toolkit::TCloseAction::caFree;
}

void TfrmSplashScreen::Button1Click(QObject *)
{
    close();
}

void TfrmSplashScreen::btRef2ClipboardClick(QObject *)
{
    // Takes the text from the label, so the clipboard receives exactly the citation on display.
    QGuiApplication::clipboard()->setText(ui->lbReference->text());
}

void TfrmSplashScreen::Button2Click(QObject *)
{
    // The result is not used: when no browser command is registered, the click has no visible
    // effect.
    openUrlInBrowser(QString::fromUtf16(projectUrl));
}

} // namespace halorin
