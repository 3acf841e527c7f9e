#include "firmware/CarriedImage.h"

#include <QByteArrayView>
#include <QCryptographicHash>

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
        // A view over the linked bytes: the image is read where it lies, never copied.
        if (bytes != nullptr)
            hex = QCryptographicHash::hash(QByteArrayView(bytes, static_cast<qsizetype>(size)),
                                           QCryptographicHash::Sha256)
                      .toHex()
                      .toStdString();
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
