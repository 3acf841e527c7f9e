// The update run: START switches each ticked printer into flash mode, streams the image to each
// one that got there, waits for each to store it, and ends with one result dialog.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "firmware/Transfer.h"
#include "platform/Clock.h"
#include "printer_link/PrinterLink.h"
#include "ui/Branding.h"
#include "ui/Form1.h"
#include "workflow/EventDispatch.h"
#include "workflow/PrinterMatch.h"
#include "workflow/ProgramEnd.h"
#include "workflow/RecordText.h"
#include "workflow/SleepInhibitor.h"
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

// Sleeps ms in slices, so that a wait that may be cut short by an end request learns of it
// soon; false when it was.
bool sleepUnlessEndRequested(std::uint32_t ms, bool endable)
{
    constexpr std::uint32_t kSliceMs = 250;
    if (!endable) {
        platform::sleep(ms);
        return true;
    }
    for (std::uint32_t slept = 0; slept < ms; slept += kSliceMs) {
        if (runEndRequestedNow())
            return false;
        platform::sleep(std::min(kSliceMs, ms - slept));
    }
    return !runEndRequestedNow();
}

// Polls every 10 s until the current device no longer opens or more than limitSeconds have
// passed since startMs. An endable wait also stops when the run is asked to end.
void waitUntilDeviceLeaves(std::uint32_t startMs, std::uint32_t limitSeconds, bool endable)
{
    if (Lib_IsConnectionValid() == 0)
        return;
    for (;;) {
        if (!sleepUnlessEndRequested(kPollIntervalMs, endable))
            return;
        if (secondsSince(startMs) > limitSeconds)
            return;
        if (Lib_IsConnectionValid() == 0)
            return;
    }
}

// Waits for a job; an exit of the event loop meanwhile asks the run to end.
void awaitJob(BackgroundWorker& worker)
{
    waitForJob(worker, noteEventLoopExit);
}

