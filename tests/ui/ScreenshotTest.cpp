// Renders the window and the dialog to PNG files for a person to look at, at 96 and at 144 DPI,
// and checks that the longest texts fit where they have no ellipsis to fall back on.

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <QTabWidget>

#include "UiTestSupport.h"
#include "ui/UI_Message.h"

namespace {

// The index is the window's gLanguageImageListIndex; the tests use four slots, 0 to 3, and these
// codes only name the files.
const char* const kLanguages[] = {"EN", "DE", "ES", "FR"};

// Each call writes two files: a grab at the widget's own pixel size, and a render at 1.5 times
// that size.
void save(QWidget& widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(FDU_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(FDU_SCREENSHOT_DIR "/%1.png").arg(name));
    // As a 144 DPI screen shows it: the design size.
    QImage image(widget.size() * 3 / 2, QImage::Format_ARGB32);
    // With the ratio at 1.5, render paints in logical coordinates scaled up. A 400x300 widget
    // gives a 600x450 image.
    image.setDevicePixelRatio(1.5);
    // Without this fill, pixels the widget leaves unpainted would hold whatever the new image
    // started with.
    image.fill(Qt::transparent);
    widget.render(&image);
    image.save(QStringLiteral(FDU_SCREENSHOT_DIR "/%1@144dpi.png").arg(name));
}

// A word-wrapped label shows all of its text.
void expectFits(QLabel* label)
{
    // heightForWidth is the height the wrapped text needs at the current contents width. It must
    // not exceed the height on offer, margins excluded. On failure the message names the label and
    // its text.
    EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height())
        << label->objectName().toStdString() << ": " << label->text().toStdString();
}

class ScreenshotTest : public WindowTest {};

TEST_F(ScreenshotTest, MainWindowInEveryLanguageAndTheProgressPage)
{
    plugPrinter("CN21A4P0ZK");
    plugPrinter("CN21A4P17Q");
    Form1& w = makeWindow();
    w.show();
    ASSERT_TRUE(w.isVisible());

    for (int step = 0; step < 4; ++step) {
        // The slot is read on each pass, not counted, so the file name follows the language the
        // window actually shows after each click.
        const int slot = w.gLanguageImageListIndex;
        save(w, QStringLiteral("main_%1").arg(QLatin1String(kLanguages[slot])));
        expectFits(w.InstructionsLabel);
        // These three are single-line texts, so the check is their full advance width against the
        // widget's width.
        EXPECT_LE(w.StartButton->fontMetrics().horizontalAdvance(w.StartButton->text()), w.StartButton->width());
        EXPECT_LE(w.FDUProductNameLabel->fontMetrics().horizontalAdvance(w.FDUProductNameLabel->text()),
                  w.FDUProductNameLabel->width());
        EXPECT_LE(w.CopyrightLabel->fontMetrics().horizontalAdvance(w.CopyrightLabel->text()),
                  w.CopyrightLabel->width());
        w.LangButton->click();
    }

    // Builds a mid-run look by hand: a ticked and disabled roster, the progress tab, two printers
    // with matching status rows, a step counter, and the button states for the picture.
    w.SupportedPrinterCheckedListBox->item(0)->setCheckState(Qt::Checked);
    w.SupportedPrinterCheckedListBox->setEnabled(false);
    w.MainTabControl->setCurrentWidget(w.ProgressTabPage);
    w.FDUPrinterListBox->addItems({QStringLiteral("CN21A4P0ZK"), QStringLiteral("CN21A4P17Q")});
    w.FDUStatusListBox->addItems({w.lookUpText("StrRes_StatusSendingFhx"), w.lookUpText("StrRes_StatusInFlashMode")});
    w.Progress_UpdateStepsLabel->setText(w.lookUpText("StrRes_ProgressUpdateSteps") + QStringLiteral("[2/3]"));
    w.PrinterStatusButton->setEnabled(true);
    w.LangButton->setEnabled(false);
    w.CloseButton->setEnabled(false);
    save(w, QStringLiteral("progress"));
    w.PrinterStatusButton->setEnabled(false);
    w.AppCloseButton->setEnabled(true);
}

