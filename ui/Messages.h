#pragma once
// Messages to the user from any thread: the program's own dialog, and the stock boxes that
// stand in when it cannot be shown or for the lower layers' error box.

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class UI_Message;
struct UI_MessageInfo;

// Runs job on the UI thread and returns when it has finished. From a worker the job is queued
// to the UI thread, which must be running its event loop (it does while it waits for a job).
void runOnUiThread(const std::function<void()>& job);

// Shows info in a fresh dialog over opener, modally, and returns when the user has pressed
// OK. When the dialog cannot be built or shown, a stock box captioned "FDU Tool" carries the
// text instead, and the caller goes on after it.
void showUIMessage(QWidget* opener, const UI_MessageInfo& info);

// Points the lower layers' error box ("FDU App") at a modal Qt message box on the UI thread.
void installQtErrorBox();

// Tests replace the way the dialog is made, for example by one that fails; an empty factory
// restores the dialog of the program.
using MessageDialogFactory = std::function<std::unique_ptr<UI_Message>(QWidget* opener)>;
void setMessageDialogFactoryForTesting(MessageDialogFactory factory);
