// The update run: START switches each ticked printer into flash mode, streams the image to each
// one that got there, waits for each to store it, and ends with one result dialog.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <exception>
#include <vector>

#include "firmware/Transfer.h"
#include "platform/Clock.h"
#include "printer_link/PrinterLink.h"
#include "ui/Form1.h"
#include "workflow/EventDispatch.h"
#include "workflow/RecordText.h"
#include "workflow/UpdateRun.h"

std::int32_t gFlashUpdateStatus = 0;

namespace {

// The start of the handler is re-entered when a second START click waits in the queue while
// the first one dispatches events; only the outer one may run.
bool startHandlerActive = false;

// Whole seconds since start on the wrapping 32-bit tick: the unsigned difference stays right
// across the wrap.
std::uint32_t secondsSince(std::uint32_t startMs)
{
    return static_cast<std::uint32_t>(platform::tickCount() - startMs) / 1000u;
}

// Polls every 10 s until the current device no longer opens or more than limitSeconds have
// passed since startMs.
void waitUntilDeviceLeaves(std::uint32_t startMs, std::uint32_t limitSeconds)
{
    if (Lib_IsConnectionValid() == 0)
        return;
    for (;;) {
        platform::sleep(kPollIntervalMs);
        if (secondsSince(startMs) > limitSeconds)
            return;
        if (Lib_IsConnectionValid() == 0)
            return;
    }
}

// The idle-roster slot of each row: row r belongs to the r-th selected slot.
std::vector<int> slotsOfRows()
{
    std::vector<int> result;
    const USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
    for (int slot = 0; slot < kMaxPrinters; ++slot)
        if (idle.Selected[slot] != 0)
            result.push_back(slot);
    return result;
}

// ---- Rows of the progress page ----

void highlightRow(Form1& form, int row)
{
    form.FDUPrinterListBox->setCurrentRow(row);
    form.FDUStatusListBox->setCurrentRow(row);
}

void unhighlightRow(Form1& form)
{
    form.FDUPrinterListBox->clearSelection();
    form.FDUStatusListBox->clearSelection();
}

void setRowStatus(Form1& form, int row, const QString& text)
{
    QListWidget* list = form.FDUStatusListBox;
    // Taking an item out moves the selection to a neighbour: keep the highlight where it was.
    QList<int> highlighted;
    for (const QListWidgetItem* item : list->selectedItems())
        highlighted << list->row(item);
    const int current = list->currentRow();

    list->setUpdatesEnabled(false);
    if (row < list->count())
        delete list->takeItem(row);
    list->insertItem(row, text);
    list->clearSelection();
    if (current >= 0)
        list->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    for (int r : highlighted)
        if (QListWidgetItem* item = list->item(r))
            item->setSelected(true);
    list->setUpdatesEnabled(true);
    dispatchPendingEvents();
}

void setStepCaption(Form1& form, const char* step)
{
    form.Progress_UpdateStepsLabel->setText(form.lookUpText("StrRes_ProgressUpdateSteps") + QLatin1String(step));
}

// The first flash-mode slot that belongs to a selected printer with this serial number and has
// not been given to an earlier row of the same step, or -1. Two rows never share a device: a
// duplicated serial number must not send the image twice to one printer.
int matchFlashSlot(const std::u16string& serial, const std::vector<bool>& taken)
{
    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    const int count = std::min<int>(flash.DeviceCount, kMaxPrinters);
    for (int slot = 0; slot < count; ++slot)
        if (!taken[static_cast<std::size_t>(slot)] && flash.Selected[slot] != 0 &&
            recordText(flash.SerialNumber[slot]) == serial)
            return slot;
    return -1;
}

std::u16string serialOfRow(Form1& form, int row)
{
    QListWidgetItem* item = form.FDUPrinterListBox->item(row);
    // The serial numbers in the list come from the roster, at most 255 characters.
    return item ? item->text().left(kTextLength - 1).toStdU16String() : std::u16string();
}

// How steps 2 and 3 take up a row: show the step and the row, then claim the flash-mode device
// of the row's printer. -1 when the printer did not reach `reached` in the step before or no
// unclaimed flash-mode device carries its serial number.
int beginFlashModeRow(Form1& form, const char* step, int row, int slot, UpdateStateValue reached,
                      std::vector<bool>& taken)
{
    setStepCaption(form, step);
    highlightRow(form, row);
    dispatchPendingEvents();

    if (gFDUPrinterInfo.UpdateState[slot] != reached)
        return -1;
    const int flashSlot = matchFlashSlot(serialOfRow(form, row), taken);
    if (flashSlot >= 0)
        taken[static_cast<std::size_t>(flashSlot)] = true;
    return flashSlot;
}

}  // namespace

