// The main window: load before the first show, the control tree's sizes, dragging, close and
// minimise, the printer list's one-click ticks, the activity sign and device-change notices.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/Design.h"
#include "ui/Widgets.h"

namespace {

// Event filter that records the product-name label's text at each Show event the window receives.
// It returns false so every event still reaches the window. `label` must be set before the filter
// is installed, because the filter reads it without a null check.
class ShowRecorder : public QObject {
public:
    // One entry per Show event seen. Its size is the number of times the window was shown, and
    // each entry is what the label read at that moment.
    std::vector<QString> titleLabelAtShow;
    QLabel* label = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            titleLabelAtShow.push_back(label->text());
        return false;
    }
};

class MainWindowTest : public WindowTest {
protected:
    // A press, move or release on widget at local, as the window system reports it.
    static void mouse(QWidget* widget, QEvent::Type type, QPoint local)
    {
        // A move carries no triggering button. Press and move report the left button as held,
        // while release reports nothing held, as a real drag would.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // The global position is taken from the widget's current place on screen. A handler that
        // works from global positions therefore sees the window's own movement between events.
        QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_F(MainWindowTest, TheLoadRunsOnceBeforeTheWindowFirstShows)
{
    Form1& w = makeWindow();
    ShowRecorder shows;
    shows.label = w.FDUProductNameLabel;
    w.installEventFilter(&shows);

    w.show();
    // ASSERT rather than EXPECT, so a missing Show event stops the test before `[0]` is read from
    // an empty vector.
    ASSERT_EQ(shows.titleLabelAtShow.size(), 1u);
    EXPECT_EQ(shows.titleLabelAtShow[0], QStringLiteral("ORVANTIS KVA3303 FDU   [Build: 2342D]"));
    EXPECT_FALSE(w.MainTabControl->tabBar()->isVisible());
    EXPECT_FALSE(w.PrinterSelectTabControl->tabBar()->isVisible());
    EXPECT_EQ(w.MainTabControl->currentWidget(), w.StartTabPage);

    // If a second show ran the load again, it would overwrite this text with the title, so the
    // later check would fail.
    w.FDUProductNameLabel->setText(QStringLiteral("not loaded again"));
    w.hide();
    w.show();
    EXPECT_EQ(w.FDUProductNameLabel->text(), QStringLiteral("not loaded again"));
}

TEST_F(MainWindowTest, ARejectedPackageClosesTheWindowBeforeItIsEverShown)
{
    // The package name given here is one the window rejects during its load.
    Form1& w = makeWindow(u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.2342D_secure_signed.bin");
    ShowRecorder shows;
    shows.label = w.FDUProductNameLabel;
    w.installEventFilter(&shows);
    QString caption;
    // `answered` is dereferenced later as a flag that becomes true once the next modal box has
    // been answered. The callback reads the box's caption label by its object name before the box
    // goes away.
    auto answered = answerNextModal([&](QWidget& box) {
        caption = box.findChild<QLabel*>(QStringLiteral("UI_CaptionLabel"))->text();
    });

    w.show();

    EXPECT_TRUE(*answered);
    EXPECT_EQ(caption, QStringLiteral("ORVANTIS KVA3303 FDU"));
    // No Show event reached the filter, so the window closed inside the load that precedes its
    // first show.
    EXPECT_TRUE(shows.titleLabelAtShow.empty());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, EverySizeIsTwoThirdsOfTheDesignAt96Dpi)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    struct Expected {
        QWidget* widget;
        QSize design;
    };
    auto check = [](const std::vector<Expected>& sizes) {
        for (const Expected& e : sizes) {
            SCOPED_TRACE(e.widget->objectName().toStdString());
            // Each size may be off by one pixel from two thirds of the design. For example, the
            // window's 1361×624 gives 907.3×416, so a width of 907 or 908 passes.
            EXPECT_NEAR(e.widget->width(), e.design.width() * 2.0 / 3.0, 1.0);
            EXPECT_NEAR(e.widget->height(), e.design.height() * 2.0 / 3.0, 1.0);
        }
    };
    check({{&w, {1361, 624}},
           {w.MfgIconPicBox, {45, 45}},
           {w.LangButton, {67, 45}},
           {w.MinimizeButton, {47, 45}},
           {w.CloseButton, {47, 45}},
           {w.PrinterSelectTabControl, {512, 532}},
           {w.MainTabControl, {837, 532}},
           {w.SupportedPrinterLabel, {506, 39}},
           {w.SupportedPrinterCheckedListBox, {506, 320}},
           {w.WarningPicBox, {506, 35}},
           {w.ConnectionWarningLabel, {506, 94}},
           {w.InstructionCaptionLabel, {837, 39}},
           {w.InstructionsLabel, {837, 391}},
           {w.StartButton, {837, 67}},
           {w.CopyrightLabel, {1347, 32}}});
    // The progress page is measured only after it becomes current and pending events run, so its
    // layout has been applied before sizes are read.
    w.MainTabControl->setCurrentWidget(w.ProgressTabPage);
    QCoreApplication::processEvents();
    check({{w.Progress_TabLayoutPanel, {837, 397}},
           {w.AppCloseButton, {837, 67}},
           {w.Progress_UpdateTabLayoutPanel, {837, 55}},
           {w.PrinterStatusButton, {89, 49}}});
    // The caption's controls in their columns, the window's 6-pixel frame around it all.
    EXPECT_EQ(w.MfgIconPicBox->mapTo(&w, QPoint()), QPoint(4, 4));
    // The close button's left edge sits 4 pixels plus `design::px(50)` in from the window's right
    // edge, matching the logo's 4-pixel offset at the left.
    EXPECT_EQ(w.CloseButton->mapTo(&w, QPoint()).x(), w.width() - 4 - design::px(50));
}

TEST_F(MainWindowTest, TextsUseSegoeUiOrItsFreeStandIn)
{
    Form1& w = makeWindow();
    const QStringList families = {QStringLiteral("Segoe UI"), QStringLiteral("Open Sans"),
                                  QStringLiteral("Segoe UI Semibold"), QStringLiteral("Open Sans Semibold")};
    for (QWidget* widget : std::initializer_list<QWidget*>{&w, w.InstructionsLabel, w.FDUProductNameLabel,
                                                            w.ConnectionWarningLabel, w.StartButton}) {
        // QFontInfo reports the family actually resolved, not the one requested. A machine without
        // the first family passes through its fallback.
        const QFontInfo shown(widget->font());
        EXPECT_TRUE(families.contains(shown.family())) << widget->objectName().toStdString() << ": "
                                                       << shown.family().toStdString();
    }
    EXPECT_TRUE(QFontInfo(w.FDUProductNameLabel->font()).bold());
    EXPECT_TRUE(QFontInfo(w.SupportedPrinterLabel->font()).italic());
}

TEST_F(MainWindowTest, DraggingTheProductNameMovesTheWindowByThePointersTravel)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    w.move(100, 100);
    QLabel* handle = w.FDUProductNameLabel;

    // Each move's step is its local point minus the press point, because local points are mapped
    // with the window's current position. (50,35)−(20,10) moves by (30,25) to (130,125). Then
    // (10,15)−(20,10) = (−10,5) gives (120,130).
    mouse(handle, QEvent::MouseButtonPress, {20, 10});
    mouse(handle, QEvent::MouseMove, {50, 35});
    EXPECT_EQ(w.pos(), QPoint(130, 125));
    mouse(handle, QEvent::MouseMove, {10, 15});
    EXPECT_EQ(w.pos(), QPoint(120, 130));
    // Off the screen is allowed.
    mouse(handle, QEvent::MouseMove, {-400, -300});
    // (−400,−300)−(20,10) = (−420,−310) from (120,130) gives (−300,−180). No clamping to the
    // screen happens.
    EXPECT_EQ(w.pos(), QPoint(-300, -180));
    mouse(handle, QEvent::MouseButtonRelease, {20, 10});

    // After the release the pointer moves over the label without moving the window.
    mouse(handle, QEvent::MouseMove, {200, 20});
    EXPECT_EQ(w.pos(), QPoint(-300, -180));
    // The drag flag is cleared by the release, which is why the later move left the window in
    // place.
    EXPECT_FALSE(w.gFormMoveActivated);
}

TEST_F(MainWindowTest, TheLogoAndTheFlagAreNoDragHandles)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    w.move(100, 100);
    // Press, move and release on each of these leave the window where it was; none of them starts
    // a drag.
    for (QWidget* notAHandle : std::initializer_list<QWidget*>{w.MfgIconPicBox, w.LangButton, w.CopyrightLabel}) {
        mouse(notAHandle, QEvent::MouseButtonPress, {5, 5});
        mouse(notAHandle, QEvent::MouseMove, {60, 40});
        mouse(notAHandle, QEvent::MouseButtonRelease, {60, 40});
        EXPECT_EQ(w.pos(), QPoint(100, 100)) << notAHandle->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, DuringARunOnlyMinimiseWorksAndAfterItCloseEndsTheProgram)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    // What START leaves behind while a run is under way.
    w.g_BlockUsbEnumeration = 1;
    w.LangButton->setEnabled(false);
    w.CloseButton->setEnabled(false);
    w.AppCloseButton->setEnabled(false);
    const QString start = w.StartButton->text();

