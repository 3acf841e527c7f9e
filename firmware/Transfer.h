#pragma once
// Sending the carried firmware image to one printer in flash mode, byte for byte.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Outcome of the last transfer: 1 when the whole image was written and flushed, else 0. Written
// by the transfer worker as its last act; read by the update run once the worker has ended.
extern std::int32_t gFhxSendStatus;

namespace firmware {

// The id under which the program carries its firmware image.
inline constexpr int kImageResourceId = 111;
// Each block goes to the device as one write. A write cut short (a short count, a signal) or
// stalled ends the transfer as failed: its rest is never sent again (see platform::writeAll).
inline constexpr std::size_t kImageBlockSize = 81920;

// What the transfer tells the user: a string-table key ("StrRes_..."), or, when key is null,
// a failure's own description in description (UTF-8).
struct TransferMessage {
    const char* key = nullptr;
    std::string description;
};
using TransferMessageSink = std::function<void(const TransferMessage& message)>;

// Copies the carried image into a buffer of its own, opens devicePath exclusively for writing
// and writes the buffer in blocks of kImageBlockSize. Returns 1 when every write took its whole
// block, else 0. Each failure gives at most one message, shown through showMessage after the device
// is closed and the buffer released; a device that cannot be opened gives none. devicePath is
// read up to its terminator, at most 256 characters (the width of a roster path).
std::int32_t copyCarriedImageToDevice(const char16_t* devicePath, const TransferMessageSink& showMessage);

}  // namespace firmware
