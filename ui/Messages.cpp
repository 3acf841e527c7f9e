/*
 * Shows messages to the user through the UI thread. runOnUiThread runs a job at once when it is
 * already on that thread, or when there is no application object; otherwise it blocks the calling
 * worker until the UI thread has run the job. showUIMessage builds the dialog from the test
 * factory, or from the program's own class, and fills it. It then centres the dialog and runs it
 * modally. Any failure on that path falls back to a stock critical box, or to standard error when
 * there is no widget application. Form1's handler builds the record from its arguments and a
 * looked-up result text.
 */
#include "ui/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <exception>
#include <mutex>

#include "platform/ErrorBox.h"
#include "ui/Accessibility.h"
#include "ui/Branding.h"
#include "ui/Form1.h"
#include "ui/UI_Message.h"

namespace {

// Guards dialogFactory between setMessageDialogFactoryForTesting and showUIMessage; while the
// factory is empty, showUIMessage builds a UI_Message directly.
std::mutex factoryMutex;
MessageDialogFactory dialogFactory;

bool haveWidgets()
{
    // A bare QCoreApplication fails the cast and a missing instance gives null, so both cases
    // count as having no widgets.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Centred over the opener when it is on the screen; otherwise (a message before the main
// window has first shown) centred on the screen.
void placeOver(QWidget* dialog, QWidget* opener)
{
    QRect area;
    if (opener != nullptr && opener->isVisible())
        area = opener->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no visible opener and no primary screen the area stays invalid, and the dialog keeps
    // the position Qt gives it.
    if (!area.isValid())
        return;
    // Example: area (0,0,1000,800) has centre (499,399), so a 684x430 dialog gets its top-left at
    // (158,185).
    QRect placed(QPoint(0, 0), dialog->size());
    placed.moveCenter(area.center());
    dialog->move(placed.topLeft());
}

QString plainText(const UI_MessageInfo& info)
{
    // Only type 3 carries counts. Example: message "Done", 2 of 3 updated and result "ok" give
    // "Done\r\n\r\n[2/3]  ok", the same figures as the dialog's result line.
    if (info.MsgType != 3)
        return info.MessageStr;
    return info.MessageStr + QStringLiteral("\r\n\r\n[") + QString::number(info.UpdatedPrinters) + QLatin1Char('/') +
           QString::number(info.TotalPrinters) + QStringLiteral("]  ") + info.ResultMsg;
}

void showStockBox(const QString& caption, const QString& text)
{
    if (!haveWidgets()) {
        // No QMessageBox can exist without a QApplication, so caption and text go to standard
        // error as UTF-8.
        std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace

void runOnUiThread(const std::function<void()>& job)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Running the job in place on the UI thread is needed: a BlockingQueuedConnection to the
    // caller's own thread would deadlock.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        job();
        return;
    }
    // The worker waits here until the job has returned on the application's thread.
    QMetaObject::invokeMethod(app, job, Qt::BlockingQueuedConnection);
}

void showUIMessage(QWidget* opener, const UI_MessageInfo& info)
{
    // The reference capture holds because runOnUiThread returns only after the job has run.
    runOnUiThread([&] {
        try {
            if (!haveWidgets())
                throw std::runtime_error("No window system to show the message on");
            MessageDialogFactory factory;
            {
                std::lock_guard lock(factoryMutex);
                // The factory is copied under the lock and called outside it. A factory that sets
                // a new factory therefore does not try to lock the non-recursive mutex a second
                // time.
                factory = dialogFactory;
            }
            // A factory that returns null is handled like an exception and leads to the stock box.
            std::unique_ptr<UI_Message> dialog = factory ? factory(opener) : std::make_unique<UI_Message>(opener);
            if (!dialog)
                throw std::runtime_error("The message dialog could not be created");
            dialog->UI_IFCSetInfo(info);
            // Only a Form1 opener can look up the accessible texts; with any other opener the
            // dialog keeps its own.
            if (auto* form = qobject_cast<Form1*>(opener))
                applyMessageAccessibleTexts(*dialog, [form](const char* key) { return form->lookUpText(key); });
            // The dialog is placed before exec, so it first appears at its final position.
            placeOver(dialog.get(), opener);
            dialog->exec();
        } catch (const std::exception& error) {
            // The user still learns what the message said, and why it came this way.
            showStockBox(QStringLiteral("FDU Tool"), plainText(info) + QStringLiteral("\r\n\r\n") + QString::fromUtf8(error.what()));
        } catch (...) {
            // An unknown exception carries no text, so the stock box shows the message alone.
            showStockBox(QStringLiteral("FDU Tool"), plainText(info));
        }
    });
}

void installQtErrorBox()
{
    // Through runOnUiThread a caller on a worker waits until the box is closed, which keeps the
    // reference captures of text and caption valid.
    platform::setErrorBoxHook([](const std::u16string& text, const std::u16string& caption) {
        runOnUiThread([&] { showStockBox(QString::fromStdU16String(caption), QString::fromStdU16String(text)); });
    });
}

void setMessageDialogFactoryForTesting(MessageDialogFactory factory)
{
    std::lock_guard lock(factoryMutex);
    // An empty factory moved in here makes showUIMessage build UI_Message again.
    dialogFactory = std::move(factory);
}

void Form1::App_ShowUIMessage_Handler(std::int32_t param_MsgType, const QString& param_MessageStr,
                                      std::int32_t param_TotalPrinters, std::int32_t param_UpdatedPrinters)
{
    // The caption is the product name plus " FDU", and ResultMsg comes from the text table,
    // whatever the message type.
    UI_MessageInfo info;
    info.MsgType = param_MsgType;
    info.CaptionStr = branding::productName() + QStringLiteral(" FDU");
    info.MessageStr = param_MessageStr;
    info.TotalPrinters = param_TotalPrinters;
    info.UpdatedPrinters = param_UpdatedPrinters;
    info.ResultMsg = lookUpText("StrRes_UIMsgResult");
    showUIMessage(this, info);
}
