/*
 * A frameless, always-on-top modal dialog with a caption strip, an OK button and a tab widget
 * whose tab strip is hidden, so its two pages act as modes. The message page holds one eliding
 * label. The result page holds a label, a tick or cross picture and an updated/total count.
 * UI_IFCSetInfo only stores the record in the g-prefixed fields; the first showEvent runs the
 * load, which picks the page by type and fills the labels. The record must therefore be set before
 * the first show, and a later call changes nothing on the screen. Escape is swallowed, so only OK
 * closes it.
 */
#include "ui/UI_Message.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "ui/Design.h"
#include "ui/Layouts.h"
#include "ui/Widgets.h"

using design::px;

namespace {

// The caption strip and the icon behind its left end share this colour, so the icon's background
// blends into the strip.
const QColor kFirebrick(178, 34, 34);
// The body texts keep this distance (design pixels) from the page's edges.
constexpr int kTextInset = 12;

QWidget* whitePage(const char* name)
{
    auto* widget = named(new QWidget, name);
    design::setColours(widget, Qt::white);
    return widget;
}

}  // namespace

UI_Message::UI_Message(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("UI_Message"));
    setWindowTitle(QStringLiteral("UI_Message"));
    setModal(true);
    setFixedSize(px(QSize(684, 430)));
    setFont(design::font(12));
    design::setColours(this, design::kFrameBlue);

    auto* frame = new DockLayout(this);
    // These margins leave a 5-pixel border of the dialog's frame colour around the caption, the
    // pages and the button.
    frame->setContentsMargins(px(QMargins(5, 5, 5, 5)));

    UI_CaptionLabel = named(new QLabel, "UI_CaptionLabel");
    design::setColours(UI_CaptionLabel, kFirebrick, Qt::white);
    UI_CaptionLabel->setFont(design::font(11, design::Face::Regular, true));
    UI_CaptionLabel->setAlignment(Qt::AlignCenter);
    frame->addDocked(UI_CaptionLabel, DockLayout::Top, 48);

    UI_OkButton = named(new QPushButton(QStringLiteral("OK")), "UI_OkButton");
    UI_OkButton->setStyleSheet(
        design::flatButtonStyle(design::kDarkBlue, design::kDarkBlueHover, design::kDarkBlue, Qt::white, 1));
    UI_OkButton->setFont(design::font(10, design::Face::Regular, true));
    // No accept key: Enter presses OK only while OK has the keyboard focus (it is the one
    // control that takes it), never as the dialog's default.
    UI_OkButton->setAutoDefault(true);
    UI_OkButton->setDefault(false);
    frame->addDocked(UI_OkButton, DockLayout::Bottom, 54);

    MainTabControl = named(new QTabWidget, "MainTabControl");
    MainTabControl->setFont(design::font(11));
    MainTabControl->setDocumentMode(true);
    // Its hidden tab strip must not take the keyboard focus from OK.
    MainTabControl->setFocusPolicy(Qt::NoFocus);
    MainTabControl->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Hidden before the first layout too: the tab widget sizes its pages only when laid out,
    // and the load runs after that.
    MainTabControl->tabBar()->hide();
    frame->addDocked(MainTabControl, DockLayout::Fill);

    MessageTabPage = whitePage("MessageTabPage");
    // The tabs have empty titles because the strip never shows; the load switches pages with
    // setCurrentWidget.
    MainTabControl->addTab(MessageTabPage, QString());
    auto* messageLayout = new DockLayout(MessageTabPage);
    // An ElidingLabel, so a long message ends in an ellipsis instead of being clipped at the
    // bottom.
    auto* message = new ElidingLabel;
    UI_MessageLabel = named<QLabel>(message, "UI_MessageLabel");
    design::setColours(UI_MessageLabel, Qt::white, Qt::black);
    UI_MessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UI_MessageLabel->setWordWrap(true);
    // The gap is kept as text insets rather than contents margins, which a polish may reset. The
    // result label below uses plain contents margins.
    message->setTextInsets(px(QMargins(kTextInset, kTextInset, kTextInset, 0)));
    messageLayout->addDocked(UI_MessageLabel, DockLayout::Top, 207);

    ResultTabPage = whitePage("ResultTabPage");
    MainTabControl->addTab(ResultTabPage, QString());
    auto* resultLayout = new DockLayout(ResultTabPage);
    UI_ResultLabel = named(new QLabel, "UI_ResultLabel");
    design::setColours(UI_ResultLabel, Qt::white, Qt::black);
    UI_ResultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UI_ResultLabel->setWordWrap(true);
    UI_ResultLabel->setContentsMargins(px(QMargins(kTextInset, kTextInset, kTextInset, 0)));
    resultLayout->addDocked(UI_ResultLabel, DockLayout::Top, 177);

    UI_UpdatedPanel = whitePage("UI_UpdatedPanel");
    resultLayout->addDocked(UI_UpdatedPanel, DockLayout::Bottom, 48);
    // Picture and count sit at fixed places inside the panel rather than in a layout: the picture
    // spans 0 to 48 and the label starts at 48.
    UI_UpdatedPicBox = named(new PictureLabel(UI_UpdatedPanel), "UI_UpdatedPicBox");
    UI_UpdatedPicBox->setGeometry(QRect(QPoint(0, 0), px(QSize(48, 48))));
    UI_UpdatedPrintersLabel = named(new QLabel(UI_UpdatedPanel), "UI_UpdatedPrintersLabel");
    UI_UpdatedPrintersLabel->setGeometry(QRect(QPoint(px(48), 0), px(QSize(601, 48))));
    UI_UpdatedPrintersLabel->setFont(design::font(10));
    UI_UpdatedPrintersLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Over the left end of the caption strip.
    pictureBox1 = named(new PictureLabel(this), "pictureBox1");
    design::setColours(pictureBox1, kFirebrick);
    pictureBox1->setGeometry(QRect(px(8), px(11), px(50), px(35)));
    pictureBox1->setPicture(design::picture(QStringLiteral(":/images/info.svg"), QSize(40, 40)));
    // Raising it keeps it above the caption label, a sibling under the same dialog, so the icon
    // stays visible on the strip.
    pictureBox1->raise();

    UI_ImageList.ImageSize = QSize(48, 48);
    // The order matters: index 0 is the check mark and index 1 the cross, as the load picks them.
    UI_ImageList.Keys = {QStringLiteral("CheckMark.png"), QStringLiteral("Cross.png")};
    UI_ImageList.Images =
        design::pictures({QStringLiteral("CheckMark"), QStringLiteral("Cross")}, UI_ImageList.ImageSize);

    // OK is the only control that closes the dialog, because Escape is swallowed in keyPressEvent.
    connect(UI_OkButton, &QPushButton::clicked, this, [this] { UI_OkButton_Click(); });
}

