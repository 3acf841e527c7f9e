#pragma once
// Answers every message dialog with "OK" as soon as it shows, after telling onShown what it
// said. For runs without a person in front of the screen: the demo's offscreen mode, the
// tests, the benchmark.

#include <functional>

struct UI_MessageInfo;
class UI_Message;

// onShown runs on the UI thread while the dialog is on screen, before it is answered. An
// empty function goes back to dialogs that wait for the user.
void answerMessagesAutomatically(std::function<void(const UI_MessageInfo& info, UI_Message& dialog)> onShown);