TEST_F(ScreenshotTest, HeldPrinterNoticeInEveryLanguage)
{
    using Reason = platform::UnusablePrinter::Reason;
    plugPrinter("CN21A4P0ZK");
    Form1& w = makeWindow();
    w.show();
    // The longest the notice gets: two kinds of trouble at once.
    w.unusablePrinters = {{Reason::HeldByProgram, "Printer", "", true}, {Reason::NoPermission, "Printer", "", false}};
    for (int step = 0; step < 4; ++step) {
        const int slot = w.gLanguageImageListIndex;
        // Called after each language change so the notice is rebuilt in the new language before
        // the picture.
        w.App_ShowHeldPrinterNotice();
        // isHidden checks the label's own flag, not whether its ancestors are shown.
        EXPECT_FALSE(w.HeldPrinterLabel->isHidden());
        save(w, QStringLiteral("main_held_%1").arg(QLatin1String(kLanguages[slot])));
        expectFits(w.HeldPrinterLabel);
        w.LangButton->click();
    }
}

// Every status of each language on the progress page, and the status list scrolled across its
// whole width: the picture shows each text whole, as scrolling brings it into view.
TEST_F(ScreenshotTest, EveryStatusOfEveryLanguage)
{
    // Every row gets the same serial, so only the status texts differ between rows.
    const char* const statusKeys[] = {
        "StrRes_StatusInIdleMode",      "StrRes_StatusSettingFlashMode",    "StrRes_StatusFlashModeFail",
        "StrRes_StatusInFlashMode",     "StrRes_StatusSendingFhx",          "StrRes_StatusStoringAndUpdating",
        "StrRes_StatusFlashingTimeout", "StrRes_StatusPrinterNotConnected", "StrRes_StatusUpdateCompleted",
        "StrRes_StatusUpdateTimeout",   "StrRes_StatusPrinterNotFound"};
    Form1& w = makeWindow();
    w.show();
    w.MainTabControl->setCurrentWidget(w.ProgressTabPage);
    QListWidget* list = w.FDUStatusListBox;
    for (int slot = 0; slot < 4; ++slot) {
        w.gLanguageImageListIndex = slot;
        w.FDUPrinterListBox->clear();
        list->clear();
        for (const char* key : statusKeys) {
            w.FDUPrinterListBox->addItem(QStringLiteral("CN21A4P0ZK"));
            list->addItem(w.lookUpText(key));
        }
        // The predicate never holds, so this is a 50 ms pause that processes events: layout and
        // the scroll bar ranges settle before the grab.
        waitFor([] { return false; }, 50);
        const QString language = QLatin1String(kLanguages[slot]);
        save(w, QStringLiteral("statuses_%1").arg(language));

        // The viewport at each scroll position, side by side: the list's whole width.
        QScrollBar* across = list->horizontalScrollBar();
        QScrollBar* down = list->verticalScrollBar();
        const QSize view = list->viewport()->size();
        const int width = view.width() + across->maximum();
        // In per-pixel mode the maximum is already in pixels. Otherwise it counts items, and 30
        // pixels per item is assumed. Example: viewport 300x200, horizontal maximum 450 and
        // vertical maximum 5 items give 750x350.
        const int height = view.height() + down->maximum() * (list->verticalScrollMode() == QAbstractItemView::ScrollPerPixel ? 1 : 30);
        QImage strip(QSize(width, std::max(height, view.height())) * 3 / 2, QImage::Format_RGB32);
        strip.setDevicePixelRatio(1.5);
        strip.fill(Qt::white);
        QPainter painter(&strip);
        // The step is pageStep, but at least 1 so a zero page step still ends. The last pass
        // clamps to the maximum and then breaks.
        for (int y = 0;; y += std::max(1, down->pageStep())) {
            down->setValue(std::min(y, down->maximum()));
            // After scrolling, the first item's top is negative in viewport coordinates, so -top
            // is how far the content has moved. This holds in either scroll mode.
            const int top = list->visualItemRect(list->item(0)).top();
            for (int x = 0;; x += view.width()) {
                // Clamping makes the last tile overlap the one before it instead of running past
                // the edge. With width 300 and maximum 450, tiles land at 0, 300 and 450, filling
                // 750 pixels.
                across->setValue(std::min(x, across->maximum()));
                list->viewport()->render(&painter, QPoint(across->value(), -top));
                if (x >= across->maximum())
                    break;
            }
            if (y >= down->maximum())
                break;
        }
        // The painter must end before the image is saved.
        painter.end();
        strip.save(QStringLiteral(FDU_SCREENSHOT_DIR "/statuses_%1_whole@144dpi.png").arg(language));
        // Resets the scrolling so the next language's first picture starts at the top left.
        across->setValue(0);
        down->setValue(0);
    }
}

