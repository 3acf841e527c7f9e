#pragma once
// The main window. One class carries the controls and, as its operations, the logic of every
// subsystem that works through the window; each operation is defined in its subsystem's folder:
//   ui/        construction of the control tree, dragging, minimise and close, messages,
//              languages and brands
//   firmware/  the package check and the image transfer
//   workflow/  start-up, the roster, the update run, the event wiring and the constructor

#include <QListWidget>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Device.h"
#include "ui/BackgroundWorker.h"
#include "ui/LauncherProgress.h"

class QLabel;
class QMouseEvent;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

// Pictures of one size addressed by index (and by key).
struct ImageList {
    QSize ImageSize;
    QList<QPixmap> Images;
    QStringList Keys;
    int Count() const { return static_cast<int>(Images.size()); }
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // ---- Controls (object names are the member names) ----
    QWidget* MainTableLayoutPanel = nullptr;
    QWidget* CaptionTableLayoutPanel = nullptr;
    QLabel* MfgIconPicBox = nullptr;
    QLabel* FDUProductNameLabel = nullptr;
    QPushButton* LangButton = nullptr;
    QPushButton* MinimizeButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QWidget* MenuTabLayoutPanel = nullptr;
    QTabWidget* PrinterSelectTabControl = nullptr;
    QWidget* SelectionTabPage = nullptr;
    QWidget* panel2 = nullptr;
    QLabel* SupportedPrinterLabel = nullptr;
    QListWidget* SupportedPrinterCheckedListBox = nullptr;
    QLabel* HeldPrinterLabel = nullptr;  // shown only while a printer is present but unusable
    QLabel* ConnectionWarningLabel = nullptr;
    QLabel* WarningPicBox = nullptr;
    QTabWidget* MainTabControl = nullptr;
    QWidget* StartTabPage = nullptr;
    QWidget* panel9 = nullptr;
    QLabel* InstructionCaptionLabel = nullptr;
    QLabel* InstructionsLabel = nullptr;
    QPushButton* StartButton = nullptr;
    QWidget* ProgressTabPage = nullptr;
    QWidget* Progress_TabLayoutPanel = nullptr;
    QLabel* PrinterSerialNumLabel = nullptr;
    QLabel* FDUStatusLabel = nullptr;
    QListWidget* FDUPrinterListBox = nullptr;
    QListWidget* FDUStatusListBox = nullptr;
    QPushButton* AppCloseButton = nullptr;
    QWidget* Progress_UpdateTabLayoutPanel = nullptr;
    QLabel* Progress_UpdateStepsLabel = nullptr;
    QPushButton* PrinterStatusButton = nullptr;
    QLabel* CopyrightLabel = nullptr;

    // ---- Non-visual parts ----
    ImageList LangImageList;
    ImageList IconImageList;
    BackgroundWorker* SetFlashBGWorker = nullptr;
    BackgroundWorker* SendFhxBGWorker = nullptr;
    BackgroundWorker* FlashBGWorker = nullptr;

    // ---- Window state ----
    bool gFormMoveActivated = false;
    QPoint gFormLocation;
    QPoint gMouseStartLocation;
    std::vector<std::unique_ptr<QTranslator>> gLangResourceManager;
    std::int32_t gLanguageImageListIndex = 0;
    QString gFhxBuildNumStr;
    std::int32_t gUSBPnPDetected = 0;
    std::int32_t g_BlockUsbEnumeration = 0;
    // Printers present but held by another program or closed to this user, as last looked at.
    std::vector<platform::UnusablePrinter> unusablePrinters;
    // The run's progress on the desktop's task bar or dock.
    LauncherProgress launcherProgress;

    // ---- ui/: construction, window handling ----
    void InitializeComponent();
    void App_FormMouseDown_Handler(QPoint pointerOnLabel);
    void App_FormMouseMove_Handler(QPoint pointerOnLabel);
    void App_FormMouseUp_Handler();
    void APP_AppCloseButton_Handler(const QString& param_Action);
    // Pages are switched by the program alone: neither page container shows its tab strip.
    void hideTabStrips();

    // ---- ui/: the run's progress on the desktop ----
    // Row param_Row of step param_Step (1 to 3) is done; -1 for the row before the first.
    void publishRunProgress(int param_Step, int param_Row, bool param_RowFailed);
    void endRunProgress();

