#pragma once
// The one dialog through which the program tells the user something: an error or warning
// (message mode) or the result of an update run (result mode). Borderless, on top, "OK" only.

#include <QDialog>
#include <QString>

#include <cstdint>

#include "ui/Form1.h"

class QLabel;
class QPushButton;
class QTabWidget;
class PictureLabel;

struct UI_MessageInfo {
    QString CaptionStr;
    QString MessageStr;
    QString ResultMsg;
    std::int32_t TotalPrinters = 0;
    std::int32_t UpdatedPrinters = 0;
    std::int32_t MsgType = 0;
};

class UI_Message : public QDialog {
    Q_OBJECT
public:
    explicit UI_Message(QWidget* parent = nullptr);

    // Copies the record into the dialog; it takes effect when the dialog loads (first shows).
    void UI_IFCSetInfo(const UI_MessageInfo& param_Info);

    QLabel* UI_CaptionLabel = nullptr;
    PictureLabel* pictureBox1 = nullptr;
    QPushButton* UI_OkButton = nullptr;
    QTabWidget* MainTabControl = nullptr;
    QWidget* MessageTabPage = nullptr;
    QLabel* UI_MessageLabel = nullptr;
    QWidget* ResultTabPage = nullptr;
    QLabel* UI_ResultLabel = nullptr;
    QWidget* UI_UpdatedPanel = nullptr;
    PictureLabel* UI_UpdatedPicBox = nullptr;
    QLabel* UI_UpdatedPrintersLabel = nullptr;
    ImageList UI_ImageList;

    QString gUI_Message_CaptionStr;
    QString gUI_Message_MessageStr;
    QString gUI_Message_ResultStr;
    std::int32_t gUI_Message_TotalPrinters = 0;
    std::int32_t gUI_Message_UpdatedPrinters = 0;
    std::int32_t gUI_Message_MsgType = 0;

    void UI_Message_Load();
    void UI_Load_Handler();
    void UI_OkButton_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // The dialog defines no cancel key: Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loaded_ = false;
};
