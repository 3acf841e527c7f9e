// The window's side of the firmware package: the package check at start-up and the transfer
// worker's body.

#include <exception>

#include "firmware/BuildConstants.h"
#include "firmware/PackageCheck.h"
#include "firmware/Transfer.h"
#include "printer_link/PrinterLink.h"
#include "ui/Form1.h"

namespace {

const char* fhxMessageKey(std::int32_t code)
{
    switch (code) {
    case kFhxNameMissing:
        return "StrRes_FhxFileMissing";
    case kFhxMismatch:
        return "StrRes_FhxMismatch";
    case kFhxUnsigned:
        return "StrRes_FhxUnsigned";
    case kFhxInvalidExtension:
        return "StrRes_FhxInvalidExtension";
    case kFhxUnsupportedProduct:
        return "StrRes_FhxUnsupportedProduct";
    default:
        return "StrRes_FhxFileError";
    }
}

}  // namespace

bool Form1::App_IsCorrectFlashFile(QString& param_FWBuildStr)
{
    try {
        char16_t buildNumber[kFWBuildStrSize] = {};
        const std::int32_t code =
            Lib_FlashFileValidityCheck(build::productName(), build::fhxFileName(), buildNumber, kFWBuildStrSize);
        if (code == kFhxValid) {
            param_FWBuildStr = QString::fromUtf16(buildNumber);
            return true;
        }
        // A language whose table lacks the text shows nothing; the package stays rejected.
        const QString text = lookUpText(fhxMessageKey(code));
        if (!text.isEmpty())
            App_ShowUIMessage_Handler(1, text, 0, 0);
    } catch (const std::exception& e) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(e.what()), 0, 0);
    }
    return false;
}

std::int32_t Form1::App_CopyFirmwareRCDATAResourceToPrinter(const char16_t* param_pUsbPathStrW)
{
    // Runs on the transfer worker; the message handler brings each message to the UI thread
    // and holds this thread until the user has closed it.
    auto showMessage = [this](const firmware::TransferMessage& message) {
        try {
            const QString text =
                message.key ? lookUpText(message.key) : QString::fromUtf8(message.description.c_str());
            if (!text.isEmpty())
                App_ShowUIMessage_Handler(1, text, 0, 0);
        } catch (const std::exception& e) {
            App_ShowUIMessage_Handler(1, QString::fromUtf8(e.what()), 0, 0);
        }
    };
    return firmware::copyCarriedImageToDevice(param_pUsbPathStrW, showMessage);
}

void Form1::App_BGWorker_SendFlashFile(std::int32_t param_Index)
{
    std::int32_t sent = 0;
    try {
        // The index comes from the update run; one outside the roster sends nothing.
        if (param_Index >= 0 && param_Index < kMaxPrinters)
            sent = App_CopyFirmwareRCDATAResourceToPrinter(gFDUPrinterInfo.FlashModePrinters.DevicePath[param_Index]);
    } catch (...) {
        // Only the message could fail here, after the transfer had ended; the worker must still
        // end and leave its verdict.
    }
    gFhxSendStatus = sent != 0 ? 1 : 0;
}
