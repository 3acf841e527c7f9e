// What screen readers and keyboard users get: a name and a description for every control in
// the current language, the list entries, status rows and dialog texts read out, and the
// keys: Tab to the list, Space to tick, Enter on START and on the dialog's OK.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <set>

#include "UiTestSupport.h"
#include "ui/UI_Message.h"

namespace {

QString accessibleText(QObject* object, QAccessible::Text which)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(which) : QString();
}

// The controls a user meets: buttons, labels, pictures and lists, not the panels around them.
QList<QWidget*> controls(QWidget& root)
{
    QList<QWidget*> found;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // The hidden tab strips' own scroll buttons are never shown.
        if (qobject_cast<QTabBar*>(widget->parentWidget()) != nullptr)
            continue;
        if (qobject_cast<QAbstractButton*>(widget) != nullptr || qobject_cast<QListWidget*>(widget) != nullptr ||
            (qobject_cast<QLabel*>(widget) != nullptr && !widget->objectName().isEmpty()))
            found.append(widget);
    }
    return found;
}

class AccessibilityTest : public WindowTest {};

TEST_F(AccessibilityTest, EveryControlHasANameAndADescriptionInTheCurrentLanguage)
{
    Form1& w = makeWindow();
    w.show();
    const QList<QWidget*> all = controls(w);
    ASSERT_GE(all.size(), 20);
    std::set<QString> languageButtonNames;
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE(::testing::Message() << "slot " << w.gLanguageImageListIndex);
        for (QWidget* control : all) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_FALSE(accessibleText(control, QAccessible::Name).trimmed().isEmpty());
            EXPECT_FALSE(accessibleText(control, QAccessible::Description).trimmed().isEmpty());
        }
        // Names and descriptions follow the language.
        EXPECT_EQ(accessibleText(w.SupportedPrinterCheckedListBox, QAccessible::Name),
                  w.lookUpText("StrRes_SupportedPrinterList"));
        EXPECT_EQ(accessibleText(w.StartButton, QAccessible::Name), w.StartButton->text());
        EXPECT_EQ(accessibleText(w.StartButton, QAccessible::Description),
                  w.lookUpText("StrRes_Access_StartDescription"));
        languageButtonNames.insert(accessibleText(w.LangButton, QAccessible::Name));
        w.LangButton->click();
    }
    EXPECT_EQ(languageButtonNames.size(), 4u);

    // A label that draws its own text gives readers the whole of it, not the cut one.
    w.ConnectionWarningLabel->setText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(accessibleText(w.ConnectionWarningLabel, QAccessible::Name), QString(300, QLatin1Char('x')));
    // The step label reads its step during a run and its name otherwise.
    w.Progress_UpdateStepsLabel->setText(w.lookUpText("StrRes_ProgressUpdateSteps") + QStringLiteral("[2/3]"));
    EXPECT_TRUE(accessibleText(w.Progress_UpdateStepsLabel, QAccessible::Name).endsWith(QStringLiteral("[2/3]")));
}

TEST_F(AccessibilityTest, ReadersReadTheListEntriesAndTheStatusRows)
{
    plugPrinter("CN0001");
    plugPrinter("CN0002");
    Form1& w = makeWindow();
    w.show();
    w.App_USBEvent_Handler();
    w.SupportedPrinterCheckedListBox->item(1)->setCheckState(Qt::Checked);
    w.FDUStatusListBox->addItems({w.lookUpText("StrRes_StatusUpdateCompleted"), w.lookUpText("StrRes_StatusFlashModeFail")});

    const auto childTexts = [](QWidget* list) {
        QStringList texts;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; face != nullptr && i < face->childCount(); ++i)
            texts << face->child(i)->text(QAccessible::Name);
        return texts;
    };
    const QStringList entries = childTexts(w.SupportedPrinterCheckedListBox);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].contains(QStringLiteral("CN0001")));
    QAccessibleInterface* ticked = QAccessible::queryAccessibleInterface(w.SupportedPrinterCheckedListBox)->child(1);
    EXPECT_TRUE(ticked->state().checkable);
    EXPECT_TRUE(ticked->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(w.SupportedPrinterCheckedListBox)->child(0)->state().checked);
    EXPECT_EQ(childTexts(w.FDUStatusListBox),
              QStringList({w.lookUpText("StrRes_StatusUpdateCompleted"), w.lookUpText("StrRes_StatusFlashModeFail")}));
}

TEST_F(AccessibilityTest, TabReachesTheListSpaceTicksAndEnterPressesStart)
{
    plugPrinter("CN0001");
    Form1& w = makeWindow();
    w.show();
    w.App_USBEvent_Handler();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QListWidget* list = w.SupportedPrinterCheckedListBox;
    // Key presses go where the keyboard focus is, as the window system would send them.
    const auto focused = [&w]() -> QWidget* { return w.focusWidget() != nullptr ? w.focusWidget() : &w; };
    for (int tab = 0; tab < 6 && focused() != list; ++tab)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), list);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);

    // Enter on START with nothing ticked: the message comes up, read out with its text, and
    // Enter on its OK closes it.
    for (int tab = 0; tab < 6 && focused() != w.StartButton; ++tab)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), w.StartButton);
    bool readOut = false;
    bool okHadFocus = false;
    QTimer poll;
    poll.setInterval(5);
    QElapsedTimer sinceShown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<UI_Message*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        // The focus arrives with the dialog's activation, a moment after it shows (longer on a
        // loaded machine); a user's Enter comes after that too.
        if (!sinceShown.isValid())
            sinceShown.start();
        if (dialog->focusWidget() == nullptr && sinceShown.elapsed() < 2000)
            return;
        poll.stop();
        readOut = accessibleText(dialog->UI_MessageLabel, QAccessible::Name) == w.lookUpText("StrRes_SelectPrinter") &&
                  accessibleText(dialog, QAccessible::Name) == dialog->gUI_Message_CaptionStr &&
                  !accessibleText(dialog->UI_OkButton, QAccessible::Description).isEmpty();
        okHadFocus = dialog->focusWidget() == dialog->UI_OkButton;
        QTest::keyClick(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    poll.start();
    QTest::keyClick(w.StartButton, Qt::Key_Return);
    EXPECT_TRUE(readOut);
    EXPECT_TRUE(okHadFocus);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
