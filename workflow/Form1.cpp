// The main window's constructor and event wiring, its message filter (where device-change
// notices arrive) and the thin event handlers; and the entry point the executables share.

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <string>

#include "firmware/CarriedImage.h"
#include "platform/ErrorBox.h"
#include "ui/Form1.h"
#include "ui/Messages.h"
#include "workflow/EventDispatch.h"
#include "workflow/ProgramEnd.h"

Form1::Form1()
{
    InitializeComponent();

    FDUProductNameLabel->installEventFilter(this);
    connect(LangButton, &QPushButton::clicked, this, [this] { LangButton_Click(); });
    connect(MinimizeButton, &QPushButton::clicked, this, [this] { MinimizeButton_Click(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButton_Click(); });
    connect(StartButton, &QPushButton::clicked, this, [this] { StartButton_Click(); });
    connect(AppCloseButton, &QPushButton::clicked, this, [this] { AppCloseButton_Click(); });
    connect(PrinterStatusButton, &QPushButton::clicked, this, [this] { PrinterStatusButton_Click(); });

    // Each job runs on a thread of its own, which takes no signal: an ordinary one goes to the UI
    // thread instead of cutting a write to a printer.
    SetFlashBGWorker->DoWork = [this](int argument) {
        blockSignalsOfWorkerThread();
        SetFlashBGWorker_DoWork(argument);
    };
    SendFhxBGWorker->DoWork = [this](int argument) {
        blockSignalsOfWorkerThread();
        SendFhxBGWorker_DoWork(argument);
    };
    FlashBGWorker->DoWork = [this](int argument) {
        blockSignalsOfWorkerThread();
        FlashBGWorker_DoWork(argument);
    };
    connect(FlashBGWorker, &BackgroundWorker::RunWorkerCompleted, this, [this] { FlashBGWorker_RunWorkerCompleted(); });
}

// A job uses the window's members, which go before its children (the workers) are deleted:
// any job still running ends first. Events are dispatched meanwhile, as a job may be waiting for
// the UI thread to show a message.
Form1::~Form1()
{
    for (BackgroundWorker* worker : {SetFlashBGWorker, SendFhxBGWorker, FlashBGWorker})
        if (worker != nullptr)
            waitForJob(*worker);
}

int Form1::deviceChangeEventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

void Form1::setVisible(bool visible)
{
    if (visible && !loaded_) {
        loaded_ = true;
        Form1_Load();
        if (closed_)
            return;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect placed(QPoint(0, 0), size());
            placed.moveCenter(screen->availableGeometry().center());
            move(placed.topLeft());
        }
    }
    QWidget::setVisible(visible);
}

bool Form1::event(QEvent* e)
{
    if (e->type() == deviceChangeEventType() && gUSBPnPDetected == 0) {
        gUSBPnPDetected = 1;
        App_USBEvent_Handler();
    }
    if (e->type() == QEvent::Close && updateRunInProgress()) {
        e->ignore();
        return true;
    }
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Close && e->isAccepted())
        closed_ = true;
    return handled;
}

bool Form1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FDUProductNameLabel) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            FDUProductNameLabel_MouseDown(static_cast<QMouseEvent*>(e));
            break;
        case QEvent::MouseMove:
            FDUProductNameLabel_MouseMove(static_cast<QMouseEvent*>(e));
            break;
        case QEvent::MouseButtonRelease:
            FDUProductNameLabel_MouseUp(static_cast<QMouseEvent*>(e));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---- Thin handlers ----

void Form1::Form1_Load()
{
    App_Form1Load_Handler();
}

void Form1::FDUProductNameLabel_MouseDown(QMouseEvent* e)
{
    App_FormMouseDown_Handler(pointerOnProductNameLabel(*e));
}

void Form1::FDUProductNameLabel_MouseMove(QMouseEvent* e)
{
    App_FormMouseMove_Handler(pointerOnProductNameLabel(*e));
}

void Form1::FDUProductNameLabel_MouseUp(QMouseEvent*)
{
    App_FormMouseUp_Handler();
}

void Form1::LangButton_Click()
{
    App_LangButton_Handler();
}

void Form1::MinimizeButton_Click()
{
    showMinimized();
}

void Form1::CloseButton_Click()
{
    close();
}

void Form1::StartButton_Click()
{
    App_StartButton_Handler();
}

void Form1::AppCloseButton_Click()
{
    APP_AppCloseButton_Handler(QStringLiteral("Close"));
}

void Form1::PrinterStatusButton_Click() {}

void Form1::SetFlashBGWorker_DoWork(int)
{
    App_BGWorker_SetPrinterInFlashMode();
}

void Form1::SendFhxBGWorker_DoWork(int argument)
{
    App_BGWorker_SendFlashFile(argument);
}

void Form1::FlashBGWorker_DoWork(int)
{
    App_BGWorker_WaitForFlashUpdateDone();
}

void Form1::FlashBGWorker_RunWorkerCompleted() {}

// ---- Entry point ----

int runMainWindow(int& argc, char** argv, const std::function<void(Form1&)>& prepare)
{
    // Before any thread exists, so that every thread inherits the block and the end signals
    // wait for the UI thread's signalfd instead of killing the program mid-image.
    blockEndSignals();
    // Qt draws with the platform's own style and text rendering and scales by the screen's
    // DPI by itself; nothing to switch on here.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelmorFDU"));
    // Lets the desktop tie the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmor.fdu"));
    installQtErrorBox();
    EndSignals endSignals;
    std::string why;
    if (!endSignals.start(&why))
        std::fprintf(stderr, "fdu: SIGTERM, SIGINT and SIGHUP cannot be taken (%s); close the window instead\n",
                     why.c_str());
    int exitCode = 0;
    {
        Form1 window;
        if (prepare)
            prepare(window);
        window.show();
        // A load that rejected the package has closed the window before it was ever shown, and
        // a signal during the load has asked for the end before the event loop runs.
        exitCode = requestedExitCode();
        if (window.isVisible() && exitCode == 0)
            exitCode = app.exec();
    }
    platform::setErrorBoxHook({});
    // A damaged image is a broken installation, not a choice of the user: say so to the caller.
    if (firmware::carriedImageFoundDamaged())
        return 1;
    return exitCode;
}

#include "ui/moc_Form1.cpp"
