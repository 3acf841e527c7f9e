// The start-up sequence: runs from the window's load event, before the window is first shown.

#include <QLabel>
#include <QPushButton>

#include <exception>

#include "ui/Form1.h"
#include "workflow/EventDispatch.h"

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
        gFhxBuildNumStr = QStringLiteral("   [Build: ") + (buildNumber.isEmpty() ? QStringLiteral("?") : buildNumber) +
                          QStringLiteral("]");
        FDUProductNameLabel->setText(FDUProductNameLabel->text() + gFhxBuildNumStr);
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
}
