#include "firmware/Transfer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Device.h"
#include "platform/Resource.h"

std::int32_t gFhxSendStatus = 0;

namespace firmware {

namespace {

// The widest path a roster slot holds, terminator included.
constexpr std::size_t kMaxPathLength = 256;

std::u16string_view boundedPath(const char16_t* path)
{
    if (path == nullptr)
        return {};
    std::size_t length = 0;
    while (length < kMaxPathLength && path[length] != u'\0')
        ++length;
    return {path, length};
}

struct FreeBuffer {
    void operator()(std::uint8_t* buffer) const { std::free(buffer); }
};
using ImageBuffer = std::unique_ptr<std::uint8_t[], FreeBuffer>;

// Room for the whole image, or null when there is not enough memory. A large image is copied
// into, and then written out of, memory that is touched once: backed by huge pages where the
// system offers them, the copy costs about half as much as through 4 KiB pages, which decides
// whether the transfer keeps up with a fast device.
ImageBuffer allocateImageBuffer(std::size_t size)
{
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (size >= kHugePage && size <= SIZE_MAX - kHugePage) {
        const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        if (void* memory = std::aligned_alloc(kHugePage, rounded)) {
            ::madvise(memory, rounded, MADV_HUGEPAGE);  // only advice: a refusal changes nothing
            return ImageBuffer(static_cast<std::uint8_t*>(memory));
        }
    }
    return ImageBuffer(static_cast<std::uint8_t*>(std::malloc(size)));
}

// Releases the loaded resource on every way out.
struct LoadedResourceGuard {
    const platform::LoadedResource* loaded;
    ~LoadedResourceGuard() { platform::freeResource(loaded); }
};

}  // namespace

std::int32_t copyCarriedImageToDevice(const char16_t* devicePath, const TransferMessageSink& showMessage)
{
    auto show = [&](TransferMessage message) {
        if (showMessage)
            showMessage(message);
    };

    const platform::Module* module = platform::ownModule();
    if (module == nullptr)
        return 0;
    const platform::ResourceEntry* entry = platform::findResource(module, kImageResourceId);
    if (entry == nullptr) {
        show({"StrRes_FiirmwareNotFound", {}});
        return 0;
    }
    LoadedResourceGuard loaded{platform::loadResource(module, entry)};
    if (loaded.loaded == nullptr) {
        show({"StrRes_FirmwareLoadFail", {}});
        return 0;
    }
    const std::size_t size = platform::sizeofResource(module, entry);
    if (size == 0) {
        show({"StrRes_FirmwareZeroBytes", {}});
        return 0;
    }
    const std::uint8_t* image = platform::lockResource(loaded.loaded);
    if (image == nullptr)
        return 0;

    std::int32_t result = 0;
    std::optional<std::string> failure;
    {
        ImageBuffer buffer;
        std::unique_ptr<platform::Device> device;
        try {
            // The whole image is in memory before the printer is touched, so no failure of the
            // carried image ever leaves a printer with half a stream.
            buffer = allocateImageBuffer(size);
            if (!buffer)
                throw std::runtime_error("Not enough memory to hold the firmware image (" + std::to_string(size) +
                                         " bytes).");
            std::memcpy(buffer.get(), image, size);

            // A printer that left, a stale path or one held by another program: the update run
            // reports the printer as failed; nothing to tell the user here.
            device = platform::deviceBus().open(boundedPath(devicePath), platform::OpenMode::ExclusiveWriteOnly,
                                                nullptr);
            if (device) {
                for (std::size_t offset = 0; offset < size; offset += kImageBlockSize) {
                    const std::size_t block = std::min(kImageBlockSize, size - offset);
                    const platform::IoResult written = platform::writeAll(*device, buffer.get() + offset, block);
                    if (!written.ok()) {
                        failure = written.description.empty() ? std::string("Writing the firmware image to the "
                                                                            "printer failed.")
                                                              : written.description;
                        break;
                    }
                }
                // The printer driver has no flush: a blocking write returns only once the device
                // has taken the data, so with the last write returned nothing is pending.
                if (!failure)
                    result = 1;
            }
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "An unexpected failure ended the firmware transfer.";
        }
        // The device closes and the buffer goes here, before any message holds the worker.
    }
    if (failure)
        show({nullptr, *failure});
    return result;
}

}  // namespace firmware
