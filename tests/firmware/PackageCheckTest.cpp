/*
 * Tests Lib_FlashFileValidityCheck, which checks a product name against a package file name and
 * returns 1 on acceptance, writing the build number into the caller's buffer, 2 to 5 for each kind
 * of rejection and 0 when either name is null. Judging by the cases, 2 means another product's
 * prefix, 3 no signature, 4 a wrong extension and 5 an unknown product. Each buffer is filled with
 * '#' first, so the test can tell whether and how far it was written. The fixture's hook records
 * error boxes instead of showing them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/PackageCheck.h"
#include "platform/ErrorBox.h"

namespace {

// A package accepted for the products of the 016 prefix, with build number 2342D.
constexpr const char16_t* kThisBuildFile =
    u"io_tarvin_dist_pp1_016.2342D_nonassert_appsigned_lbi_rootfs_secure_signed.fhx";

struct Case {
    const char* what;
    const char16_t* product;
    const char16_t* fileName;
    std::int32_t code;
    // Compared only when code is 1; for rejections the whole buffer must still hold its '#' fill.
    std::u16string buildNumber;  // what the buffer holds afterwards (success only)
};

class PackageCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Caption and text are joined as "caption: text" so one comparison checks both.
        platform::setErrorBoxHook([this](const std::u16string& text, const std::u16string& caption) {
            boxes.push_back(caption + u": " + text);
        });
    }
    void TearDown() override { platform::setErrorBoxHook(nullptr); }

    std::vector<std::u16string> boxes;
};

// The cases pin the order of the checks: the extension before the signature (a name lacking both
// gives 4) and the signature before the product (an unknown product with an unsigned name gives
// 3). The extension need not end the name, and the product must match exactly in letter case and
// blanks. The build number runs from the first occurrence of the prefix to the next underscore, to
// the end of the name when there is none, and is empty when nothing follows.
TEST_F(PackageCheck, ResultCodesAndBuildNumbers)
{
    // For the first row's product the prefix with 009 is tried before the one with 020, even when
    // 020 comes first in the name, and " ->Br_" plus the branch is appended, except when nothing
    // follows the prefix.
    const std::vector<Case> cases = {
        {"this build", u"ORVANTIS KVA3303", kThisBuildFile, 1, u"2342D"},
        {"every product of the 016 branch", u"quenbalt oLN-7", kThisBuildFile, 1, u"2342D"},
        {"extension is tested before the signature", u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.2342D_x.bin",
         4, {}},
        {"extension in capitals", u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.2342D_secure_signed.FHX", 4, {}},
        {"extension followed by more text", u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.77A_secure_signed.fhx.bak",
         1, u"77A"},
        {"unsigned", u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.2342D_appsigned.fhx", 3, {}},
        {"signature in capitals", u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.2342D_SECURE_SIGNED.fhx", 3, {}},
        {"signature is tested before the product", u"Nobody", u"a.fhx", 3, {}},
        {"product in other letter case", u"orvantis kva3303", kThisBuildFile, 5, {}},
        {"product with a trailing blank", u"ORVANTIS KVA3303 ", kThisBuildFile, 5, {}},
        {"empty product", u"", kThisBuildFile, 5, {}},
        {"another product's prefix", u"ORVANTIS KVB6600", kThisBuildFile, 2, {}},
        {"nothing after the prefix", u"ORVANTIS KVA3303", u"secure_signed.fhx io_tarvin_dist_pp1_016.", 1, {}},
        {"underscore right after the prefix", u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016._secure_signed.fhx", 1,
         {}},
        {"no underscore after the prefix", u"ORVANTIS KVC8800", u"secure_signed.fhx io_tarvin_dist_pp1_021.9Z.fhx", 1,
         u"9Z.fhx"},
        {"first of two occurrences", u"ORVANTIS KVA3303",
         u"io_tarvin_dist_pp1_016.111_io_tarvin_dist_pp1_016.222_secure_signed.fhx", 1, u"111"},
        // The first row's product ships from two branches.
        {"row 1, first prefix", u"SALVERO 450e", u"io_tarvin_dist_pp1_009.1234A_secure_signed.fhx", 1,
         u"1234A ->Br_009"},
        {"row 1, fallback prefix", u"SALVERO 450e", u"io_tarvin_dist_pp1_020.5678B_secure_signed.fhx", 1,
         u"5678B ->Br_020"},
        {"row 1, both prefixes: the first wins", u"SALVERO 450e",
         u"io_tarvin_dist_pp1_020.2_io_tarvin_dist_pp1_009.1_secure_signed.fhx", 1, u"1 ->Br_009"},
        {"row 1, neither prefix", u"SALVERO 450e", kThisBuildFile, 2, {}},
        {"row 1, nothing after the prefix: no branch", u"SALVERO 450e",
         u"secure_signed.fhx io_tarvin_dist_pp1_020.", 1, {}},
        {"row 1, underscore after the prefix: the branch alone", u"SALVERO 450e",
         u"io_tarvin_dist_pp1_009._secure_signed.fhx", 1, u" ->Br_009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is passed as kFWBuildStrSize, so the check writes at most that many characters,
        // terminator included.
        char16_t buffer[kFWBuildStrSize];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(Lib_FlashFileValidityCheck(c.product, c.fileName, buffer, kFWBuildStrSize), c.code);
        if (c.code == 1) {
            EXPECT_EQ(std::u16string(buffer), c.buildNumber);
        } else {
            // Only success writes the buffer.
            EXPECT_EQ(std::u16string(buffer, kFWBuildStrSize), std::u16string(kFWBuildStrSize, u'#'));
        }
    }
    // None of these cases has a null name, so none may show a box.
    EXPECT_TRUE(boxes.empty());
}

// A null product and a null package name each give 0 and the same box; the buffer's first
// character is never written.
TEST_F(PackageCheck, MissingNameShowsTheBuildErrorBoxAndGivesZero)
{
    char16_t buffer[kFWBuildStrSize] = {u'x'};
    EXPECT_EQ(Lib_FlashFileValidityCheck(nullptr, kThisBuildFile, buffer, kFWBuildStrSize), 0);
    EXPECT_EQ(Lib_FlashFileValidityCheck(u"ORVANTIS KVA3303", nullptr, buffer, kFWBuildStrSize), 0);
    const std::u16string box = u"FDU App: AUTO_BUILD ERROR: Firmware file name OR Product name missing!";
    EXPECT_EQ(boxes, (std::vector<std::u16string>{box, box}));
    EXPECT_EQ(buffer[0], u'x');
}

// 80 sevens are cut to kFWBuildStrSize - 1 characters plus the terminator, so the branch suffix
// this product normally gets finds no room; the '#' guards on either side prove nothing is written
// outside the buffer.
TEST_F(PackageCheck, LongBuildNumberIsCutToTheCallersBuffer)
{
    const std::u16string longNumber(80, u'7');
    const std::u16string fileName = u"io_tarvin_dist_pp1_009." + longNumber + u"_secure_signed.fhx";

    // A guard around the buffer shows any write past it.
    char16_t guarded[kFWBuildStrSize + 2];
    std::fill(std::begin(guarded), std::end(guarded), u'#');
    EXPECT_EQ(Lib_FlashFileValidityCheck(u"SALVERO 450e", fileName.c_str(), guarded + 1, kFWBuildStrSize), 1);
    EXPECT_EQ(guarded[0], u'#');
    EXPECT_EQ(guarded[kFWBuildStrSize + 1], u'#');
    EXPECT_EQ(std::u16string(guarded + 1), std::u16string(kFWBuildStrSize - 1, u'7'));

    // A buffer too small for anything stays untouched, and the package still passes.
    char16_t none = u'#';
    // Size 0 leaves the character untouched; size 1 takes only the terminator. Either way the
    // result is still 1.
    EXPECT_EQ(Lib_FlashFileValidityCheck(u"SALVERO 450e", fileName.c_str(), &none, 0), 1);
    EXPECT_EQ(none, u'#');
    char16_t one = u'#';
    EXPECT_EQ(Lib_FlashFileValidityCheck(u"SALVERO 450e", fileName.c_str(), &one, 1), 1);
    EXPECT_EQ(one, u'\0');
}

}  // namespace
