// The main window's construction, dragging, minimise and close.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include "ui/Accessibility.h"
#include "ui/Design.h"
#include "ui/Form1.h"
#include "ui/Layouts.h"
#include "ui/Widgets.h"

using design::px;

namespace {

const QColor kCaptionGrey(156, 170, 193);
const QColor kSteelBlue(70, 130, 180);
const QColor kLightGray(211, 211, 211);
const QColor kDimGray(105, 105, 105);
const QColor kOrchid(218, 112, 214);
const QColor kMediumTurquoise(72, 209, 204);

constexpr int kCellMargin = 3;
// Texts keep this distance (design pixels) from the edges of their labels; headers whose
// text stands at the top keep a little room above it too.
constexpr int kTextInset = 12;
constexpr int kHeaderTopInset = 4;

// The printer of the activity sign moves on every 120 ms.
constexpr int kPrinterFrameMs = 120;

// Builds a dark-blue header bar with a bold italic 10-point white caption. Only top-aligned
// headers get the top inset: SupportedPrinterLabel gets px(4) = 3, while the vertically centred
// serial and status headers get 0.
QLabel* headerLabel(const char* name, Qt::Alignment alignment)
{
    auto* label = named(new QLabel, name);
    design::setColours(label, design::kDarkBlue, Qt::white);
    label->setFont(design::font(10, design::Face::Regular, true, true));
    label->setAlignment(alignment);
    label->setContentsMargins(px(kTextInset), (alignment & Qt::AlignTop) ? px(kHeaderTopInset) : 0, px(kTextInset), 0);
    return label;
}

// Has no border, a lighter blue on hover, and a pressed colour equal to the normal one.
QPushButton* bigButton(const char* name)
{
    auto* button = named(new QPushButton, name);
    button->setStyleSheet(
        design::flatButtonStyle(design::kDarkBlue, design::kDarkBlueHover, design::kDarkBlue, Qt::white, 0));
    button->setFont(design::font(14, design::Face::Regular, true));
    return button;
}

// NoFocus lets a click on the language, minimise or close button leave the keyboard focus where it
// was.
QPushButton* captionButton(const char* name, const QColor& hover)
{
    auto* button = named(new QPushButton, name);
    button->setStyleSheet(design::flatButtonStyle(kCaptionGrey, hover, kCaptionGrey, Qt::black, 0));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QTabWidget* pageContainer(const char* name)
{
    auto* tabs = named(new QTabWidget, name);
    tabs->setDocumentMode(true);
    // The hidden tab strip would take the keyboard focus that Tab passes along, and keep it
    // where nobody sees it.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    return tabs;
}

// A null background leaves the palette alone; panel9 is created without one.
QWidget* page(const char* name, const QColor* background)
{
    auto* widget = named(new QWidget, name);
    if (background != nullptr)
        design::setColours(widget, *background);
    return widget;
}

// Rows are a fixed px(30) = 20 pixels high, and both lists get the same settings, so a serial and
// its status stay on the same line.
QListWidget* progressList(const char* name)
{
    auto* list = named(new QListWidget, name);
    list->setFont(design::font(11));
    const QPalette standard = QGuiApplication::palette();
    // The standard colours are set explicitly, and setColours also turns on auto-fill, so the list
    // paints its own background instead of showing the page behind it.
    design::setColours(list, standard.color(QPalette::Base), standard.color(QPalette::Text));
    list->setItemDelegate(new FixedRowHeightDelegate(px(30), list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every line counts for the width the list scrolls across, not the first one alone: a
    // status further down (a failure in German, say) may be the widest.
    list->setUniformItemSizes(false);
    // Per-pixel scrolling moves a long status line by pixels instead of jumping a whole item
    // width.
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return list;
}

}  // namespace

// Builds the whole control tree and must run before anything that uses the control pointers, such
// as applyAccessibleTexts or updateRunInProgress. The image lists come first because LangButton's
// icon size is computed from LangImageList.ImageSize.
void Form1::InitializeComponent()
{
    setObjectName(QStringLiteral("Form1"));
    // Registration happens only once, so calling this on every construction is harmless.
    installLabelAccessibility();
    // Without a system frame, the caption row is the title bar: the product name label drags the
    // window, and MinimizeButton and CloseButton replace the frame's buttons.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Orvantis-Velmor Firmware Download Utility"));
    setWindowIcon(QIcon(QStringLiteral(":/images/fdu.svg")));
    // The design size 1361x624 becomes 907x416 device-independent pixels.
    setFixedSize(px(QSize(1361, 624)));
    setFont(design::font(12));
    design::setColours(this, design::kFrameBlue);

    // ---- Pictures ----
    LangImageList.ImageSize = QSize(78, 48);
    // The flags are in slot order 0 EN, 1 DE, 2 ES, 3 FR, the same numbering that
    // branding::defaultLanguageSlot returns.
    LangImageList.Keys = {QStringLiteral("EN.PNG"), QStringLiteral("DE.png"), QStringLiteral("ES.png"),
                          QStringLiteral("FR.png")};
    LangImageList.Images = design::pictures({QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("ES"),
                                             QStringLiteral("FR")},
                                            LangImageList.ImageSize);

    IconImageList.ImageSize = QSize(45, 45);
    // This order gives the indices that branding::logoIndex returns: 0 OV, 1 Salvero, 2 Quenbalt,
    // 3 yox.
    IconImageList.Keys = {QStringLiteral("OV_icon.ico"), QStringLiteral("Salvero.ico"), QStringLiteral("Quenbalt.ico"),
                          QStringLiteral("yox_logo.ico")};
    IconImageList.Images = design::pictures({QStringLiteral("OV_icon"), QStringLiteral("Salvero"),
                                             QStringLiteral("Quenbalt"), QStringLiteral("yox_logo")},
                                            IconImageList.ImageSize);

    // ---- The frame and its table ----
    auto* frame = new DockLayout(this);
    // The 6-pixel margin leaves the frame blue set above showing around the grey table.
    frame->setContentsMargins(px(QMargins(6, 6, 6, 6)));

    MainTableLayoutPanel = named(new QWidget, "MainTableLayoutPanel");
    design::setColours(MainTableLayoutPanel, kCaptionGrey);
    frame->addDocked(MainTableLayoutPanel, DockLayout::Fill);
    auto* mainTable = new TableLayout({{Track::Percent, 100}},
                                      {{Track::Percent, 7.83}, {Track::Percent, 92.17}, {Track::Fixed, 34}},
                                      MainTableLayoutPanel);

    // ---- Row 1: the caption bar ----
    CaptionTableLayoutPanel = named(new QWidget, "CaptionTableLayoutPanel");
    mainTable->addCell(CaptionTableLayoutPanel, 0, 0);
    // Columns from left to right: logo 45, product name filling the rest, flag 67, an empty gap of
    // 8, minimise 53 and close 50.
    auto* caption = new TableLayout({{Track::Fixed, 45},
                                     {Track::Percent, 100},
                                     {Track::Fixed, 67},
                                     {Track::Fixed, 8},
                                     {Track::Fixed, 53},
                                     {Track::Fixed, 50}},
                                    {{Track::Percent, 100}}, CaptionTableLayoutPanel);

    MfgIconPicBox = named(new PictureLabel, "MfgIconPicBox");
    design::setColours(MfgIconPicBox, kCaptionGrey);
    caption->addCell(MfgIconPicBox, 0, 0);

    FDUProductNameLabel = named(new QLabel, "FDUProductNameLabel");
    design::setColours(FDUProductNameLabel, kCaptionGrey, Qt::black);
    FDUProductNameLabel->setFont(design::font(11, design::Face::Semibold, true));
    FDUProductNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FDUProductNameLabel->setText(QStringLiteral("ORVANTIS KVA3303 FIRMWARE DOWNLOAD UTILITY"));
    caption->addCell(FDUProductNameLabel, 0, 1);

    LangButton = captionButton("LangButton", QColor(206, 200, 203));
    // The 78x48 flag zoomed into 67x45 gives 67x41, which px turns into 45x27.
    LangButton->setIconSize(px(design::zoomed(LangImageList.ImageSize, QSize(67, 45))));
    caption->addCell(LangButton, 0, 2);

    MinimizeButton = captionButton("MinimizeButton", QColor(186, 200, 203));
    MinimizeButton->setIcon(QIcon(design::picture(QStringLiteral(":/images/minimize.svg"), QSize(50, 50))));
    // 50x50 in 47x45 gives 45x45, and px turns that into 30x30.
    MinimizeButton->setIconSize(px(design::zoomed(QSize(50, 50), QSize(47, 45))));
    caption->addAnchored(MinimizeButton, 0, 4, QSize(47, 45));

    CloseButton = captionButton("CloseButton", QColor(186, 200, 203));
    CloseButton->setIcon(QIcon(design::picture(QStringLiteral(":/images/close.svg"), QSize(50, 50))));
    CloseButton->setIconSize(px(design::zoomed(QSize(50, 50), QSize(47, 45))));
    caption->addAnchored(CloseButton, 0, 5, QSize(47, 45));

    // ---- Row 2: printer selection on the left, start or progress on the right ----
    MenuTabLayoutPanel = named(new QWidget, "MenuTabLayoutPanel");
    mainTable->addCell(MenuTabLayoutPanel, 1, 0);
    // Printer selection takes 37.95 percent of the width, and the start or progress pages take the
    // rest.
    auto* menu = new TableLayout({{Track::Percent, 37.95}, {Track::Percent, 62.05}}, {{Track::Percent, 100}},
                                 MenuTabLayoutPanel);

    PrinterSelectTabControl = pageContainer("PrinterSelectTabControl");
    menu->addCell(PrinterSelectTabControl, 0, 0);
    SelectionTabPage = page("SelectionTabPage", &kSteelBlue);
    // Tab titles stay empty because hideTabStrips hides the strips and the program switches pages
    // itself.
    PrinterSelectTabControl->addTab(SelectionTabPage, QString());
    auto* selection = new DockLayout(SelectionTabPage);
    selection->setContentsMargins(px(QMargins(3, 3, 3, 3)));

    panel2 = page("panel2", &kLightGray);
    selection->addDocked(panel2, DockLayout::Fill);
    auto* panel2Layout = new DockLayout(panel2);

    SupportedPrinterLabel = headerLabel("SupportedPrinterLabel", Qt::AlignLeft | Qt::AlignTop);
    panel2Layout->addDocked(SupportedPrinterLabel, DockLayout::Top, 39);

    SupportedPrinterCheckedListBox = named(new QListWidget, "SupportedPrinterCheckedListBox");
    design::setColours(SupportedPrinterCheckedListBox, kLightGray, Qt::black);
    SupportedPrinterCheckedListBox->setFont(design::font(11));
    SupportedPrinterCheckedListBox->setFrameShape(QFrame::NoFrame);
    SupportedPrinterCheckedListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SupportedPrinterCheckedListBox->setItemDelegate(new CheckOnClickDelegate(SupportedPrinterCheckedListBox));
    panel2Layout->addDocked(SupportedPrinterCheckedListBox, DockLayout::Top, 320);

    // Only there while a present printer cannot be listed: says who holds it and what to do.
    HeldPrinterLabel = named(new QLabel, "HeldPrinterLabel");
    HeldPrinterLabel->setStyleSheet(QStringLiteral(
        "#HeldPrinterLabel { background-color: rgb(255, 250, 240); color: black; border-top: 1px solid rgb(100, 100, 100); }"));
    HeldPrinterLabel->setFont(design::font(8));
    HeldPrinterLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HeldPrinterLabel->setWordWrap(true);
    // The holder's name comes from the system (a process name): shown as it is, never as markup.
    HeldPrinterLabel->setTextFormat(Qt::PlainText);
    HeldPrinterLabel->setContentsMargins(px(QMargins(6, 2, 6, 2)));
    // Hidden from the start; App_ShowHeldPrinterNotice shows it only while unusablePrinters has
    // entries.
    HeldPrinterLabel->setVisible(false);

    // ElidingLabel is the class the accessibility factory matches, so readers hear the whole
    // warning even when it is cut short on screen.
    auto* warning = new ElidingLabel;
    // The explicit QLabel argument gives named() the member's own pointer type.
    ConnectionWarningLabel = named<QLabel>(warning, "ConnectionWarningLabel");
    ConnectionWarningLabel->setStyleSheet(
        QStringLiteral("#ConnectionWarningLabel { background-color: rgb(255, 250, 250); color: red;"
                       " border: 1px solid rgb(100, 100, 100); }"));
    ConnectionWarningLabel->setFont(design::font(10, design::Face::Semibold, true));
    ConnectionWarningLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ConnectionWarningLabel->setWordWrap(true);
    panel2Layout->addDocked(ConnectionWarningLabel, DockLayout::Bottom, 94);

    auto* warningPicture = new PictureLabel;
    WarningPicBox = named<QLabel>(warningPicture, "WarningPicBox");
    design::setColours(WarningPicBox, kDimGray);
    // The picture is set through the PictureLabel pointer because WarningPicBox is stored only as
    // a QLabel.
    warningPicture->setPicture(design::picture(QStringLiteral(":/images/warning.svg"), QSize(35, 35)));
    panel2Layout->addDocked(WarningPicBox, DockLayout::Bottom, 35);
    // Over the lower part of the list, which six entries never reach; the list keeps its size.
    panel2Layout->addDocked(HeldPrinterLabel, DockLayout::Bottom, 200);

    MainTabControl = pageContainer("MainTabControl");
    menu->addCell(MainTabControl, 0, 1);

    const QColor white(Qt::white);
    StartTabPage = page("StartTabPage", &white);
    MainTabControl->addTab(StartTabPage, QString());
    auto* start = new DockLayout(StartTabPage);
    panel9 = named(new QWidget, "panel9");
    start->addDocked(panel9, DockLayout::Fill);
    auto* panel9Layout = new DockLayout(panel9);

    InstructionCaptionLabel = headerLabel("InstructionCaptionLabel", Qt::AlignLeft | Qt::AlignTop);
    panel9Layout->addDocked(InstructionCaptionLabel, DockLayout::Top, 39);

    InstructionsLabel = named(new QLabel, "InstructionsLabel");
    design::setColours(InstructionsLabel, Qt::white, Qt::black);
    InstructionsLabel->setFont(design::font(11));
    InstructionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    InstructionsLabel->setWordWrap(true);
    InstructionsLabel->setContentsMargins(px(QMargins(kTextInset, 0, kTextInset, 0)));
    // Word wrap inside a fixed 391-high band keeps long instructions in different languages inside
    // the page above START.
    panel9Layout->addDocked(InstructionsLabel, DockLayout::Top, 391);

    StartButton = bigButton("StartButton");
    // Enter presses START when it has the keyboard focus, as Space does.
    StartButton->setAutoDefault(true);
    panel9Layout->addDocked(StartButton, DockLayout::Bottom, 67);

    // The page and its lists in the toolkit's own colours, not the caption grey around them.
    const QPalette standard = QGuiApplication::palette();
    const QColor pageBackground = standard.color(QPalette::Window);
    // The progress page uses the palette's Window colour so that it matches the standard-coloured
    // lists it holds.
    ProgressTabPage = page("ProgressTabPage", &pageBackground);
    MainTabControl->addTab(ProgressTabPage, QString());
    auto* progress = new DockLayout(ProgressTabPage);

    Progress_TabLayoutPanel = named(new QWidget, "Progress_TabLayoutPanel");
    progress->addDocked(Progress_TabLayoutPanel, DockLayout::Top, 397);
    // Two equal columns, serial on the left and status on the right, with the header row taking
    // 11.14 percent of the height.
    auto* progressTable = new TableLayout({{Track::Percent, 50}, {Track::Percent, 50}},
                                          {{Track::Percent, 11.14}, {Track::Percent, 88.86}}, Progress_TabLayoutPanel);
    PrinterSerialNumLabel = headerLabel("PrinterSerialNumLabel", Qt::AlignLeft | Qt::AlignVCenter);
    FDUStatusLabel = headerLabel("FDUStatusLabel", Qt::AlignLeft | Qt::AlignVCenter);
    FDUPrinterListBox = progressList("FDUPrinterListBox");
    FDUStatusListBox = progressList("FDUStatusListBox");
    // Controls in these two tables keep the toolkit's usual 3-pixel margin to their cell.
    progressTable->addCell(PrinterSerialNumLabel, 0, 0, kCellMargin);
    progressTable->addCell(FDUStatusLabel, 0, 1, kCellMargin);
    progressTable->addCell(FDUPrinterListBox, 1, 0, kCellMargin);
    progressTable->addCell(FDUStatusListBox, 1, 1, kCellMargin);
    new LevelListBottoms(FDUPrinterListBox, FDUStatusListBox);

    AppCloseButton = bigButton("AppCloseButton");
    // Disabled until the run ends; updateRunInProgress treats a disabled close button as part of
    // "a run is going on".
    AppCloseButton->setEnabled(false);
    progress->addDocked(AppCloseButton, DockLayout::Bottom, 67);

    Progress_UpdateTabLayoutPanel = named(new QWidget, "Progress_UpdateTabLayoutPanel");
    progress->addDocked(Progress_UpdateTabLayoutPanel, DockLayout::Bottom, 55);
    // The left cell stays empty, the step text sits in the wide middle cell and the activity
    // button sits on the right.
    auto* updateRow = new TableLayout({{Track::Percent, 18.58}, {Track::Percent, 69.96}, {Track::Percent, 11.34}},
                                      {{Track::Percent, 100}}, Progress_UpdateTabLayoutPanel);

    auto* steps = new ElidingLabel;
    Progress_UpdateStepsLabel = named<QLabel>(steps, "Progress_UpdateStepsLabel");
    Progress_UpdateStepsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    updateRow->addCell(Progress_UpdateStepsLabel, 0, 1, kCellMargin);

    PrinterStatusButton = named(new QPushButton, "PrinterStatusButton");
    PrinterStatusButton->setStyleSheet(design::flatButtonStyle(kOrchid, Qt::white, kMediumTurquoise, Qt::black, 1));
    PrinterStatusButton->setIconSize(px(QSize(60, 50)));
    PrinterStatusButton->setEnabled(false);
    QList<QPixmap> frames;
    // Six frames, printer_0 to printer_5, which ButtonAnimation shows in turn every
    // kPrinterFrameMs.
    for (int frame = 0; frame < 6; ++frame)
        frames.append(design::picture(QStringLiteral(":/images/printer_%1.svg").arg(frame), QSize(60, 50)));
    new ButtonAnimation(PrinterStatusButton, frames, kPrinterFrameMs);
    updateRow->addCell(PrinterStatusButton, 0, 2, kCellMargin);
    // Where the page is shorter than designed, the step row overlaps the table and stays in
    // front of it.
    Progress_UpdateTabLayoutPanel->raise();

    // ---- Row 3: the copyright notice ----
    CopyrightLabel = named(new QLabel, "CopyrightLabel");
    CopyrightLabel->setFont(design::font(10));
    CopyrightLabel->setAlignment(Qt::AlignCenter);
    // This cell gets a margin of 1 instead of kCellMargin.
    mainTable->addCell(CopyrightLabel, 2, 0, 1);

    // The start page is shown first; the update run switches to the progress page.
    MainTabControl->setCurrentWidget(StartTabPage);
    // Must run after both containers exist, because it hides their tab bars.
    hideTabStrips();

    // ---- Workers of the update run ----
    SetFlashBGWorker = named(new BackgroundWorker(this), "SetFlashBGWorker");
    // The workers are children of the window, so they are destroyed with it, and each one's
    // destructor waits for its thread to end.
    SendFhxBGWorker = named(new BackgroundWorker(this), "SendFhxBGWorker");
    FlashBGWorker = named(new BackgroundWorker(this), "FlashBGWorker");
}

// Skips a container that has not been created yet. Document mode is applied again, so calling this
// more than once does no harm.
void Form1::hideTabStrips()
{
    for (QTabWidget* tabs : {MainTabControl, PrinterSelectTabControl}) {
        if (tabs == nullptr)
            continue;
        tabs->tabBar()->hide();
        tabs->setDocumentMode(true);
    }
}

// Records the window position and the press point on the label. When Wayland accepts
// startSystemMove, gFormMoveActivated stays false, so the move handler does nothing and the
// compositor moves the window.
void Form1::App_FormMouseDown_Handler(QPoint pointerOnLabel)
{
    // A Wayland compositor places windows itself and ignores a program's own moves: it is
    // asked to run the drag instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle() != nullptr &&
        windowHandle()->startSystemMove())
        return;
    gFormMoveActivated = true;
    gFormLocation = pos();
    gMouseStartLocation = pointerOnLabel;
}

// Works together with pointerOnProductNameLabel. Example: a press at (10,5) with the window at
// (100,100), followed by a pointer move of (+7,+3), gives a label point of (17,8), a delta of
// (7,3) and a new position of (107,103). Another event with no further motion gives (10,5) again
// and a delta of 0.
void Form1::App_FormMouseMove_Handler(QPoint pointerOnLabel)
{
    const QPoint delta = pointerOnLabel - gMouseStartLocation;
    // The delta is computed even when no drag is running, but it is used only after this check.
    if (!gFormMoveActivated)
        return;
    gFormLocation += delta;
    move(gFormLocation);
    // Repaint at once; further pointer moves wait for their turn, so handlers do not nest.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form1::App_FormMouseUp_Handler()
{
    // Ends the drag; pointerOnProductNameLabel then goes back to the event's own coordinates.
    gFormMoveActivated = false;
}

QPoint Form1::pointerOnProductNameLabel(const QMouseEvent& e) const
{
    if (!gFormMoveActivated)
        return e.position().toPoint();
    // The global pointer position, minus the window position the drag stored, minus the label's
    // offset inside the window, gives the pointer's place on the label.
    return e.globalPosition().toPoint() - gFormLocation - FDUProductNameLabel->mapTo(this, QPoint(0, 0));
}

void Form1::APP_AppCloseButton_Handler(const QString& param_Action)
{
    // Any other action string is ignored.
    if (param_Action == QLatin1String("Close"))
        close();
}

bool Form1::updateRunInProgress() const
{
    // Both conditions are required: enumeration is blocked and AppCloseButton exists but is still
    // disabled. Before InitializeComponent has run, the null button makes this false.
    return g_BlockUsbEnumeration != 0 && AppCloseButton != nullptr && !AppCloseButton->isEnabled();
}