// What standard error is told of each printer when the run was ended early.
const char* stateNote(std::int32_t state)
{
    switch (state) {
    case kStateIdleMode:
        return " (not started)";
    case kStateFlashMode:
        return " (in flash mode without new firmware: run the update again)";
    case kStateStoring:
        return " (firmware sent; leave it connected until it switches itself off)";
    default:
        return "";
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

// The flash-mode slot of the row's printer, or -1. Two rows never share a device: a duplicated
// serial number must not send the image twice to one printer.
int matchFlashSlot(const std::u16string& serial, int idleSlot, const std::vector<bool>& taken)
{
    const int slot = flashModeSlotOf(serial, portOfRosterPath(gFDUPrinterInfo.IdleModePrinters.DevicePath[idleSlot]));
    return slot >= 0 && !taken[static_cast<std::size_t>(slot)] ? slot : -1;
}

std::u16string serialOfRow(Form1& form, int row)
{
    QListWidgetItem* item = form.FDUPrinterListBox->item(row);
    // The serial numbers in the list come from the roster, at most 255 characters.
    return item ? item->text().left(kTextLength - 1).toStdU16String() : std::u16string();
}

// How steps 2 and 3 take up a row: show the step and the row, then claim the flash-mode device
// of the row's printer. -1 when the printer did not reach `reached` in the step before or no
// unclaimed flash-mode device is surely its own.
int beginFlashModeRow(Form1& form, const char* step, int row, int slot, UpdateStateValue reached,
                      std::vector<bool>& taken)
{
    setStepCaption(form, step);
    highlightRow(form, row);
    dispatchPendingEvents();

    if (gFDUPrinterInfo.UpdateState[slot] != reached)
        return -1;
    const int flashSlot = matchFlashSlot(serialOfRow(form, row), slot, taken);
    if (flashSlot >= 0)
        taken[static_cast<std::size_t>(flashSlot)] = true;
    return flashSlot;
}

// The last look before a printer's job starts: an end request that came while its row was
// being shown puts the row back as it was, and the job is not started.
bool endRequestedBeforeJob(Form1& form, int row, int slot, UpdateStateValue before, const char* textBefore)
{
    if (!runEndRequested())
        return false;
    gFDUPrinterInfo.UpdateState[slot] = before;
    setRowStatus(form, row, form.lookUpText(textBefore));
    unhighlightRow(form);
    return true;
}

// Nobody may be at the window to read the result: it goes to standard error, row by row.
void reportEndedRun(Form1& form, std::int32_t selected, std::int32_t updated)
{
    const int signalNumber = runEndSignal();
    reportOnStandardError(QStringLiteral("update run ended early (%1): %2 of %3 printers updated")
                              .arg(signalNumber != 0 ? QStringLiteral("SIG") + QLatin1String(sigabbrev_np(signalNumber))
                                                     : QStringLiteral("the program was asked to exit"))
                              .arg(updated)
                              .arg(selected));
    const std::vector<int> slotOfRow = slotsOfRows();
    for (int row = 0; row < form.FDUStatusListBox->count() && row < static_cast<int>(slotOfRow.size()); ++row)
        reportOnStandardError(QStringLiteral("  %1: %2%3")
                                  .arg(form.FDUPrinterListBox->item(row)->text(), form.FDUStatusListBox->item(row)->text(),
                                       QLatin1String(stateNote(gFDUPrinterInfo.UpdateState[slotOfRow[static_cast<std::size_t>(row)]]))));
}

}  // namespace

void Form1::App_StartButton_Handler()
{
    if (startHandlerActive || g_BlockUsbEnumeration != 0)
        return;
    startHandlerActive = true;
    bool runBegan = false;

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
            beginEndableRun();
            runBegan = true;
            const SleepInhibitor inhibitor(branding::productName() + QStringLiteral(" FDU"));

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
            std::int32_t sent = 0;
            std::int32_t updated = 0;
            if (!runEndRequested()) {
                pauseDispatchingEvents(kFlashModeSettleMs);
                App_EnumerateSupportedPrintersInFlashMode();
                sent = App_FlashFirmware();
                updated = App_WaitForFlashUpdate();
            }

            if (runEndRequested()) {
                reportEndedRun(*this, selected, updated);
            } else {
                const bool allUpdated = sent == selected && updated == sent;
                App_ShowUIMessage_Handler(3, lookUpText(allUpdated ? "StrRes_AllUpdated" : "StrRes_SomeUpdated"),
                                          selected, updated);
            }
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
    if (runBegan)
        endEndableRun();
}

void Form1::App_SetPrintersInFlashMode()
{
    // Failures here are not caught: they end the whole run at START.
    const std::vector<int> rows = slotsOfRows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        if (runEndRequested())
            return;
        const int slot = rows[static_cast<std::size_t>(row)];
        setStepCaption(*this, "[1/3]");
        dispatchPendingEvents();

        gFDUPrinterInfo.UpdateState[slot] = kStateSettingFlashMode;
        highlightRow(*this, row);
        setRowStatus(*this, row, lookUpText("StrRes_StatusSettingFlashMode"));
        if (endRequestedBeforeJob(*this, row, slot, kStateIdleMode, "StrRes_StatusInIdleMode"))
            return;

        Lib_SetUSBDeviceFilePath(1, gFDUPrinterInfo.IdleModePrinters.DevicePath[slot]);
        SetFlashBGWorker->RunWorkerAsync();
        awaitJob(*SetFlashBGWorker);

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
            if (runEndRequested())
                break;
            const int slot = slotOfRow[static_cast<std::size_t>(row)];
            const int flashSlot = beginFlashModeRow(*this, "[2/3]", row, slot, kStateFlashMode, taken);
            if (flashSlot >= 0) {
                gFDUPrinterInfo.UpdateState[slot] = kStateSendingImage;
                setRowStatus(*this, row, lookUpText("StrRes_StatusSendingFhx"));
                if (endRequestedBeforeJob(*this, row, slot, kStateFlashMode, "StrRes_StatusInFlashMode"))
                    break;
                Lib_SetUSBDeviceFilePath(1, gFDUPrinterInfo.FlashModePrinters.DevicePath[flashSlot]);
                gFhxSendStatus = 0;
                SendFhxBGWorker->RunWorkerAsync(flashSlot);
                awaitJob(*SendFhxBGWorker);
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
            if (runEndRequested())
                break;
            const int slot = slotOfRow[static_cast<std::size_t>(row)];
            const int flashSlot = beginFlashModeRow(*this, "[3/3]", row, slot, kStateStoring, taken);
            if (flashSlot >= 0) {
                if (endRequestedBeforeJob(*this, row, slot, kStateStoring, "StrRes_StatusStoringAndUpdating"))
                    break;
                Lib_SetUSBDeviceFilePath(1, gFDUPrinterInfo.FlashModePrinters.DevicePath[flashSlot]);
                FlashBGWorker->RunWorkerAsync();
                awaitJob(*FlashBGWorker);
                if (gFlashUpdateStatus != 0) {
                    gFDUPrinterInfo.UpdateState[slot] = kStateCompleted;
                    setRowStatus(*this, row, lookUpText("StrRes_StatusUpdateCompleted"));
                    ++updated;
                } else if (runEndRequestedNow()) {
                    // Cut short, not given up: the row still says it is storing.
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
    // Not cut short by an end request: the printer has its commands, and judged too early it
    // would be reported as not switching while it is on its way.
    waitUntilDeviceLeaves(platform::tickCount(), kFlashModeWaitSeconds, false);
}

void Form1::App_BGWorker_WaitForFlashUpdateDone()
{
    gFlashUpdateStatus = 0;
    // Only watching: the printer stores its image whether or not anyone waits for it.
    waitUntilDeviceLeaves(platform::tickCount(), kUpdateWaitSeconds, true);
    gFlashUpdateStatus = Lib_IsConnectionValid() == 0 ? 1 : 0;
}
