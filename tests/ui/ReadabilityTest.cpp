// What a user must be able to read and see: every status of every language in full, tick
// boxes that stand out from the list, the flag while its button is disabled, level lists.

#include <QAbstractItemDelegate>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "UiTestSupport.h"
#include "ui/Widgets.h"

namespace {

const char* const kStatusKeys[] = {
    "StrRes_StatusInIdleMode",        "StrRes_StatusSettingFlashMode",   "StrRes_StatusFlashModeFail",
    "StrRes_StatusInFlashMode",       "StrRes_StatusSendingFhx",         "StrRes_StatusStoringAndUpdating",
    "StrRes_StatusFlashingTimeout",   "StrRes_StatusPrinterNotConnected", "StrRes_StatusUpdateCompleted",
    "StrRes_StatusUpdateTimeout",     "StrRes_StatusPrinterNotFound"};

// Contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The widget as a screen of dpi shows it.
QImage render(QWidget* widget, int dpi)
{
    const qreal ratio = dpi / 96.0;
    QImage image((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

class ReadabilityTest : public WindowTest {
protected:
    Form1& progressPage()
    {
        Form1& w = makeWindow();
        w.show();
        w.MainTabControl->setCurrentWidget(w.ProgressTabPage);
        return w;
    }
};

TEST_F(ReadabilityTest, EveryStatusOfEveryLanguageFitsOrScrollsIntoViewOnAnyLine)
{
    Form1& w = progressPage();
    QListWidget* serials = w.FDUPrinterListBox;
    QListWidget* statuses = w.FDUStatusListBox;
    for (int language = 0; language < 4; ++language) {
        w.gLanguageImageListIndex = language;
        for (const char* key : kStatusKeys) {
            // The widest text on the last of six lines, under five short ones: the line the
            // list's width must not be taken from alone is the first.
            for (int line = 0; line < 6; line += 5) {
                SCOPED_TRACE(::testing::Message() << "language " << language << ", " << key << " on line " << line);
                serials->clear();
                statuses->clear();
                for (int row = 0; row < 6; ++row) {
                    serials->addItem(QStringLiteral("CN21A4P0Z%1").arg(row));
                    statuses->addItem(row == line ? w.lookUpText(key) : w.lookUpText("StrRes_StatusInIdleMode"));
                }
                QListWidgetItem* item = statuses->item(line);
                ASSERT_FALSE(item->text().isEmpty());
                ASSERT_TRUE(waitFor([&] {
                    return statuses->visualItemRect(item).width() >=
                           statuses->fontMetrics().horizontalAdvance(item->text());
                })) << "the line is cut to " << statuses->visualItemRect(item).width() << " pixels";

                // Scrolled as far as it goes, the end of the text is in view; at the start, its
                // beginning.
                QScrollBar* bar = statuses->horizontalScrollBar();
                bar->setValue(bar->maximum());
                const QRect scrolled = statuses->visualItemRect(item);
                EXPECT_LE(scrolled.left() + statuses->fontMetrics().horizontalAdvance(item->text()),
                          statuses->viewport()->width());
                bar->setValue(0);
                EXPECT_GE(statuses->visualItemRect(item).left(), 0);
                if (bar->maximum() > 0) {
                    EXPECT_TRUE(bar->isVisible());
                }

                // Both lists end level, whichever of them needs a scroll bar.
                ASSERT_TRUE(waitFor([&] {
                    return serials->viewport()->mapTo(&w, QPoint(0, serials->viewport()->height())).y() ==
                           statuses->viewport()->mapTo(&w, QPoint(0, statuses->viewport()->height())).y();
                }));
            }
        }
    }
}

TEST_F(ReadabilityTest, TickBoxesStandOutFromTheListEnabledAndDisabled)
{
    plugPrinter("CN0001");
    plugPrinter("CN0002");
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    w.App_USBEvent_Handler();
    QListWidget* list = w.SupportedPrinterCheckedListBox;
    ASSERT_EQ(list->count(), 2);
    list->item(1)->setCheckState(Qt::Checked);

    for (const bool enabled : {true, false}) {
        list->setEnabled(enabled);
        const QColor around = list->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base);
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // The colours drawn with: the box's edge against the list, the tick against the box.
        EXPECT_GE(contrast(CheckOnClickDelegate::boxInk(enabled), around), 3.0);
        EXPECT_GE(contrast(CheckOnClickDelegate::boxInk(enabled), CheckOnClickDelegate::boxFill(enabled)), 3.0);

        for (const int dpi : {96, 144}) {
            SCOPED_TRACE(::testing::Message() << dpi << " DPI");
            const QImage image = render(list->viewport(), dpi);
            const qreal ratio = dpi / 96.0;
            for (int row = 0; row < 2; ++row) {
                // The box sits at the left of the entry: the pixels there that contrast most
                // with the list, and, in a ticked box, the most with the box's inside.
                const QRect entry = list->visualItemRect(list->item(row));
                const QRect boxArea(QPoint(0, entry.top()), QSize(entry.height() + 8, entry.height()));
                double edge = 0;
                int inked = 0;
                for (int y = int(boxArea.top() * ratio); y < int((boxArea.bottom() + 1) * ratio); ++y)
                    for (int x = int(boxArea.left() * ratio); x < int((boxArea.right() + 1) * ratio); ++x) {
                        const QColor pixel = image.pixelColor(x, y);
                        edge = std::max(edge, contrast(pixel, around));
                        if (contrast(pixel, CheckOnClickDelegate::boxFill(enabled)) >= 3.0)
                            ++inked;
                    }
                EXPECT_GE(edge, 3.0) << "row " << row;
                // A ticked box holds more ink than an empty one.
                if (row == 1) {
                    int emptyInk = 0;
                    const QRect first = list->visualItemRect(list->item(0));
                    for (int y = int(first.top() * ratio); y < int((first.bottom() + 1) * ratio); ++y)
                        for (int x = 0; x < int((first.height() + 8) * ratio); ++x)
                            if (contrast(image.pixelColor(x, y), CheckOnClickDelegate::boxFill(enabled)) >= 3.0)
                                ++emptyInk;
                    EXPECT_GT(inked, emptyInk + int(4 * ratio * ratio));
                }
            }
        }
    }
}

TEST_F(ReadabilityTest, TheFlagKeepsItsColoursWhileItsButtonIsDisabled)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    const auto colourful = [&] {
        const QImage image = w.LangButton->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).hsvSaturation() > 100)
                    ++count;
        return count;
    };
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE(::testing::Message() << "slot " << w.gLanguageImageListIndex);
        w.LangButton->setEnabled(true);
        const int enabled = colourful();
        w.LangButton->setEnabled(false);
        const int disabled = colourful();
        EXPECT_GT(enabled, 0);
        EXPECT_GE(disabled, enabled / 2);
        w.LangButton->setEnabled(true);
        w.LangButton->click();
    }
}

}  // namespace
