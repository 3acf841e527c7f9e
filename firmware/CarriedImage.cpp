#include "firmware/CarriedImage.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <atomic>

#include "firmware/BuildConstants.h"
#include "firmware/Transfer.h"
#include "platform/Resource.h"

namespace firmware {

namespace {
std::atomic<bool> foundDamaged{false};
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

    const platform::LoadedResource* loaded = platform::loadResource(module, entry);
    const std::uint8_t* bytes = platform::lockResource(loaded);
    const std::size_t size = platform::sizeofResource(module, entry);
    if (bytes != nullptr) {
        // A view over the linked bytes: the image is read where it lies, never copied.
        check.foundSha256 = QCryptographicHash::hash(QByteArrayView(bytes, static_cast<qsizetype>(size)),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .toStdString();
    }
    platform::freeResource(loaded);

    // An image whose bytes cannot be reached is not proven either.
    check.intact = !check.foundSha256.empty() && check.foundSha256 == check.expectedSha256;
    if (!check.intact) {
        if (check.foundSha256.empty())
            check.foundSha256 = "(unreadable)";
        foundDamaged = true;
    }
    return check;
}

bool carriedImageFoundDamaged()
{
    return foundDamaged;
}

}  // namespace firmware
