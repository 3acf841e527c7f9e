#include "firmware/PackageCheck.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/ErrorBox.h"

namespace {

struct ProductRow {
    std::u16string_view productName;
    std::u16string_view prefix;
    std::u16string_view fallbackPrefix;  // empty: the row has none
};

// Every firmware name prefix of the platform; one row per product, in this order.
constexpr std::array<ProductRow, 11> kProducts{{
    {u"SALVERO 450e", u"io_tarvin_dist_pp1_009.", u"io_tarvin_dist_pp1_020."},
    {u"YOXGroup Ux8800", u"io_tarvin_dist_pp1_013.", {}},
    {u"ORVANTIS KVA3301", u"io_tarvin_dist_pp1_016.", {}},
    {u"ORVANTIS KVA3302", u"io_tarvin_dist_pp1_016.", {}},
    {u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.", {}},
    {u"ORVANTIS KVA3304", u"io_tarvin_dist_pp1_016.", {}},
    {u"SALVERO TMR450", u"io_tarvin_dist_pp1_016.", {}},
    {u"quenbalt oLN-7", u"io_tarvin_dist_pp1_016.", {}},
    {u"ORVANTIS KVB6600", u"io_tarvin_dist_pp1_017.", {}},
    {u"WIB TAGRA PrismLine 5", u"io_tarvin_dist_pp1_017.", {}},
    {u"ORVANTIS KVC8800", u"io_tarvin_dist_pp1_021.", {}},
}};

// The first row's product ships from two firmware branches; its build number names the branch.
constexpr std::u16string_view kFirstBranchSuffix = u" ->Br_009";
constexpr std::u16string_view kFallbackBranchSuffix = u" ->Br_020";

bool contains(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != std::u16string_view::npos;
}

}  // namespace

std::int32_t Lib_FlashFileValidityCheck(const char16_t* pProductNameStrW, const char16_t* pFhxFileNameStrW,
                                        char16_t* pFWBuildStrW, std::int32_t FWBuildStrSize)
{
    if (pProductNameStrW == nullptr || pFhxFileNameStrW == nullptr) {
        platform::showErrorBox(u"AUTO_BUILD ERROR: Firmware file name OR Product name missing!", u"FDU App");
        return kFhxNameMissing;
    }
    const std::u16string_view product(pProductNameStrW);
    const std::u16string_view fileName(pFhxFileNameStrW);

    // Substring tests, not tests of the ending: the package name may carry more after ".fhx".
    if (!contains(fileName, u".fhx"))
        return kFhxInvalidExtension;
    if (!contains(fileName, u"secure_signed"))
        return kFhxUnsigned;

    const auto row = std::find_if(kProducts.begin(), kProducts.end(),
                                  [&](const ProductRow& r) { return r.productName == product; });
    if (row == kProducts.end())
        return kFhxUnsupportedProduct;

    std::u16string_view prefix = row->prefix;
    std::u16string_view branchSuffix;
    if (!row->fallbackPrefix.empty()) {
        branchSuffix = kFirstBranchSuffix;
        if (!contains(fileName, row->prefix)) {
            prefix = row->fallbackPrefix;
            branchSuffix = kFallbackBranchSuffix;
        }
    }
    const std::size_t prefixAt = fileName.find(prefix);
    if (prefixAt == std::u16string_view::npos)
        return kFhxMismatch;

    // From here the package is valid; what remains is the build number for the title.
    if (pFWBuildStrW == nullptr || FWBuildStrSize <= 0)
        return kFhxValid;
    const auto capacity = static_cast<std::size_t>(FWBuildStrSize);
    std::fill_n(pFWBuildStrW, capacity, u'\0');

    const std::u16string_view afterPrefix = fileName.substr(prefixAt + prefix.size());
    if (afterPrefix.empty())
        return kFhxValid;  // nothing follows the prefix: no number, and no branch either

    std::u16string buildNumber(afterPrefix.substr(0, afterPrefix.find(u'_')));
    buildNumber += branchSuffix;
    // Cut to fit the caller's buffer, terminator included.
    const std::size_t length = std::min(buildNumber.size(), capacity - 1);
    std::copy_n(buildNumber.begin(), length, pFWBuildStrW);
    pFWBuildStrW[length] = u'\0';
    return kFhxValid;
}
