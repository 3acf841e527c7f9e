#pragma once
// State of the update run shared between the UI thread and the step-3 job.

#include <cstdint>

// The step-3 job's result: 1 when the printer's flash-mode device stopped opening while it was
// waited for (the printer stored the image and switched itself off), else 0. The job clears it
// when it begins; the UI thread reads it only after the job has ended.
extern std::int32_t gFlashUpdateStatus;

// Update states of a printer during a run, kept in PrinterInfo::UpdateState.
enum UpdateStateValue : std::int32_t {
    kStateNotInRun = 0,
    kStateIdleMode = 1,
    kStateSettingFlashMode = 2,
    kStateFlashMode = 3,
    kStateSendingImage = 4,
    kStateStoring = 5,
    kStateCompleted = 6,
    kStateFailed = 7,
};

// How long the step-1 job waits for the printer to leave idle mode, and the step-3 job for it
// to store the image, both polled every kPollIntervalMs. Elapsed time is in whole seconds.
inline constexpr std::uint32_t kPollIntervalMs = 10000;
inline constexpr std::uint32_t kFlashModeWaitSeconds = 15;
inline constexpr std::uint32_t kUpdateWaitSeconds = 180;
// Switched printers need this long to come back on the bus in flash mode.
inline constexpr std::uint32_t kFlashModeSettleMs = 3000;
// Breathing space for the printer after each row of the image transfer.
inline constexpr std::uint32_t kAfterTransferPauseMs = 500;
