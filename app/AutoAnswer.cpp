/*
 * Installs, or with an empty onShown removes, a message-dialog factory that builds each UI_Message
 * and queues a zero-delay task on it. That task copies the dialog's caption, message, result,
 * printer counts and type into a UI_MessageInfo, hands it to onShown, then clicks OK.
 */
#include "AutoAnswer.h"

#include <QPushButton>
#include <QTimer>

#include <memory>

#include "ui/Messages.h"
#include "ui/UI_Message.h"

void answerMessagesAutomatically(std::function<void(const UI_MessageInfo& info, UI_Message& dialog)> onShown)
{
    if (!onShown) {
        setMessageDialogFactoryForTesting({});
        return;
    }
    setMessageDialogFactoryForTesting([onShown](QWidget* opener) {
        auto dialog = std::make_unique<UI_Message>(opener);
        // The raw pointer is kept before ownership passes to the caller; with the dialog as the
        // timer's context, the task is dropped if the dialog is destroyed first.
        UI_Message* shown = dialog.get();
        // Runs inside the dialog's own modal loop, once the record has been handed over.
        QTimer::singleShot(0, shown, [shown, onShown] {
            UI_MessageInfo info;
            info.CaptionStr = shown->gUI_Message_CaptionStr;
            info.MessageStr = shown->gUI_Message_MessageStr;
            info.ResultMsg = shown->gUI_Message_ResultStr;
            info.TotalPrinters = shown->gUI_Message_TotalPrinters;
            info.UpdatedPrinters = shown->gUI_Message_UpdatedPrinters;
            info.MsgType = shown->gUI_Message_MsgType;
            onShown(info, *shown);
            // OK is clicked only after onShown returns, so the callback sees the dialog still on
            // screen.
            shown->UI_OkButton->click();
        });
        return dialog;
    });
}
