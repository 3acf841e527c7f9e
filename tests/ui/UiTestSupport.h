#pragma once
// What the window tests share: one application object, a window on simulated printers, and a
// way to answer the modal box that is about to come up.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/sim/SimulatedBus.h"
#include "ui/Form1.h"

class QApplication;

QApplication& testApplication();

// Runs the event loop until done() holds or timeoutMs have passed; returns done().
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// When the next modal window shows, hands it to inspect and then answers it with OK (the
// program's dialog) or its only button (a stock box). Returns a flag that turns true once the
// box has been answered.
std::shared_ptr<bool> answerNextModal(std::function<void(QWidget& box)> inspect = {});

// A simulated bus for the window's lifetime, and the build constants of another product.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window for product (the build's own name when empty); does not show it.
    Form1& makeWindow(const char16_t* product = nullptr, const char16_t* fhxFile = nullptr);
    // The string tables and the brand's language, as the start-up sequence sets them up.
    void setUpLanguages(Form1& window);
    int plugPrinter(const std::string& serial);

    std::unique_ptr<platform::sim::SimulatedBus> bus;
    std::unique_ptr<Form1> window;
};
