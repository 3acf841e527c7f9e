#include "firmware/CarriedImage.h"

#include <openssl/evp.h>

#include <array>
#include <atomic>
#include <exception>

#include "firmware/BuildConstants.h"
#include "firmware/Transfer.h"
#include "platform/Resource.h"

namespace firmware {

namespace {

std::atomic<bool> foundDamaged{false};

// The hex SHA-256 of the carried image as it lies in the program; empty when its bytes cannot
// be reached.
std::string hashInPlace(const platform::Module* module, const platform::ResourceEntry* entry)
{
    const platform::LoadedResource* loaded = platform::loadResource(module, entry);
    const std::uint8_t* bytes = platform::lockResource(loaded);
    const std::size_t size = platform::sizeofResource(module, entry);
    std::string hex;
    try {
        // The linked bytes are hashed where they lie, never copied. libcrypto rather than
        // QCryptographicHash: it uses the processor's SHA instructions, and the check of a 77 MB
        // image then costs about 50 ms of start-up instead of half a second.
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        if (bytes != nullptr && EVP_Digest(bytes, size, digest.data(), &length, EVP_sha256(), nullptr) == 1) {
            static constexpr char kHex[] = "0123456789abcdef";
            for (unsigned int i = 0; i < length; ++i) {
                hex += kHex[digest[i] >> 4];
                hex += kHex[digest[i] & 0x0f];
            }
        }
    } catch (...) {
        platform::freeResource(loaded);
        throw;
    }
    platform::freeResource(loaded);
    return hex;
}

}  // namespace

CarriedImageCheck checkCarriedImage()
{
    CarriedImageCheck check;
    const char* expected = build::carriedImageSha256();
    const platform::Module* module = platform::ownModule();
    const platform::ResourceEntry* entry = platform::findResource(module, kImageResourceId);
    if (expected == nullptr || entry == nullptr)
        return check;
    check.expectedSha256 = expected;

    // Whatever goes wrong here, an image that has not proven itself is not sent.
    try {
        check.foundSha256 = hashInPlace(module, entry);
        if (check.foundSha256.empty())
            check.foundSha256 = "(unreadable)";
    } catch (const std::exception& error) {
        check.foundSha256 = std::string("(not hashed: ") + error.what() + ")";
    }
    check.intact = check.foundSha256 == check.expectedSha256;
    if (!check.intact)
        foundDamaged = true;
    return check;
}

bool carriedImageFoundDamaged()
{
    return foundDamaged;
}

}  // namespace firmware
