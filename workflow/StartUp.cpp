// The start-up sequence: runs from the window's load event, before the window is first shown.

#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <exception>

#include "firmware/CarriedImage.h"
#include "ui/Form1.h"
#include "workflow/EventDispatch.h"

namespace {

// Hashes the carried image; when it is not the image the program was built with, says so on
// standard error (with both digests, for whoever reads a log) and in the message dialog.
bool carriedImageIsIntact(Form1& window)
{
    const firmware::CarriedImageCheck check = firmware::checkCarriedImage();
    if (check.intact)
        return true;
    std::fprintf(stderr, "fdu: the carried firmware image is damaged: expected SHA-256 %s, found %s\n",
                 check.expectedSha256.c_str(), check.foundSha256.c_str());
    std::fflush(stderr);
    window.App_ShowUIMessage_Handler(1, window.lookUpText("StrRes_FirmwareImageDamaged"), 0, 0);
    return false;
}

}  // namespace

void Form1::App_Form1Load_Handler()
{
    gFhxBuildNumStr.clear();
    QString buildNumber;
    try {
        hideTabStrips();

        App_LoadProductLogo();
        App_SelectDefaultLanguage();
        showLanguageFlag();
        openStringTables();
        App_ChangeLanguage(gLanguageImageListIndex);
        dispatchPendingEvents();

        // The roster comes first, so every connected printer has been asked who it is even
        // when the package is then rejected.
        App_USBEvent_Handler();

        if (!App_IsCorrectFlashFile(buildNumber)) {
            // The check has shown its reason and the user has closed it.
            close();
            return;
        }
        // The image must prove itself before the window offers to send it to any printer.
        if (!carriedImageIsIntact(*this)) {
            close();
            return;
        }
        gFhxBuildNumStr = QStringLiteral("   [Build: ") + (buildNumber.isEmpty() ? QStringLiteral("?") : buildNumber) +
                          QStringLiteral("]");
        FDUProductNameLabel->setText(FDUProductNameLabel->text() + gFhxBuildNumStr);
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
}
