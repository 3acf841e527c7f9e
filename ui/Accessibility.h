#pragma once
// Accessible names and descriptions: what screen readers say about each control, in the
// current language.

#include <QString>

#include <functional>

class UI_Message;

// Labels that draw their own text still give screen readers the whole of it, however it is
// cut on screen; an empty one reads its accessible name. Installed once per process.
void installLabelAccessibility();

// Names and descriptions for the controls of a message dialog, text looking keys up in the
// current language's table. Call after UI_IFCSetInfo.
void applyMessageAccessibleTexts(UI_Message& dialog, const std::function<QString(const char*)>& text);
