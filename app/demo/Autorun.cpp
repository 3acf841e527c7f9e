/*
 * Drives the demo without a person. startAutorun logs each new status row, saves a progress
 * picture once the last row is storing, prints error boxes and answers messages. It polls until
 * the expected printers are listed or 15 s pass, then ticks them all and clicks START. The lambdas
 * share one AutorunState through a shared_ptr. The run blocks inside the START click; afterwards
 * the auto-answer is removed and CLOSE clicked.
 */
#include "Autorun.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "AutoAnswer.h"
#include "platform/ErrorBox.h"
#include "ui/Form1.h"
#include "ui/UI_Message.h"

namespace {

// How long the demo waits for the printers to be listed before it starts with what it has.
constexpr int kListingPatienceMs = 15000;

struct AutorunState {
    QElapsedTimer sinceStart;
    QString screenshotDir;
    // Set by whichever comes first, the storing row or the result message, so demo-progress.png is
    // written once.
    bool progressSaved = false;
    int expectedPrinters = 0;
};

void say(const AutorunState& state, const QString& line)
{
    // Milliseconds over 1000 give seconds in a six-wide field: 4200 ms prints "[  4.20 s]".
    // Flushing makes each line appear at once when output is piped.
    std::printf("[%6.2f s] %s\n", static_cast<double>(state.sinceStart.elapsed()) / 1000.0, line.toUtf8().constData());
    std::fflush(stdout);
}

void save(const AutorunState& state, QWidget& widget, const char* name)
{
    const QString file = QDir(state.screenshotDir).filePath(QString::fromLatin1(name));
    // A failed save is only logged; the run goes on.
    if (widget.grab().save(file))
        say(state, QStringLiteral("picture saved: ") + QDir::toNativeSeparators(QDir(file).absolutePath()));
    else
        say(state, QStringLiteral("could not save ") + file);
}

void pressStart(Form1& window, const std::shared_ptr<AutorunState>& state)
{
    QListWidget* roster = window.SupportedPrinterCheckedListBox;
    for (int i = 0; i < roster->count(); ++i) {
        roster->item(i)->setCheckState(Qt::Checked);
        say(*state, QStringLiteral("ticked ") + roster->item(i)->text());
    }
    say(*state, QStringLiteral("START"));
    // The whole run happens inside this click, as it does for a person.
    window.StartButton->click();
    say(*state, QStringLiteral("run ended; CLOSE"));
    // From here on, messages are no longer answered or logged by the demo.
    answerMessagesAutomatically({});
    window.AppCloseButton->click();
}

}  // namespace

void startAutorun(Form1& window, const QString& screenshotDir, int expectedPrinters)
{
    auto state = std::make_shared<AutorunState>();
    state->sinceStart.start();
    state->screenshotDir = screenshotDir;
    state->expectedPrinters = expectedPrinters;
    // The result is ignored; a folder that cannot be made shows up later as "could not save".
    QDir().mkpath(screenshotDir);

    QObject::connect(window.FDUStatusListBox->model(), &QAbstractItemModel::rowsInserted, &window,
                     [&window, state](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row) {
                             // The serial comes from the parallel printer list at the same row; it
                             // is null when that list is shorter, and an empty text is printed.
                             const QListWidgetItem* serial = window.FDUPrinterListBox->item(row);
                             const QString text = window.FDUStatusListBox->item(row)->text();
                             say(*state, QStringLiteral("row %1 %2: %3")
                                             .arg(row)
                                             .arg(serial ? serial->text() : QString())
                                             .arg(text));
                         }
                     });
    QObject::connect(window.FDUStatusListBox->model(), &QAbstractItemModel::rowsInserted, &window,
                     [&window, state] {
                         // The progress page once every image has gone out: the last row is storing.
                         const int rows = window.FDUStatusListBox->count();
                         // Waits until both lists have the same nonzero number of rows and no
                         // progress picture has been taken.
                         if (state->progressSaved || rows == 0 || window.FDUPrinterListBox->count() != rows)
                             return;
                         // Compared with the localized text looked up by its key, not with a fixed
                         // string.
                         if (window.FDUStatusListBox->item(rows - 1)->text() !=
                             window.lookUpText("StrRes_StatusStoringAndUpdating"))
                             return;
                         state->progressSaved = true;
                         // Taken once the row has been written: the list does not paint while
                         // its rows are being replaced.
                         QTimer::singleShot(0, &window, [&window, state] { save(*state, window, "demo-progress.png"); });
                     });

    // Nobody is there to press OK in the lower layers' stock box either: it is printed instead.
    platform::setErrorBoxHook([state](const std::u16string& text, const std::u16string& caption) {
        say(*state, QStringLiteral("error box (%1): %2")
                        .arg(QString::fromStdU16String(caption), QString::fromStdU16String(text)));
    });

    answerMessagesAutomatically([&window, state](const UI_MessageInfo& info, UI_Message& dialog) {
        // Type 3 is logged as the run's result, with updated over total printers and newlines
        // flattened to spaces.
        if (info.MsgType == 3) {
            say(*state, QStringLiteral("result: [%1/%2] %3")
                            .arg(info.UpdatedPrinters)
                            .arg(info.TotalPrinters)
                            .arg(QString(info.MessageStr).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            // If no row ever showed storing, as when a printer fails, the progress picture is
            // taken now, before the finished one.
            if (!state->progressSaved) {
                state->progressSaved = true;
                save(*state, window, "demo-progress.png");
            }
            save(*state, window, "demo-finished.png");
            // The dialog can be grabbed because OK is clicked only after this callback.
            save(*state, dialog, "demo-result.png");
        } else {
            say(*state, QStringLiteral("message: ") + QString(info.MessageStr).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
    });

    // Wait for the printers to be listed (one of them only arrives after a few seconds).
    auto* waiting = new QTimer(&window);
    waiting->setInterval(100);
    QObject::connect(waiting, &QTimer::timeout, &window, [&window, state, waiting] {
        const int listed = window.SupportedPrinterCheckedListBox->count();
        // With 3 expected and only 2 listed after 15 s, the run starts with those 2.
        if (listed < state->expectedPrinters && state->sinceStart.elapsed() < kListingPatienceMs)
            return;
        waiting->stop();
        // Deleted later, because this slot is running from the timer's own timeout.
        waiting->deleteLater();
        say(*state, QStringLiteral("%1 printer(s) listed").arg(listed));
        save(*state, window, "demo-start.png");
        // The whole run and the CLOSE happen inside this slot.
        pressStart(window, state);
    });
    say(*state, QStringLiteral("waiting for %1 printers to be listed").arg(expectedPrinters));
    waiting->start();
}