    // `click()` on a disabled button does nothing. The unchanged START text shows the language did
    // not switch.
    w.LangButton->click();
    w.CloseButton->click();
    EXPECT_EQ(w.StartButton->text(), start);
    EXPECT_TRUE(w.isVisible());
    // The window system's own close request does not abandon the printers either.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());

    w.MinimizeButton->click();
    EXPECT_TRUE(w.isMinimized());
    // Restores the window so the following close acts on a normal, shown window.
    w.showNormal();

    // The run has ended: CLOSE, in the current language, ends the program.
    w.AppCloseButton->setEnabled(true);
    // The label is still in the language `setUpLanguages` left current.
    EXPECT_EQ(w.AppCloseButton->text(), QStringLiteral("Schließen"));
    w.AppCloseButton->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, TheCaptionCloseButtonClosesTheWindowAndOnlyCloseDoesSoForTheCloseAction)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    // Neither the minimise action nor lowercase "close" closes the window, so the handler matches
    // the close action only in its exact spelling.
    w.APP_AppCloseButton_Handler(QStringLiteral("Minimize"));
    w.APP_AppCloseButton_Handler(QStringLiteral("close"));
    EXPECT_TRUE(w.isVisible());
    w.CloseButton->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, OneClickAnywhereOnAnEntryTogglesItsTick)
{
    plugPrinter("CN0001");
    plugPrinter("CN0002");
    Form1& w = makeWindow();
    setUpLanguages(w);
    w.show();
    // Rebuilds the printer list from the two printers plugged before the window was made.
    w.App_USBEvent_Handler();
    QListWidget* list = w.SupportedPrinterCheckedListBox;
    ASSERT_EQ(list->count(), 2);
    const QRect entry = list->visualItemRect(list->item(1));
    // `onText` lies 20 pixels inside the entry's right end. `onBox` is 8 pixels in from its left,
    // where the tick box is drawn.
    const QPoint onText(entry.right() - 20, entry.center().y());
    const QPoint onBox(entry.left() + 8, entry.center().y());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onBox);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onBox);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    // Clicks on the second entry never touch the first.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);

    // A disabled list (a run has begun) keeps its ticks.
    list->setEnabled(false);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
}