void Form1::App_StartButton_Handler()
{
    if (startHandlerActive || g_BlockUsbEnumeration != 0)
        return;
    startHandlerActive = true;

    try {
        setCursor(Qt::WaitCursor);
        Progress_UpdateStepsLabel->clear();
        dispatchPendingEvents();

        // Counted after the dispatch: a device-change notice or a click handled in it may have
        // changed the list, and the rows below must match what is counted here.
        const int entries = SupportedPrinterCheckedListBox->count();
        int selected = 0;
        for (int i = 0; i < entries; ++i)
            if (SupportedPrinterCheckedListBox->item(i)->checkState() == Qt::Checked)
                ++selected;

        if (entries == 0) {
            App_ShowUIMessage_Handler(1, lookUpText("StrRes_ConnectPrinter"), 0, 0);
        } else if (selected == 0) {
            App_ShowUIMessage_Handler(1, lookUpText("StrRes_SelectPrinter"), 0, 0);
        } else {
            PrinterStatusButton->setEnabled(true);
            CloseButton->setEnabled(false);
            LangButton->setEnabled(false);
            // CLOSE sits on the progress page; closing the window mid-run would abandon a
            // printer half-way through its image.
            AppCloseButton->setEnabled(false);
            g_BlockUsbEnumeration = 1;

            USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
            FDUPrinterListBox->clear();
            FDUStatusListBox->setUpdatesEnabled(false);
            for (int slot = 0; slot < kMaxPrinters; ++slot) {
                const bool ticked = slot < entries &&
                                    SupportedPrinterCheckedListBox->item(slot)->checkState() == Qt::Checked;
                idle.Selected[slot] = ticked ? 1 : 0;
                if (!ticked)
                    continue;
                gFDUPrinterInfo.UpdateState[slot] = kStateIdleMode;
                FDUPrinterListBox->addItem(QString::fromStdU16String(std::u16string(recordText(idle.SerialNumber[slot]))));
                FDUStatusListBox->addItem(lookUpText("StrRes_StatusInIdleMode"));
            }
            FDUStatusListBox->setUpdatesEnabled(true);

            SupportedPrinterCheckedListBox->setEnabled(false);
            dispatchPendingEvents();
            MainTabControl->setCurrentWidget(ProgressTabPage);
            publishRunProgress(1, -1, false);

            App_SetPrintersInFlashMode();
            pauseDispatchingEvents(kFlashModeSettleMs);
            App_EnumerateSupportedPrintersInFlashMode();

            const std::int32_t sent = App_FlashFirmware();
            const std::int32_t updated = App_WaitForFlashUpdate();

            const bool allUpdated = sent == selected && updated == sent;
            App_ShowUIMessage_Handler(3, lookUpText(allUpdated ? "StrRes_AllUpdated" : "StrRes_SomeUpdated"), selected,
                                      updated);
        }
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    } catch (...) {
        App_ShowUIMessage_Handler(1, QStringLiteral("Unexpected error during the update run"), 0, 0);
    }

    endRunProgress();
    PrinterStatusButton->setEnabled(false);
    AppCloseButton->setEnabled(true);
    unsetCursor();
    Progress_UpdateStepsLabel->clear();
    dispatchPendingEvents();
    startHandlerActive = false;
}

void Form1::App_SetPrintersInFlashMode()
{
    // Failures here are not caught: they end the whole run at START.
    const std::vector<int> rows = slotsOfRows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const int slot = rows[static_cast<std::size_t>(row)];
        setStepCaption(*this, "[1/3]");
        dispatchPendingEvents();

        gFDUPrinterInfo.UpdateState[slot] = kStateSettingFlashMode;
        highlightRow(*this, row);
        setRowStatus(*this, row, lookUpText("StrRes_StatusSettingFlashMode"));

        Lib_SetUSBDeviceFilePath(1, gFDUPrinterInfo.IdleModePrinters.DevicePath[slot]);
        SetFlashBGWorker->RunWorkerAsync();
        SetFlashBGWorker->WaitWhileBusy();

        // The idle-mode path names this attachment only: once the printer has re-enumerated
        // in flash mode it no longer opens.
        if (Lib_IsConnectionValid() != 0) {
            gFDUPrinterInfo.UpdateState[slot] = kStateFailed;
            setRowStatus(*this, row, lookUpText("StrRes_StatusFlashModeFail"));
        } else {
            gFDUPrinterInfo.UpdateState[slot] = kStateFlashMode;
            setRowStatus(*this, row, lookUpText("StrRes_StatusInFlashMode"));
        }
        publishRunProgress(1, row, gFDUPrinterInfo.UpdateState[slot] == kStateFailed);
        unhighlightRow(*this);
    }
}

