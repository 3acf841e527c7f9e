// The printer roster: the supported printers in idle mode that the user ticks, and the ones in
// flash mode that an update run ties to them by serial number.

#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <string_view>

#include "firmware/BuildConstants.h"
#include "platform/Device.h"
#include "printer_link/PrinterLink.h"
#include "ui/Form1.h"
#include "workflow/DeviceChangeNotices.h"
#include "workflow/EventDispatch.h"
#include "workflow/PrinterMatch.h"
#include "workflow/RecordText.h"

namespace {

const char16_t kFlashModeProductName[] = u"HP reflash";
constexpr int kUnusablePrinterPollMs = 2000;

QString fromRecordText(const char16_t (&text)[kTextLength])
{
    return QString::fromStdU16String(std::u16string(recordText(text)));
}

}  // namespace

void Form1::App_USBEvent_Handler()
{
    try {
        // An update run uses the printer link's current device path, which discovery moves:
        // once a run has begun the roster stays as it is.
        if (g_BlockUsbEnumeration == 0)
            App_EnumerateSupportedPrintersInIdleMode();
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
    gUSBPnPDetected = 0;
}

void Form1::App_EnumerateSupportedPrintersInIdleMode()
{
    try {
        SupportedPrinterCheckedListBox->clear();
        const std::int32_t found = Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo);
        if (found > 0) {
            App_ClearPrinterInfo(QStringLiteral("IDLE"));
            USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
            const std::int32_t supported =
                Lib_GetSupportedPrinterDeviceInfo(build::productName(), &idle, &gUSBPrinterClassDeviceInfo);
            if (supported > 0) {
                SupportedPrinterCheckedListBox->setUpdatesEnabled(false);
                SupportedPrinterCheckedListBox->clear();
                const int count = std::min<int>(idle.DeviceCount, kMaxPrinters);
                for (int slot = 0; slot < count; ++slot) {
                    auto* entry = new QListWidgetItem(fromRecordText(idle.DeviceName[slot]) + QStringLiteral("[SN#:") +
                                                      fromRecordText(idle.SerialNumber[slot]) + QStringLiteral("]"));
                    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                    entry->setCheckState(Qt::Unchecked);
                    SupportedPrinterCheckedListBox->addItem(entry);
                }
                SupportedPrinterCheckedListBox->setUpdatesEnabled(true);
            }
        }
        App_CheckUnusablePrinters();
        dispatchPendingEvents();
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
}

void Form1::App_EnumerateSupportedPrintersInFlashMode()
{
    try {
        const std::int32_t found = Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo);
        if (found > 0) {
            App_ClearPrinterInfo(QStringLiteral("FLASH"));
            USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
            const USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
            Lib_GetSupportedPrinterDeviceInfo(kFlashModeProductName, &flash, &gUSBPrinterClassDeviceInfo);
            const int flashCount = std::min<int>(flash.DeviceCount, kMaxPrinters);
            const int idleCount = std::min<int>(idle.DeviceCount, kMaxPrinters);
            for (int f = 0; f < flashCount; ++f) {
                flash.Selected[f] = 0;
                for (int i = 0; i < idleCount; ++i) {
                    if (idle.Selected[i] != 0 &&
                        mayBeFlashModeDeviceOf(recordText(idle.SerialNumber[i]), portOfRosterPath(idle.DevicePath[i]), f)) {
                        flash.Selected[f] = 1;
                        break;
                    }
                }
            }
        }
        dispatchPendingEvents();
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
}

void Form1::App_CheckUnusablePrinters()
{
    unusablePrinters = platform::deviceBus().unusablePrinters();
    App_ShowHeldPrinterNotice();
    // A program letting go of a printer, or access being granted, changes no device: nothing
    // else would tell the window. Looking costs no open, so it may be done every few seconds.
    if (!unusablePrinterPoll_) {
        unusablePrinterPoll_ = new QTimer(this);
        unusablePrinterPoll_->setInterval(kUnusablePrinterPollMs);
        connect(unusablePrinterPoll_, &QTimer::timeout, this, [this] {
            if (g_BlockUsbEnumeration != 0) {
                unusablePrinterPoll_->stop();
                return;
            }
            if (platform::deviceBus().unusablePrinters() != unusablePrinters)
                postDeviceChangeNotice(this);
        });
    }
    if (unusablePrinters.empty())
        unusablePrinterPoll_->stop();
    else if (!unusablePrinterPoll_->isActive())
        unusablePrinterPoll_->start();
}

void Form1::App_ClearPrinterInfo(const QString& param_PrinterMode)
{
    try {
        USBPrinterClassDeviceInfo& roster = param_PrinterMode == QStringLiteral("IDLE")
                                                ? gFDUPrinterInfo.IdleModePrinters
                                                : gFDUPrinterInfo.FlashModePrinters;
        // Every field of a roster is a count, a flag or a text: all of them empty at zero.
        roster = USBPrinterClassDeviceInfo{};
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
}