TEST_F(MainWindowTest, ThePrinterMovesOnlyWhileItsButtonIsEnabled)
{
    Form1& w = makeWindow();
    auto* animation = w.PrinterStatusButton->findChild<ButtonAnimation*>();
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(w.PrinterStatusButton->isEnabled());
    EXPECT_FALSE(animation->isRunning());

    w.PrinterStatusButton->setEnabled(true);
    // Up to 2000 ms are allowed for the animation to leave frame 0 once the button is enabled.
    EXPECT_TRUE(waitFor([&] { return animation->currentFrame() != 0; }, 2000));

    w.PrinterStatusButton->setEnabled(false);
    EXPECT_FALSE(animation->isRunning());
    // Disabling both stops the animation and resets it to its first frame.
    EXPECT_EQ(animation->currentFrame(), 0);
}

TEST_F(MainWindowTest, ADeviceChangeNoticeRebuildsTheListUnlessOneIsBeingHandled)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    const auto notice = [&] {
        // The notice is posted, then delivered by processing events, as a device-change message
        // from the system would arrive.
        QCoreApplication::postEvent(&w, new QEvent(static_cast<QEvent::Type>(Form1::deviceChangeEventType())));
        QCoreApplication::processEvents();
    };
    plugPrinter("CN0001");
    notice();
    EXPECT_EQ(w.SupportedPrinterCheckedListBox->count(), 1);
    // A completed rebuild leaves `gUSBPnPDetected` back at 0.
    EXPECT_EQ(w.gUSBPnPDetected, 0);

    plugPrinter("CN0002");
    w.gUSBPnPDetected = 1;  // a rebuild is dispatching events
    notice();
    // While the flag is 1, the notice is ignored and the second printer stays out of the list.
    EXPECT_EQ(w.SupportedPrinterCheckedListBox->count(), 1);

    w.gUSBPnPDetected = 0;
    notice();
    EXPECT_EQ(w.SupportedPrinterCheckedListBox->count(), 2);
}

}  // namespace