void UI_Message::UI_IFCSetInfo(const UI_MessageInfo& param_Info)
{
    // These fields are read only by the load at first show, so setting them later does not change
    // what is displayed.
    gUI_Message_CaptionStr = param_Info.CaptionStr;
    gUI_Message_MessageStr = param_Info.MessageStr;
    gUI_Message_ResultStr = param_Info.ResultMsg;
    gUI_Message_TotalPrinters = param_Info.TotalPrinters;
    gUI_Message_UpdatedPrinters = param_Info.UpdatedPrinters;
    gUI_Message_MsgType = param_Info.MsgType;
}

void UI_Message::showEvent(QShowEvent* event)
{
    // loaded_ makes the load run once, even when the dialog is hidden and shown again.
    if (!loaded_) {
        loaded_ = true;
        UI_Message_Load();
    }
    QDialog::showEvent(event);
}

void UI_Message::keyPressEvent(QKeyEvent* event)
{
    // Accepting and dropping Escape keeps QDialog from rejecting on it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UI_Message::UI_Message_Load()
{
    UI_Load_Handler();
}

void UI_Message::UI_Load_Handler()
{
    // The tab bar is hidden again on load as well as in the constructor.
    MainTabControl->tabBar()->hide();
    UI_CaptionLabel->setText(gUI_Message_CaptionStr);
    // The load runs inside show(); the pending events are left to the dialog's own loop, so
    // nothing else can run (or answer the dialog) before it is on the screen.
    if (gUI_Message_MsgType == 1) {
        UI_MessageLabel->setText(gUI_Message_MessageStr);
        MainTabControl->setCurrentWidget(MessageTabPage);
    } else if (gUI_Message_MsgType == 3) {
        UI_ResultLabel->setText(gUI_Message_MessageStr);
        // The tick appears only when every printer was updated: 3/3 gives the check mark, 2/3 the
        // cross, and 0/0 counts as equal.
        const int picture = gUI_Message_UpdatedPrinters == gUI_Message_TotalPrinters ? 0 : 1;
        UI_UpdatedPicBox->setPicture(UI_ImageList.Images[picture]);
        // Example: 2 of 3 updated with result "ok" reads "[2/3]  ok".
        UI_UpdatedPrintersLabel->setText(QStringLiteral("[") + QString::number(gUI_Message_UpdatedPrinters) +
                                         QStringLiteral("/") + QString::number(gUI_Message_TotalPrinters) +
                                         QStringLiteral("]  ") + gUI_Message_ResultStr);
        MainTabControl->setCurrentWidget(ResultTabPage);
    }
}

void UI_Message::UI_OkButton_Click()
{
    // accept() makes exec return QDialog::Accepted and ends the modal loop in showUIMessage.
    accept();
}