    // ---- ui/: messages ----
    // Shows the message dialog modally and returns when the user has pressed OK. May be called
    // from a worker thread: the dialog then appears on the UI thread and the worker waits.
    void App_ShowUIMessage_Handler(std::int32_t param_MsgType, const QString& param_MessageStr,
                                   std::int32_t param_TotalPrinters, std::int32_t param_UpdatedPrinters);

    // ---- ui/: languages and brands ----
    // The text of key in the current language's table; empty when the table lacks the key.
    QString lookUpText(const char* key) const;
    void App_SelectDefaultLanguage();
    void App_LoadProductLogo();
    void App_ChangeLanguage(std::int32_t param_LangIndex);
    void App_LangButton_Handler();
    void openStringTables();  // fills gLangResourceManager, one table per flag image
    // Shows unusablePrinters in HeldPrinterLabel in the current language, or hides it.
    void App_ShowHeldPrinterNotice();
    // Accessible names and descriptions of every control in the language of slot.
    void applyAccessibleTexts(std::int32_t param_LangIndex);
    // Puts the current slot's flag on LangButton; a disabled button shows it paler, not greyed.
    void showLanguageFlag();

    // ---- firmware/ ----
    bool App_IsCorrectFlashFile(QString& param_FWBuildStr);
    std::int32_t App_CopyFirmwareRCDATAResourceToPrinter(const char16_t* param_pUsbPathStrW);
    void App_BGWorker_SendFlashFile(std::int32_t param_Index);

    // ---- workflow/: start-up ----
    void App_Form1Load_Handler();

    // ---- workflow/: roster ----
    void App_USBEvent_Handler();
    void App_EnumerateSupportedPrintersInIdleMode();
    void App_EnumerateSupportedPrintersInFlashMode();
    void App_ClearPrinterInfo(const QString& param_PrinterMode);
    // Looks again at the printers that cannot be listed and shows what the user can do.
    void App_CheckUnusablePrinters();

    // ---- workflow/: update run ----
    void App_StartButton_Handler();
    void App_SetPrintersInFlashMode();
    std::int32_t App_FlashFirmware();
    std::int32_t App_WaitForFlashUpdate();
    void App_BGWorker_SetPrinterInFlashMode();
    void App_BGWorker_WaitForFlashUpdateDone();

    // ---- Event handlers: they only call the operation above ----
    void Form1_Load();
    void FDUProductNameLabel_MouseDown(QMouseEvent* e);
    void FDUProductNameLabel_MouseMove(QMouseEvent* e);
    void FDUProductNameLabel_MouseUp(QMouseEvent* e);
    void LangButton_Click();
    void MinimizeButton_Click();
    void CloseButton_Click();
    void StartButton_Click();
    void AppCloseButton_Click();
    void PrinterStatusButton_Click();
    void SetFlashBGWorker_DoWork(int argument);
    void SendFhxBGWorker_DoWork(int argument);
    void FlashBGWorker_DoWork(int argument);
    void FlashBGWorker_RunWorkerCompleted();

    // The device-change notice the platform layer posts when the device tree has changed.
    static int deviceChangeEventType();

    // The first show runs the load event (the start-up sequence) before the window appears;
    // when the load closes the window, it never appears.
    void setVisible(bool visible) override;

protected:
    // Sees every event before the default handling, which it always calls afterwards: the
    // stand-in for the window's message filter, where device-change notices arrive.
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Where the pointer stands on FDUProductNameLabel. While a drag runs it is taken from the
    // window position the drag itself set, not from the window system's last report of it,
    // which lags behind on some systems and would make the window run away from the pointer.
    QPoint pointerOnProductNameLabel(const QMouseEvent& e) const;
    // True from START until the run has ended: the window must not close under a printer that
    // is half-way through its image.
    bool updateRunInProgress() const;

    // Looks every few seconds, while a printer cannot be listed, whether that has changed.
    QTimer* unusablePrinterPoll_ = nullptr;
    bool loaded_ = false;
    bool closed_ = false;
};

// The entry point shared by the executables, which hand it the program name alone: sets up the
// application, creates Form1, lets prepare (if given) finish the set-up, shows the window and
// runs the event loop until it closes. Returns the event loop's exit code, 128 plus the signal's
// number when a signal ended the program, or 1 when the carried image proved damaged.
int runMainWindow(int& argc, char** argv, const std::function<void(Form1&)>& prepare = {});
