// The message dialog: both pages, the result line and picture, messages from a worker thread,
// the stock box when the dialog cannot be shown, and the lower layers' error box.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "UiTestSupport.h"
#include "platform/ErrorBox.h"
#include "ui/Messages.h"
#include "ui/UI_Message.h"
#include "ui/Widgets.h"

namespace {

// Snapshot of a UI_Message's visible state, taken inside the modal answer while the dialog is
// still up.
struct SeenDialog {
    QString caption;
    QString page;
    QString message;
    QString resultLine;
    int picture = -1;  // index in the dialog's image list
    bool onTop = false;
    bool modal = false;
};

// A box that is not a UI_Message yields the defaults (picture −1, empty texts), so the test fails
// on comparisons instead of crashing.
SeenDialog look(QWidget& box)
{
    SeenDialog seen;
    auto* dialog = qobject_cast<UI_Message*>(&box);
    if (dialog == nullptr)
        return seen;
    seen.caption = dialog->UI_CaptionLabel->text();
    seen.page = dialog->MainTabControl->currentWidget()->objectName();
    // The result page shows its text in the result label; any other page uses the message label.
    seen.message = dialog->MainTabControl->currentWidget() == dialog->ResultTabPage ? dialog->UI_ResultLabel->text()
                                                                                     : dialog->UI_MessageLabel->text();
    seen.resultLine = dialog->UI_UpdatedPrintersLabel->text();
    // The picture is identified by matching the picture box's pixmap cacheKey against each
    // image-list entry. It stays −1 if none match, and the last match wins.
    for (int i = 0; i < dialog->UI_ImageList.Count(); ++i)
        if (dialog->UI_UpdatedPicBox->picture().cacheKey() == dialog->UI_ImageList.Images[i].cacheKey())
            seen.picture = i;
    seen.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.modal = dialog->isModal();
    return seen;
}

// What a stock message box showed.
struct SeenStockBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
};

// EXPECT_NE records a failure without stopping, and the empty snapshot is returned so the caller's
// checks run on defaults.
SeenStockBox lookStock(QWidget& box)
{
    SeenStockBox seen;
    auto* stock = qobject_cast<QMessageBox*>(&box);
    EXPECT_NE(stock, nullptr);
    if (stock == nullptr)
        return seen;
    seen.caption = stock->windowTitle();
    seen.text = stock->text();
    seen.icon = stock->icon();
    seen.buttons = stock->buttons().size();
    return seen;
}

class MessageTest : public WindowTest {
protected:
    void TearDown() override
    {
        // Restores the default dialog factory and error-box hook before the base teardown, so a
        // replacement set by one test does not leak into the next.
        setMessageDialogFactoryForTesting({});
        platform::setErrorBoxHook({});
        WindowTest::TearDown();
    }

    SeenDialog show(Form1& w, std::int32_t type, const QString& text, std::int32_t total, std::int32_t updated)
    {
        SeenDialog seen;
        // The answer must be registered before the handler runs, because the handler blocks inside
        // the modal dialog until it is answered.
        auto answered = answerNextModal([&](QWidget& box) { seen = look(box); });
        w.App_ShowUIMessage_Handler(type, text, total, updated);
        EXPECT_TRUE(*answered);
        return seen;
    }
};

TEST_F(MessageTest, TheResultPageCountsThePrintersAndShowsACheckMarkOnlyWhenAllWereUpdated)
{
    struct Case {
        int total;
        int updated;
        const char* line;
        int picture;  // 0 check mark, 1 cross
    };
    // The line reads "[updated/total]". The check mark appears only when updated equals total, so
    // 0/0 also gets it and 0/6 gets the cross.
    const Case cases[] = {
        {3, 3, "[3/3]  printers updated", 0},
        {3, 2, "[2/3]  printers updated", 1},
        {0, 0, "[0/0]  printers updated", 0},
        {6, 0, "[0/6]  printers updated", 1},
    };
    Form1& w = makeWindow(u"SALVERO LX20");
    setUpLanguages(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Message type 3 selects the result page.
        const SeenDialog seen = show(w, 3, w.lookUpText("StrRes_SomeUpdated"), c.total, c.updated);
        EXPECT_EQ(seen.page, QStringLiteral("ResultTabPage"));
        EXPECT_EQ(seen.caption, QStringLiteral("SALVERO LX20 FDU"));
        EXPECT_EQ(seen.message, w.lookUpText("StrRes_SomeUpdated"));
        EXPECT_EQ(seen.resultLine, QString::fromUtf8(c.line));
        EXPECT_EQ(seen.picture, c.picture);
        EXPECT_TRUE(seen.onTop);
        EXPECT_TRUE(seen.modal);
    }
}

TEST_F(MessageTest, TheWordsAfterTheCountFollowTheCurrentLanguage)
{
    Form1& w = makeWindow();
    setUpLanguages(w);  // an ORVANTIS build starts in German
    EXPECT_EQ(show(w, 3, QStringLiteral("x"), 1, 1).resultLine, QStringLiteral("[1/1]  Drucker aktualisiert"));
    // The language button advances the current language, and the next result line uses the new
    // one.
    w.LangButton->click();
    EXPECT_EQ(show(w, 3, QStringLiteral("x"), 1, 1).resultLine, QStringLiteral("[1/1]  impresoras actualizadas"));
}

