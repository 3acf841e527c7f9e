#pragma once
// The demo without a person at the screen: ticks every listed printer, presses START, prints
// each status change and the result as they happen, and saves pictures of the progress page
// and of the result.

#include <QString>

class Form1;

// Starts once the window's event loop runs. Screenshots go to screenshotDir. When the run has
// ended the window is closed with CLOSE, which ends the program.
void startAutorun(Form1& window, const QString& screenshotDir, int expectedPrinters);
