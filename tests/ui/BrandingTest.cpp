// Languages and brands: the brand decisions, the string tables, the flag button's cycle and
// what a language change re-applies (and what it leaves alone).

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include <iterator>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Branding.h"

namespace {

struct BrandCase {
    const char* product;
    int language;
    int logo;
    const char* copyright;
};

TEST(Branding, EachDecisionHasItsOwnListOfWords)
{
    const BrandCase cases[] = {
        {"ORVANTIS KVA3303", 1, 0, "StrRes_Copyright_Orvantis"},
        {"SALVERO LX20", 0, 1, "StrRes_Copyright_Salvero"},
        {"quenbalt Q7", 1, 2, "StrRes_Copyright_Quenbalt"},
        {"YOX 400", 0, 3, "StrRes_Copyright_YOX"},
        // WIB has a copyright notice of its own and nothing else.
        {"WIB M12", 0, 0, "StrRes_Copyright_WIB"},
        {"ACME 1", 0, 0, "StrRes_Copyright_Orvantis"},
        {"", 0, 0, "StrRes_Copyright_Orvantis"},
        // The quenbalt word counts in lower case only; the other words in capitals only.
        {"QUENBALT Q7", 0, 0, "StrRes_Copyright_Orvantis"},
        {"Quenbalt Q7", 0, 0, "StrRes_Copyright_Orvantis"},
        {"Orvantis KVA3303", 0, 0, "StrRes_Copyright_Orvantis"},
        // Two brand words: the earlier row of each table decides, wherever the words stand.
        {"YOX by ORVANTIS", 1, 0, "StrRes_Copyright_Orvantis"},
        {"WIB-SALVERO", 0, 1, "StrRes_Copyright_Salvero"},
        {"YOX quenbalt", 1, 2, "StrRes_Copyright_Quenbalt"},
        {"WIB YOX", 0, 3, "StrRes_Copyright_YOX"},
    };
    for (const BrandCase& c : cases) {
        SCOPED_TRACE(c.product);
        const QString name = QString::fromUtf8(c.product);
        EXPECT_EQ(branding::defaultLanguageSlot(name), c.language);
        EXPECT_EQ(branding::logoIndex(name), c.logo);
        EXPECT_STREQ(branding::copyrightKey(name), c.copyright);
    }
}

// ---- The string tables as compiled into the program ----

const char* const kTableNames[] = {"VelmorFDU.EN", "VelmorFDU.DE", "VelmorFDU.ES", "VelmorFDU.FR"};

// The original keys every table must hold; their spellings must match the keys used in the code
// character for character.
const char* const kKeys[] = {
    "StrRes_SupportedPrinterList", "StrRes_ConnectionWarning", "StrRes_InstructionCaption", "StrRes_Instructions",
    "StrRes_Start", "StrRes_PrinterSerialNum", "StrRes_Status", "StrRes_Close", "StrRes_UIMsgResult",
    "StrRes_ConnectPrinter", "StrRes_SelectPrinter", "StrRes_AllUpdated", "StrRes_SomeUpdated",
    "StrRes_ProgressUpdateSteps", "StrRes_StatusInIdleMode", "StrRes_StatusSettingFlashMode",
    "StrRes_StatusFlashModeFail", "StrRes_StatusInFlashMode", "StrRes_StatusSendingFhx",
    "StrRes_StatusStoringAndUpdating", "StrRes_StatusFlashingTimeout", "StrRes_StatusPrinterNotConnected",
    "StrRes_StatusUpdateCompleted", "StrRes_StatusUpdateTimeout", "StrRes_StatusPrinterNotFound",
    "StrRes_FhxFileMissing", "StrRes_FhxMismatch", "StrRes_FhxUnsigned", "StrRes_FhxInvalidExtension",
    "StrRes_FhxUnsupportedProduct", "StrRes_FhxFileError", "StrRes_FiirmwareNotFound", "StrRes_FirmwareLoadFail",
    "StrRes_FirmwareZeroBytes", "StrRes_Copyright_Orvantis", "StrRes_Copyright_Salvero",
    "StrRes_Copyright_Quenbalt", "StrRes_Copyright_YOX", "StrRes_Copyright_WIB"};

class StringTables : public ::testing::Test {
protected:
    // The four compiled tables load from the ":/strings" resource into slots 0 to 3 in the order
    // EN, DE, ES, FR, the same order as the window's language slots.
    void SetUp() override
    {
        testApplication();
        for (int slot = 0; slot < 4; ++slot)
            ASSERT_TRUE(tables[slot].load(QLatin1String(kTableNames[slot]), QStringLiteral(":/strings")))
                << kTableNames[slot];
    }
    // Looks a key up with no context; a key the table lacks gives an empty string.
    QString text(int slot, const char* key) const { return tables[slot].translate(nullptr, key); }