std::int32_t Form1::App_FlashFirmware()
{
    std::int32_t sent = 0;
    try {
        const int rows = FDUPrinterListBox->count();
        const std::vector<int> slotOfRow = slotsOfRows();
        std::vector<bool> taken(kMaxPrinters, false);
        for (int row = 0; row < rows && row < static_cast<int>(slotOfRow.size()); ++row) {
            const int slot = slotOfRow[static_cast<std::size_t>(row)];
            const int flashSlot = beginFlashModeRow(*this, "[2/3]", row, slot, kStateFlashMode, taken);
            if (flashSlot >= 0) {
                gFDUPrinterInfo.UpdateState[slot] = kStateSendingImage;
                setRowStatus(*this, row, lookUpText("StrRes_StatusSendingFhx"));
                Lib_SetUSBDeviceFilePath(1, gFDUPrinterInfo.FlashModePrinters.DevicePath[flashSlot]);
                gFhxSendStatus = 0;
                SendFhxBGWorker->RunWorkerAsync(flashSlot);
                SendFhxBGWorker->WaitWhileBusy();
                if (gFhxSendStatus == 1) {
                    gFDUPrinterInfo.UpdateState[slot] = kStateStoring;
                    setRowStatus(*this, row, lookUpText("StrRes_StatusStoringAndUpdating"));
                    ++sent;
                } else {
                    gFDUPrinterInfo.UpdateState[slot] = kStateFailed;
                    setRowStatus(*this, row, lookUpText("StrRes_StatusFlashingTimeout"));
                }
            } else {
                gFDUPrinterInfo.UpdateState[slot] = kStateFailed;
                setRowStatus(*this, row, lookUpText("StrRes_StatusPrinterNotConnected"));
            }
            publishRunProgress(2, row, gFDUPrinterInfo.UpdateState[slot] == kStateFailed);

            unhighlightRow(*this);
            dispatchPendingEvents();
            pauseDispatchingEvents(kAfterTransferPauseMs);
        }
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
        PrinterStatusButton->setEnabled(false);
        return 0;
    }
    return sent;
}

std::int32_t Form1::App_WaitForFlashUpdate()
{
    std::int32_t updated = 0;
    try {
        const int rows = FDUPrinterListBox->count();
        const std::vector<int> slotOfRow = slotsOfRows();
        std::vector<bool> taken(kMaxPrinters, false);
        for (int row = 0; row < rows && row < static_cast<int>(slotOfRow.size()); ++row) {
            const int slot = slotOfRow[static_cast<std::size_t>(row)];
            const int flashSlot = beginFlashModeRow(*this, "[3/3]", row, slot, kStateStoring, taken);
            if (flashSlot >= 0) {
                Lib_SetUSBDeviceFilePath(1, gFDUPrinterInfo.FlashModePrinters.DevicePath[flashSlot]);
                FlashBGWorker->RunWorkerAsync();
                FlashBGWorker->WaitWhileBusy();
                if (gFlashUpdateStatus != 0) {
                    gFDUPrinterInfo.UpdateState[slot] = kStateCompleted;
                    setRowStatus(*this, row, lookUpText("StrRes_StatusUpdateCompleted"));
                    ++updated;
                } else {
                    setRowStatus(*this, row, lookUpText("StrRes_StatusUpdateTimeout"));
                }
            } else {
                gFDUPrinterInfo.UpdateState[slot] = kStateFailed;
                setRowStatus(*this, row, lookUpText("StrRes_StatusPrinterNotFound"));
            }
            publishRunProgress(3, row, gFDUPrinterInfo.UpdateState[slot] != kStateCompleted);

            unhighlightRow(*this);
            dispatchPendingEvents();
        }
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
        PrinterStatusButton->setEnabled(false);
        return 0;
    }
    return updated;
}

void Form1::App_BGWorker_SetPrinterInFlashMode()
{
    if (Lib_SendFlashCommand() == 0)
        return;
    waitUntilDeviceLeaves(platform::tickCount(), kFlashModeWaitSeconds);
}

void Form1::App_BGWorker_WaitForFlashUpdateDone()
{
    gFlashUpdateStatus = 0;
    waitUntilDeviceLeaves(platform::tickCount(), kUpdateWaitSeconds);
    gFlashUpdateStatus = Lib_IsConnectionValid() == 0 ? 1 : 0;
}