TEST_F(ScreenshotTest, DialogInBothModes)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    for (int slot = 0; slot < 4; ++slot) {
        w.gLanguageImageListIndex = slot;
        const QString language = QLatin1String(kLanguages[slot]);
        UI_MessageInfo result;
        result.CaptionStr = QStringLiteral("ORVANTIS KVA3303 FDU");
        result.MessageStr = w.lookUpText("StrRes_SomeUpdated");
        result.ResultMsg = w.lookUpText("StrRes_UIMsgResult");
        result.TotalPrinters = 3;
        result.UpdatedPrinters = 2;
        // Type 3 is the result kind, the one the driver reads totals from; type 1 below is the
        // plain message.
        result.MsgType = 3;
        UI_Message resultDialog(&w);
        resultDialog.UI_IFCSetInfo(result);
        resultDialog.show();
        // Checked after show, once the layout has given the label its size.
        expectFits(resultDialog.UI_ResultLabel);
        save(resultDialog, QStringLiteral("dialog_result_%1").arg(language));

        // The copy keeps the caption and counts, so only the kind and the text differ from the
        // result dialog.
        UI_MessageInfo message = result;
        message.MsgType = 1;
        message.MessageStr = w.lookUpText("StrRes_FhxUnsupportedProduct");
        UI_Message messageDialog(&w);
        messageDialog.UI_IFCSetInfo(message);
        messageDialog.show();
        save(messageDialog, QStringLiteral("dialog_message_%1").arg(language));
    }
}

// A plain test with no window: loading a QPixmap only needs the application object.
TEST(Pictures, EveryPictureOnOneSheet)
{
    testApplication();
    const QStringList names = QDir(QStringLiteral(":/images")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    // Each picture gets a 120-pixel column: a 112-pixel box inset by 4, with a 30-pixel caption
    // below. Five SVGs give a 600x150 sheet.
    QImage sheet(names.size() * 120, 150, QImage::Format_ARGB32);
    sheet.fill(QColor(156, 170, 193));
    QPainter painter(&sheet);
    int x = 0;
    for (const QString& name : names) {
        const QPixmap picture(QStringLiteral(":/images/") + name);
        // A null pixmap means the SVG failed to load. It is reported by name, and the sheet still
        // gets a column for it.
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
        painter.drawPixmap(QRect(x + 4, 4, 112, 112), picture.scaled(112, 112, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        painter.drawText(QRect(x, 120, 120, 30), Qt::AlignCenter, name);
        x += 120;
    }
    painter.end();
    // This test does not go through save, so it creates the folder itself.
    QDir().mkpath(QStringLiteral(FDU_SCREENSHOT_DIR));
    sheet.save(QStringLiteral(FDU_SCREENSHOT_DIR "/pictures.png"));
}

}  // namespace