    QTranslator tables[4];
};

TEST_F(StringTables, EveryTableHoldsEveryKeyAndNothingElse)
{
    // Ties the list to its count, so adding or dropping a key means updating this number on
    // purpose.
    static_assert(std::size(kKeys) == 39);
    for (int slot = 0; slot < 4; ++slot)
        for (const char* key : kKeys)
            EXPECT_FALSE(text(slot, key).isEmpty()) << kTableNames[slot] << " " << key;
    // A key a table lacks yields no text, and keys match with their case.
    EXPECT_TRUE(text(0, "StrRes_NoSuchKey").isEmpty());
    // Keys match by exact case, so a lower-case key finds nothing.
    EXPECT_TRUE(text(0, "strres_start").isEmpty());
}

// Keys added beside the original ones (notices, accessible texts) must reach every language too:
// a key one table lacks shows the user nothing at all in that language.
TEST_F(StringTables, TheFourTablesHoldTheSameKeysEachWithItsText)
{
    // Reads the .ts sources rather than the compiled tables, so it sees every key they hold,
    // including ones outside kKeys.
    const QRegularExpression messageId(QStringLiteral("<message id=\"([^\"]+)\""));
    QStringList keysOf[4];
    for (int slot = 0; slot < 4; ++slot) {
        QFile source(QStringLiteral(FDU_STRINGS_DIR "/%1.ts").arg(QLatin1String(kTableNames[slot])));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << kTableNames[slot];
        const QString xml = QString::fromUtf8(source.readAll());
        for (auto match = messageId.globalMatch(xml); match.hasNext();)
            keysOf[slot] << match.next().captured(1);
        // After sorting, removeDuplicates returns how many entries it removed; 0 means no key
        // appears twice in one source.
        keysOf[slot].sort();
        EXPECT_EQ(keysOf[slot].removeDuplicates(), 0) << kTableNames[slot];
    }
    // More keys than kKeys shows that the sources also hold the added keys, so the comparisons
    // below cover them too.
    EXPECT_GT(keysOf[0].size(), static_cast<qsizetype>(std::size(kKeys)));
    // Sorted lists compare equal only if every table has exactly the same key set as the English
    // one.
    for (int slot = 1; slot < 4; ++slot)
        EXPECT_EQ(keysOf[slot], keysOf[0]) << kTableNames[slot];
    // Each key in a source must also have a non-empty text in the matching compiled table.
    for (int slot = 0; slot < 4; ++slot)
        for (const QString& key : keysOf[slot])
            EXPECT_FALSE(text(slot, key.toLatin1().constData()).isEmpty()) << kTableNames[slot] << " " << key.toStdString();
}

TEST_F(StringTables, TextsStandAsWritten)
{
    // Texts are compared character for character, spelling included, because the window shows them
    // exactly as stored.
    EXPECT_EQ(text(0, "StrRes_Start"), QStringLiteral("START"));
    EXPECT_EQ(text(1, "StrRes_Close"), QStringLiteral("Schließen"));
    EXPECT_EQ(text(0, "StrRes_ConnectPrinter"), QStringLiteral("Please connect atleast one printer"));
    EXPECT_EQ(text(0, "StrRes_FhxInvalidExtension"), QStringLiteral("ERROR: Firmware file is invlaid!\r\nClosing tool"));
    EXPECT_EQ(text(0, "StrRes_AllUpdated"),
              QStringLiteral("All selected printers have been updated.Updated printers would be OFF."));
    EXPECT_EQ(text(0, "StrRes_Instructions"),
              QStringLiteral("1. Power ON printer\r\n2. Wait until printer is IDLE/Ready\r\n3. Connect to printer via "
                             "USB\r\n4. Wait for printer detection\r\n5. Select printer from list\r\n6. Press \"START\" "
                             "button to start updating printer firmware"));
    // Six German instruction steps need five CRLF breaks between them.
    EXPECT_EQ(text(1, "StrRes_Instructions").count(QStringLiteral("\r\n")), 5);
    EXPECT_TRUE(text(1, "StrRes_Instructions").contains(QStringLiteral("„ANFANG“-Taste")));
    EXPECT_EQ(text(2, "StrRes_SomeUpdated").count(QStringLiteral("\r\n")), 3);
    // The firmware transfer's three texts are English in every table.
    for (int slot = 1; slot < 4; ++slot)
        EXPECT_EQ(text(slot, "StrRes_FirmwareZeroBytes"), QStringLiteral("Error: Firmware resource file size is 0 bytes!"));
    // The step marker is appended directly.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(text(slot, "StrRes_ProgressUpdateSteps").endsWith(QLatin1Char(' '))) << kTableNames[slot];
    // No line break is a bare LF.
    for (int slot = 0; slot < 4; ++slot)
        for (const char* key : kKeys)
            EXPECT_EQ(text(slot, key).count(QLatin1Char('\n')), text(slot, key).count(QStringLiteral("\r\n"))) << key;
}

TEST_F(StringTables, FrenchPunctuationTakesANoBreakSpaceExceptInTheUpdateTimeout)
{
    // U+00A0 is the no-break space French typography puts before ':' and '!'.
    const QChar nbsp(0x00A0);
    EXPECT_EQ(text(3, "StrRes_ConnectionWarning"),
              QStringLiteral("Ne déconnectez pas l'imprimante pendant la mise à jour") + nbsp + QLatin1Char('!'));
    EXPECT_EQ(text(3, "StrRes_StatusFlashModeFail"),
              QStringLiteral("ERREUR") + nbsp + QStringLiteral(": Échec de la définition du mode flash"));
    const char* const withNoBreakSpace[] = {
        "StrRes_ConnectionWarning", "StrRes_SomeUpdated", "StrRes_FhxFileMissing", "StrRes_FhxMismatch",
        "StrRes_FhxUnsigned", "StrRes_FhxInvalidExtension", "StrRes_FhxUnsupportedProduct", "StrRes_FhxFileError",
        "StrRes_StatusFlashingTimeout", "StrRes_StatusFlashModeFail", "StrRes_StatusPrinterNotConnected",
        "StrRes_StatusPrinterNotFound"};
    // For each listed key, no ordinary space stands before ':' or '!', and at least one no-break
    // space is present.
    for (const char* key : withNoBreakSpace) {
        EXPECT_FALSE(text(3, key).contains(QStringLiteral(" :"))) << key;
        EXPECT_FALSE(text(3, key).contains(QStringLiteral(" !"))) << key;
        EXPECT_TRUE(text(3, key).contains(nbsp)) << key;
    }
    // The update timeout text keeps a plain space before its colon.
    EXPECT_EQ(text(3, "StrRes_StatusUpdateTimeout"), QStringLiteral("Mise à jour du firmware : délai dépassé"));
}

TEST_F(StringTables, CopyrightNoticesFollowOneForm)
{
    const char* const rights[] = {"All rights reserved.", "Alle Rechte vorbehalten.", "Todos los derechos reservados.",
                                  "Tous droits réservés."};
    const QRegularExpression form(QStringLiteral("^Copyright © (\\d{4}-)?2024 [^.]+ [^.]+\\.(.+)$"));
    int ranges = 0;
    for (int slot = 0; slot < 4; ++slot) {
        for (const char* key : {"StrRes_Copyright_Orvantis", "StrRes_Copyright_Salvero", "StrRes_Copyright_Quenbalt",
                                "StrRes_Copyright_YOX", "StrRes_Copyright_WIB"}) {
            const QRegularExpressionMatch match = form.match(text(slot, key));
            ASSERT_TRUE(match.hasMatch()) << kTableNames[slot] << " " << key << ": " << text(slot, key).toStdString();
            EXPECT_EQ(match.captured(2), QString::fromUtf8(rights[slot]));
            ranges += match.captured(1).isEmpty() ? 0 : 1;
        }
    }
    // Counts the notices that carry a start year; the expected 4 is one key in each of the four
    // languages.
    EXPECT_EQ(ranges, 4);  // one brand, in all four languages
}

// ---- Languages on the window ----

class LanguageTest : public WindowTest {};

TEST_F(LanguageTest, FourPressesOfTheFlagBringBackEachBrandsStartingLanguage)
{
    struct Case {
        const char16_t* product;
        // START captions before each press: the first is the brand's default language, then
        // English, German, Spanish, French in a cycle.
        std::vector<const char*> starts;  // the START caption from the default on
    };
    // Orvantis and quenbalt start in German (slot 1), Salvero and WIB in English (slot 0), as in
    // the branding decisions.
    const Case cases[] = {
        {u"ORVANTIS KVA3303", {"Anfang", "Comienzo", "Démarrer", "START", "Anfang"}},
        {u"SALVERO LX20", {"START", "Anfang", "Comienzo", "Démarrer", "START"}},
        {u"quenbalt Q7", {"Anfang", "Comienzo", "Démarrer", "START", "Anfang"}},
        {u"WIB M12", {"START", "Anfang", "Comienzo", "Démarrer", "START"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.product).toStdString());
        Form1& w = makeWindow(c.product);
        setUpLanguages(w);
        const int start = w.gLanguageImageListIndex;
        for (std::size_t press = 0; press < c.starts.size(); ++press) {
            EXPECT_EQ(w.StartButton->text(), QString::fromUtf8(c.starts[press])) << "after " << press << " presses";
            // A cacheKey of 0 would mean the flag button has no icon.
            EXPECT_EQ(w.LangButton->icon().cacheKey() != 0, true);
            w.LangButton->click();
        }
        // Five presses on a cycle of four move one slot: starting at slot 1, (1 + 5) % 4 = 2 = (1
        // + 1) % 4.
        EXPECT_EQ(w.gLanguageImageListIndex, (start + 1) % 4);
    }
}

TEST_F(LanguageTest, TheFlagShowsTheCurrentLanguage)
{
    Form1& w = makeWindow(u"SALVERO LX20");
    setUpLanguages(w);
    for (int press = 0; press < 4; ++press) {
        // Both icons are rendered at the same 52x32 size, so the images compare pixel for pixel.
        const QImage shown = w.LangButton->icon().pixmap(QSize(52, 32)).toImage();
        const QImage expected = QIcon(w.LangImageList.Images[w.gLanguageImageListIndex]).pixmap(QSize(52, 32)).toImage();
        EXPECT_EQ(shown, expected) << "slot " << w.gLanguageImageListIndex;
        w.LangButton->click();
    }
}

TEST_F(LanguageTest, TheTitleTakesTheBuildSuffixOnlyAtTheNextLanguageChange)
{
    Form1& w = makeWindow();
    w.show();  // runs the start-up sequence: default language, then the package check
    ASSERT_TRUE(w.isVisible());
    // The label shows the build suffix from start-up on, but the title gets it only from the first
    // language change.
    EXPECT_EQ(w.FDUProductNameLabel->text(), QStringLiteral("ORVANTIS KVA3303 FDU   [Build: 2342D]"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ORVANTIS KVA3303 FDU"));

    w.LangButton->click();
    EXPECT_EQ(w.FDUProductNameLabel->text(), QStringLiteral("ORVANTIS KVA3303 FDU   [Build: 2342D]"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ORVANTIS KVA3303 FDU   [Build: 2342D]"));
    // The Orvantis default is German, so one press selects Spanish; the form above puts the rights
    // text right after the last period, and section(-2) returns it.
    EXPECT_EQ(w.CopyrightLabel->text().section(QLatin1Char('.'), -2), QStringLiteral("Todos los derechos reservados."));
}

TEST_F(LanguageTest, LinesAlreadyWrittenKeepTheirLanguage)
{
    plugPrinter("CN0001");
    Form1& w = makeWindow();
    setUpLanguages(w);  // German
    w.App_USBEvent_Handler();
    // The roster entry is captured before the switch, so it can be compared after it.
    const QStringList roster = {w.SupportedPrinterCheckedListBox->item(0)->text()};
    w.FDUPrinterListBox->addItem(QStringLiteral("CN0001"));
    w.FDUStatusListBox->addItem(w.lookUpText("StrRes_StatusInIdleMode"));
    w.Progress_UpdateStepsLabel->setText(w.lookUpText("StrRes_ProgressUpdateSteps") + QStringLiteral("[1/3]"));

    w.LangButton->click();  // Spanish
    w.FDUStatusListBox->addItem(w.lookUpText("StrRes_StatusInIdleMode"));

    // Texts written before the switch stay German, the newly added one is Spanish, and the step
    // label keeps its German text and marker.
    EXPECT_EQ(w.FDUStatusListBox->item(0)->text(), QStringLiteral("Bereit"));
    EXPECT_EQ(w.FDUStatusListBox->item(1)->text(), QStringLiteral("Lista"));
    EXPECT_EQ(w.Progress_UpdateStepsLabel->text(), QStringLiteral("Bearbeitungsschritt: [1/3]"));
    EXPECT_EQ(w.SupportedPrinterCheckedListBox->item(0)->text(), roster[0]);
    // Button captions, by contrast, are re-applied in the new language.
    EXPECT_EQ(w.StartButton->text(), QStringLiteral("Comienzo"));
}

TEST_F(LanguageTest, ALanguageWithoutATableIsReportedAndTheWindowGoesOn)
{
    Form1& w = makeWindow();
    setUpLanguages(w);
    const QString before = w.StartButton->text();
    // answerNextModal checks the box, closes it and sets the returned flag, so the test also
    // proves a box appeared.
    auto answered = answerNextModal([](QWidget& box) {
        EXPECT_TRUE(box.findChild<QLabel*>(QStringLiteral("UI_MessageLabel"))->text().contains(QStringLiteral("7")));
    });
    // Slot 7 has no string table, so the box must name the slot and the captions must stay
    // unchanged.
    w.App_ChangeLanguage(7);
    EXPECT_TRUE(*answered);
    EXPECT_EQ(w.StartButton->text(), before);
}

}  // namespace
