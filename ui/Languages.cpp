// Languages and brands: the four string tables, the flag button and the brand's logo,
// copyright notice and default language.

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "firmware/BuildConstants.h"
#include "ui/Branding.h"
#include "ui/Design.h"
#include "ui/Form1.h"
#include "ui/Widgets.h"

namespace {

// The position of a name is its slot, the same index as the language's flag in LangImageList and
// gLanguageImageListIndex.
const char* const kTableNames[] = {"VelmorFDU.EN", "VelmorFDU.DE", "VelmorFDU.ES", "VelmorFDU.FR"};
// The compiled tables are carried in the executable under this folder.
const char kTableFolder[] = ":/strings";

// Returns an empty string when the slot is out of range or has no table loaded, so a caller never
// indexes past the vector or through a null table.
QString textOf(const std::vector<std::unique_ptr<QTranslator>>& tables, std::int32_t slot, const char* key)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= tables.size() || !tables[static_cast<std::size_t>(slot)])
        return QString();
    return tables[static_cast<std::size_t>(slot)]->translate(nullptr, key);
}

}  // namespace

QString Form1::lookUpText(const char* key) const
{
    return textOf(gLangResourceManager, gLanguageImageListIndex, key);
}

// Tables loaded before a failure stay in their slots when the exception leaves. Clearing first
// means a second call replaces every table.
void Form1::openStringTables()
{
    gLangResourceManager.clear();
    // One slot per flag: with more flags than table names the extra slots stay null, and with
    // fewer flags the surplus names are never loaded.
    gLangResourceManager.resize(static_cast<std::size_t>(LangImageList.Count()));
    const std::size_t tables = std::min<std::size_t>(gLangResourceManager.size(), std::size(kTableNames));
    for (std::size_t slot = 0; slot < tables; ++slot) {
        auto table = std::make_unique<QTranslator>();
        if (!table->load(QLatin1String(kTableNames[slot]), QLatin1String(kTableFolder)))
            throw std::runtime_error(std::string("Could not open the string table ") + kTableNames[slot]);
        gLangResourceManager[slot] = std::move(table);
    }
}

void Form1::showLanguageFlag()
{
    // An index outside the flag list leaves the button's icon as it was.
    if (gLanguageImageListIndex >= 0 && gLanguageImageListIndex < LangImageList.Count())
        LangButton->setIcon(design::iconPaleWhenDisabled(LangImageList.Images[gLanguageImageListIndex]));
}

void Form1::App_SelectDefaultLanguage()
{
    gLanguageImageListIndex = branding::defaultLanguageSlot(branding::productName());
    showLanguageFlag();
}

void Form1::App_LoadProductLogo()
{
    const int index = branding::logoIndex(branding::productName());
    // Only a PictureLabel gets the logo; the index is only checked against the upper end of
    // IconImageList.
    if (auto* picture = dynamic_cast<PictureLabel*>(MfgIconPicBox); picture && index < IconImageList.Count())
        picture->setPicture(IconImageList.Images[index]);
}

void Form1::App_ChangeLanguage(std::int32_t param_LangIndex)
{
    try {
        // An out-of-range or empty slot is reported through the catch below instead of filling
        // every label with empty text.
        if (param_LangIndex < 0 || static_cast<std::size_t>(param_LangIndex) >= gLangResourceManager.size() ||
            !gLangResourceManager[static_cast<std::size_t>(param_LangIndex)])
            throw std::runtime_error("No string table for language " + std::to_string(param_LangIndex));
        const auto text = [&](const char* key) { return textOf(gLangResourceManager, param_LangIndex, key); };

        const QString product = branding::productName();
        // The title is the product name, " FDU", the sample notice when there is one, then
        // gFhxBuildNumStr, and the window title copies the finished label.
        QString title = product + QStringLiteral(" FDU");
        // A build that carries the generated sample says so ahead of the build number, which
        // would otherwise pass the sample off as the product's firmware.
        if (build::carriesSampleImage())
            title += QStringLiteral("   ") + text("StrRes_SampleImageNotice");
        FDUProductNameLabel->setText(title + gFhxBuildNumStr);
        setWindowTitle(FDUProductNameLabel->text());
        CopyrightLabel->setText(text(branding::copyrightKey(product)));
        SupportedPrinterLabel->setText(text("StrRes_SupportedPrinterList"));
        InstructionsLabel->setText(text("StrRes_Instructions"));
        ConnectionWarningLabel->setText(text("StrRes_ConnectionWarning"));
        InstructionCaptionLabel->setText(text("StrRes_InstructionCaption"));
        StartButton->setText(text("StrRes_Start"));
        PrinterSerialNumLabel->setText(text("StrRes_PrinterSerialNum"));
        FDUStatusLabel->setText(text("StrRes_Status"));
        AppCloseButton->setText(text("StrRes_Close"));
        // This notice looks up its texts through gLanguageImageListIndex, not param_LangIndex, so
        // it follows the new language only when the two agree, as they do when
        // App_LangButton_Handler calls.
        App_ShowHeldPrinterNotice();
        applyAccessibleTexts(param_LangIndex);
        // Lets the new texts paint before control goes back to the caller.
        QCoreApplication::processEvents();
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
}

void Form1::App_LangButton_Handler()
{
    try {
        // Steps through the flags and wraps: with four flags, slot 3 goes to 0. The flag is
        // repainted before the texts change.
        gLanguageImageListIndex += 1;
        if (gLanguageImageListIndex >= LangImageList.Count())
            gLanguageImageListIndex = 0;
        showLanguageFlag();
        QCoreApplication::processEvents();
        App_ChangeLanguage(gLanguageImageListIndex);
    } catch (const std::exception& error) {
        App_ShowUIMessage_Handler(1, QString::fromUtf8(error.what()), 0, 0);
    }
}

void Form1::App_ShowHeldPrinterNotice()
{
    // One line per kind of trouble, however many printers share it.
    QStringList lines;
    QString firstKey;  // for tests, which check texts by key
    for (const platform::UnusablePrinter& printer : unusablePrinters) {
        // Any reason other than HeldByProgram gets the permission text. A held printer gets the
        // IPP-over-USB text, or the text naming the holder, or the unknown-holder text when no
        // holder is known.
        const char* key = "StrRes_PrinterNoPermission";
        if (printer.reason == platform::UnusablePrinter::Reason::HeldByProgram) {
            if (printer.ippOverUsb)
                key = "StrRes_PrinterHeldIppOverUsb";
            else
                key = printer.holder.empty() ? "StrRes_PrinterHeldUnknown" : "StrRes_PrinterHeld";
        }
        QString line = lookUpText(key);
        // Only the text naming the holder takes an argument, and the holder fills it.
        if (std::string_view(key) == "StrRes_PrinterHeld")
            line = line.arg(QString::fromStdString(printer.holder));
        // Empty lookups are dropped, and printers with the same trouble and holder share one line.
        if (!line.isEmpty() && !lines.contains(line))
            lines << line;
        // firstKey is the first printer's key even when its text was empty or already listed.
        if (firstKey.isEmpty())
            firstKey = QString::fromLatin1(key);
    }
    HeldPrinterLabel->setProperty("textKey", firstKey);
    HeldPrinterLabel->setText(lines.join(QLatin1Char('\n')));
    // With no lines the label is hidden and gets a fixed description; otherwise its description
    // repeats the visible text.
    HeldPrinterLabel->setAccessibleDescription(lines.isEmpty() ? lookUpText("StrRes_Access_HeldNoticeDescription")
                                                               : HeldPrinterLabel->text());
    HeldPrinterLabel->setVisible(!lines.isEmpty());
}
