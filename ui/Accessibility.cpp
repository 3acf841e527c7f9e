/*
 * Gives screen readers the full text of self-drawn labels, and gives each control of the main
 * window and the message dialog an accessible name and description in a chosen language.
 * installLabelAccessibility registers, once per process, a factory that wraps ElidingLabel widgets
 * in LabelAccessible. applyAccessibleTexts briefly switches the window's language slot so that
 * lookUpText reads that slot's table, describes every control, then restores the slot.
 * applyMessageAccessibleTexts takes its lookup from the caller and reads the dialog's caption,
 * message, result and count fields, so those must already hold their final values.
 */
#include "ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ui/Form1.h"
#include "ui/UI_Message.h"
#include "ui/Widgets.h"

namespace {

// Reports the label as static text and overrides only the Name; every other text role keeps the
// default widget behaviour.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // The cast holds because labelFactory builds this class only for ElidingLabel objects, and
        // Form1Window stores those as QLabel pointers.
        QString shown = static_cast<const QLabel*>(widget())->text();
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // An empty label falls back to the accessible name that describe() gave it, so an empty
        // warning is still announced by its name.
        return shown.isEmpty() ? widget()->accessibleName() : shown;
    }
};

// Qt calls the factory while it builds an accessible interface for an object. Returning nullptr
// for every other class keeps Qt's default interface for those objects.
QAccessibleInterface* labelFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ElidingLabel") && object != nullptr && object->isWidgetType())
        return new LabelAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

// A null widget is skipped, so a control that has not been created is simply left undescribed.
void describe(QWidget* widget, const QString& name, const QString& description)
{
    if (widget == nullptr)
        return;
    // An empty name leaves the control's own text as its name.
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

}  // namespace

void installLabelAccessibility()
{
    // A function-local static is initialised only once, even across threads. Constructing more
    // than one Form1 therefore never registers the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(labelFactory);
        return true;
    }();
    (void)installed;
}

void Form1::applyAccessibleTexts(std::int32_t param_LangIndex)
{
    // lookUpText reads the table of gLanguageImageListIndex. For example, asking for slot 2 while
    // slot 0 is current fetches the texts from slot 2's table and then sets the index back to 0.
    const std::int32_t current = gLanguageImageListIndex;
    gLanguageImageListIndex = param_LangIndex;
    const auto text = [this](const char* key) { return lookUpText(key); };
    const QString heading = text("StrRes_Access_HeadingDescription");

    describe(MfgIconPicBox, text("StrRes_Access_Logo"), text("StrRes_Access_LogoDescription"));
    // An empty name keeps the label's own text as its spoken name, so only the description is set.
    describe(FDUProductNameLabel, {}, text("StrRes_Access_ProductNameDescription"));
    describe(LangButton, text("StrRes_Access_Language"), text("StrRes_Access_LanguageDescription"));
    describe(MinimizeButton, text("StrRes_Access_Minimize"), text("StrRes_Access_MinimizeDescription"));
    describe(CloseButton, text("StrRes_Access_CloseWindow"), text("StrRes_Access_CloseWindowDescription"));
    describe(SupportedPrinterLabel, {}, heading);
    describe(SupportedPrinterCheckedListBox, text("StrRes_SupportedPrinterList"),
             text("StrRes_Access_PrinterListDescription"));
    describe(WarningPicBox, text("StrRes_Access_Warning"), text("StrRes_Access_WarningDescription"));
    describe(ConnectionWarningLabel, {}, text("StrRes_Access_Warning"));
    describe(InstructionCaptionLabel, {}, heading);
    describe(InstructionsLabel, {}, text("StrRes_Access_InstructionsDescription"));
    describe(StartButton, {}, text("StrRes_Access_StartDescription"));
    describe(PrinterSerialNumLabel, {}, heading);
    describe(FDUStatusLabel, {}, heading);
    describe(FDUPrinterListBox, text("StrRes_PrinterSerialNum"), text("StrRes_Access_SerialListDescription"));
    describe(FDUStatusListBox, text("StrRes_Status"), text("StrRes_Access_StatusListDescription"));
    describe(Progress_UpdateStepsLabel, text("StrRes_Access_Step"), text("StrRes_Access_StepDescription"));
    describe(PrinterStatusButton, text("StrRes_Access_Activity"), text("StrRes_Access_ActivityDescription"));
    describe(AppCloseButton, {}, text("StrRes_Access_AppCloseDescription"));
    describe(CopyrightLabel, {}, text("StrRes_Access_CopyrightDescription"));
    // A reader announces the notice by its name and reads what it says as its description.
    describe(HeldPrinterLabel, text("StrRes_Access_HeldNotice"),
             HeldPrinterLabel->text().isEmpty() ? text("StrRes_Access_HeldNoticeDescription")
                                                : HeldPrinterLabel->text());

    gLanguageImageListIndex = current;
}

void applyMessageAccessibleTexts(UI_Message& dialog, const std::function<QString(const char*)>& text)
{
    const QString message = text("StrRes_Access_Message");
    // The window's title is an internal name; readers announce the caption instead.
    describe(&dialog, dialog.gUI_Message_CaptionStr, dialog.gUI_Message_MessageStr);
    describe(dialog.UI_CaptionLabel, {}, text("StrRes_Access_HeadingDescription"));
    describe(dialog.pictureBox1, text("StrRes_Access_Information"), dialog.gUI_Message_CaptionStr);
    describe(dialog.UI_MessageLabel, {}, message);
    describe(dialog.UI_ResultLabel, {}, message);
    // For example, 2 of 3 printers updated with the result "Done" gives "[2/3]  Done", which
    // becomes the picture's spoken name.
    const QString counted = QStringLiteral("[%1/%2]  %3")
                                .arg(dialog.gUI_Message_UpdatedPrinters)
                                .arg(dialog.gUI_Message_TotalPrinters)
                                .arg(dialog.gUI_Message_ResultStr);
    describe(dialog.UI_UpdatedPicBox, counted, message);
    describe(dialog.UI_UpdatedPrintersLabel, {}, message);
    describe(dialog.UI_OkButton, {}, text("StrRes_Access_OkDescription"));
}