TEST_F(MessageTest, AMessageShowsOnTheMessagePage)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    // Message type 1 selects the message page.
    const SeenDialog seen = show(w, 1, w.lookUpText("StrRes_SelectPrinter"), 0, 0);
    EXPECT_EQ(seen.page, QStringLiteral("MessageTabPage"));
    EXPECT_EQ(seen.message, QStringLiteral("Bitte wählen Sie mindestens einen Drucker aus"));
    EXPECT_EQ(seen.caption, QStringLiteral("ORVANTIS KVA3303 FDU"));
}

TEST_F(MessageTest, LineBreaksShowAndATextTooLongEndsInAnEllipsis)
{
    UI_Message dialog;
    UI_MessageInfo info;
    info.MsgType = 1;
    info.MessageStr = QStringLiteral("ERROR:Failed to update some printers!\r\nPlease check status for each printer.\r\n"
                                     "Updated printers would be OFF.");
    // The CRLF separators in the text each become a line break, giving three shown lines.
    dialog.UI_IFCSetInfo(info);
    dialog.show();
    auto* label = qobject_cast<ElidingLabel*>(dialog.UI_MessageLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->shownLines(), QStringList({QStringLiteral("ERROR:Failed to update some printers!"),
                                                QStringLiteral("Please check status for each printer."),
                                                QStringLiteral("Updated printers would be OFF.")}));

    // Sixty repeats overflow the label. The shown lines must end in an ellipsis (U+2026), and
    // their total height and each line's width must fit the contents rect.
    label->setText(QStringLiteral("Error: Printer not connected! ").repeated(60));
    const QStringList lines = label->shownLines();
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_LE(lines.size() * label->fontMetrics().lineSpacing(), label->contentsRect().height());
    for (const QString& line : lines)
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width());
}

TEST_F(MessageTest, EscapeDoesNotCloseTheDialog)
{
    UI_Message dialog;
    UI_MessageInfo info;
    info.MsgType = 1;
    info.MessageStr = QStringLiteral("text");
    dialog.UI_IFCSetInfo(info);
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape is sent straight to the dialog; it stays visible until OK is clicked.
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.UI_OkButton->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MessageTest, ADialogRaisedFromAWorkerHoldsTheWorkerUntilOk)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    std::atomic<bool> returned{false};
    bool heldWhileShown = false;
    SeenDialog seen;
    QThread* dialogThread = nullptr;
    auto answered = answerNextModal([&](QWidget& box) {
        seen = look(box);
        // Records the thread the dialog lives on, checked later to be the UI thread even though a
        // worker raised it.
        dialogThread = box.thread();
        // The UI thread goes on with its events meanwhile; the worker does not.
        waitFor([] { return false; }, 200);
        // After 200 ms of UI events, the worker must still be inside the handler.
        heldWhileShown = !returned;
    });
    std::thread worker([&] {
        // Called from the worker thread, the handler returns only after the dialog has been
        // answered on the UI thread.
        w.App_ShowUIMessage_Handler(1, QStringLiteral("Error: Could not load firmware resource file!"), 0, 0);
        returned = true;
    });

    EXPECT_TRUE(waitFor([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(heldWhileShown);
    EXPECT_EQ(dialogThread, QApplication::instance()->thread());
    EXPECT_EQ(seen.message, QStringLiteral("Error: Could not load firmware resource file!"));
    EXPECT_EQ(seen.page, QStringLiteral("MessageTabPage"));
}

TEST_F(MessageTest, WhenTheDialogCannotBeShownTheStockBoxCarriesTheTextAndTheCallerGoesOn)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    // The factory throws, so the dialog cannot be built and the fallback stock box is used.
    setMessageDialogFactoryForTesting([](QWidget*) -> std::unique_ptr<UI_Message> {
        throw std::runtime_error("no dialog today");
    });
    SeenStockBox seen;
    auto answered = answerNextModal([&](QWidget& box) { seen = lookStock(box); });

    w.App_ShowUIMessage_Handler(3, QStringLiteral("All selected printers have been updated."), 2, 2);

    EXPECT_TRUE(*answered);
    // The stock box carries a fixed caption. Its text starts with the message, then holds the
    // result line and the exception's `what()`. It has a critical icon and a single button, and
    // the caller returns once it is answered.
    EXPECT_EQ(seen.caption, QStringLiteral("FDU Tool"));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("All selected printers have been updated.")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("[2/2]  Drucker aktualisiert")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("no dialog today")));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
}

TEST_F(MessageTest, TheLowerLayersErrorBoxComesUpOnTheUiThreadAndHoldsItsCaller)
{
    // Routes `platform::showErrorBox` to a Qt message box for this test.
    installQtErrorBox();
    std::atomic<bool> returned{false};
    bool heldWhileShown = false;
    SeenStockBox seen;
    auto answered = answerNextModal([&](QWidget& box) {
        seen = lookStock(box);
        waitFor([] { return false; }, 100);
        heldWhileShown = !returned;
    });
    std::thread worker([&] {
        // Called from a worker thread, the box is shown on the UI thread and the worker is held
        // until it is answered.
        platform::showErrorBox(u"Could not open the device", u"FDU App");
        returned = true;
    });

    EXPECT_TRUE(waitFor([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(heldWhileShown);
    EXPECT_EQ(seen.caption, QStringLiteral("FDU App"));
    EXPECT_EQ(seen.text, QStringLiteral("Could not open the device"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

}  // namespace
