// The real utility in the test guest, driven through its own widgets as a person would: the
// window of `fdu` on the kernel printer driver or usbfs and the kernel's uevents (no simulation), run
// offscreen. It waits until the roster lists the expected printers, ticks entries with mouse
// clicks, presses START, answers every dialog with its "OK" button, and at the end presses
// CLOSE. It prints, one per line, what a person would have seen:
//   roster <i> <entry text>
//   listed <i> at_ms=<ms>                 each time the roster list gains an entry, as it happens,
//                                         on the monotonic clock the kernel log's times use
//   row <r> <status key> <text>           every change of a row's status, as it happens
//   message type=<t> total=<n> updated=<n> key=<text key> text=<text>
//   errorbox <caption>: <text>            the lower layers' stock error box
//   notice <text key> <text>              the roster panel's notice about a printer it cannot
//                                         list, each time it changes ("notice - " when it goes)
//   final <r> serial=<sn> key=<status key>
//   result total=<n> updated=<n> key=<key>
// Row and message texts are named by their string-table keys, so the checks do not depend on
// the language the brand starts in.
//
// Options: --printers N (entries to wait for), --tick 0,2 (default: all), --timeout S,
// --handshake DIR (before START: create DIR/ready, then wait for DIR/go), --until-notice (no run:
// wait for the notice about a printer that cannot be listed, then close the window).

#include "platform/Device.h"
#include "platform/UdevMonitor.h"
#include "platform/usbfs/UsbPrinterBus.h"
#include "ui/Form1.h"
#include "ui/UI_Message.h"
#include "workflow/DeviceChangeNotices.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <time.h>

namespace {

QElapsedTimer sinceStart;

void out(const QString& line) {
    std::printf("[%6lld ms] %s\n", sinceStart.elapsed(), line.toUtf8().constData());
    std::fflush(stdout);
}

long long monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

QString oneLine(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

const char* const kTextKeys[] = {
    "StrRes_StatusInIdleMode",       "StrRes_StatusSettingFlashMode",    "StrRes_StatusFlashModeFail",
    "StrRes_StatusInFlashMode",      "StrRes_StatusSendingFhx",          "StrRes_StatusStoringAndUpdating",
    "StrRes_StatusFlashingTimeout",  "StrRes_StatusPrinterNotConnected", "StrRes_StatusUpdateCompleted",
    "StrRes_StatusUpdateTimeout",    "StrRes_StatusPrinterNotFound",     "StrRes_AllUpdated",
    "StrRes_SomeUpdated",
};

// The key whose text in the current language is text; "?" when none is.
QString keyOf(const Form1& form, const QString& text) {
    for (const char* key : kTextKeys) {
        const QString t = form.lookUpText(key);
        if (!t.isEmpty() && t.trimmed() == text.trimmed())
            return QString::fromLatin1(key);
    }
    return QStringLiteral("?");
}

// Runs the nested event loop until done() holds or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void clickEntry(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

// The whole drive, run from the window's event loop once it has started.
int drive(Form1& form, const QCommandLineParser& parser) {
    const int expected = parser.value("printers").toInt();

    // Every change of a row's status, as it happens.
    QListWidget* status = form.FDUStatusListBox;
    auto reportRow = [&form, status](int row) {
        if (row < 0 || row >= status->count())
            return;
        const QString text = status->item(row)->text();
        out(QStringLiteral("row %1 %2 %3").arg(row).arg(keyOf(form, text), text));
    };
    QObject::connect(status->model(), &QAbstractItemModel::dataChanged, &form,
                     [reportRow](const QModelIndex& a, const QModelIndex& b) {
                         for (int r = a.row(); r <= b.row(); ++r)
                             reportRow(r);
                     });
    QObject::connect(status->model(), &QAbstractItemModel::rowsInserted, &form,
                     [reportRow](const QModelIndex&, int first, int last) {
                         for (int r = first; r <= last; ++r)
                             reportRow(r);
                     });

    // Answers each dialog as a person would, with its OK button.
    int resultTotal = -1, resultUpdated = -1;
    QString resultKey;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* dialog = qobject_cast<UI_Message*>(w)) {
                const QString text = dialog->gUI_Message_MessageStr;
                const QString key = keyOf(form, text);
                out(QStringLiteral("message type=%1 total=%2 updated=%3 key=%4 text=%5")
                        .arg(dialog->gUI_Message_MsgType)
                        .arg(dialog->gUI_Message_TotalPrinters)
                        .arg(dialog->gUI_Message_UpdatedPrinters)
                        .arg(key, oneLine(text)));
                if (dialog->gUI_Message_MsgType == 3) {
                    resultTotal = dialog->gUI_Message_TotalPrinters;
                    resultUpdated = dialog->gUI_Message_UpdatedPrinters;
                    resultKey = key;
                }
                QTest::mouseClick(dialog->UI_OkButton, Qt::LeftButton);
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                out(QStringLiteral("errorbox %1: %2").arg(box->windowTitle(), oneLine(box->text())));
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    QTest::mouseClick(ok, Qt::LeftButton);
                else
                    box->accept();
            }
        }
    });
    answerer.start(100);

    // The notice under the roster, each time it changes.
    QString lastNotice;
    QTimer noticeWatch;
    QObject::connect(&noticeWatch, &QTimer::timeout, [&] {
        QLabel* label = form.HeldPrinterLabel;
        const QString now = !label->isHidden() ? label->property("textKey").toString() + QLatin1Char(' ') +
                                                     oneLine(label->text())
                                               : QString();
        if (now == lastNotice)
            return;
        lastNotice = now;
        out(QStringLiteral("notice ") + (now.isEmpty() ? QStringLiteral("-") : now));
    });
    noticeWatch.start(100);

    if (parser.isSet("until-notice")) {
        // Nothing to update: wait for the notice under the list, then close as a person would.
        if (!waitUntil([&] { return !form.HeldPrinterLabel->isHidden(); }, 60000)) {
            out(QStringLiteral("driver: no notice"));
            return 4;
        }
        QTest::qWait(300);
        out(QStringLiteral("roster_count=%1").arg(form.SupportedPrinterCheckedListBox->count()));
        QTest::mouseClick(form.CloseButton, Qt::LeftButton);
        return 0;
    }

    QListWidget* roster = form.SupportedPrinterCheckedListBox;
    QObject::connect(roster->model(), &QAbstractItemModel::rowsInserted, &form,
                     [](const QModelIndex&, int first, int last) {
                         for (int r = first; r <= last; ++r)
                             out(QStringLiteral("listed %1 at_ms=%2").arg(r).arg(monotonicMs()));
                     });
    out(QStringLiteral("driver: watching the roster"));
    if (!waitUntil([&] { return roster->count() >= expected; }, 60000)) {
        out(QStringLiteral("driver: the roster lists %1 of %2 printers").arg(roster->count()).arg(expected));
        return 4;
    }
    // A burst of uevents may still be arriving: let the list settle.
    QTest::qWait(1000);
    for (int i = 0; i < roster->count(); ++i)
        out(QStringLiteral("roster %1 %2").arg(i).arg(roster->item(i)->text()));

    QList<int> ticks;
    if (parser.isSet("tick")) {
        for (const QString& s : parser.value("tick").split(QLatin1Char(','), Qt::SkipEmptyParts))
            ticks << s.toInt();
    } else {
        for (int i = 0; i < roster->count(); ++i)
            ticks << i;
    }
    for (int i : ticks) {
        if (i >= roster->count()) {
            out(QStringLiteral("driver: no entry %1 to tick").arg(i));
            return 4;
        }
        clickEntry(roster, i);
        const bool checked = roster->item(i)->checkState() == Qt::Checked;
        out(QStringLiteral("tick %1 %2").arg(i).arg(checked ? "checked" : "NOT CHECKED"));
        if (!checked)
            return 4;
    }

    if (parser.isSet("handshake")) {
        const QDir dir(parser.value("handshake"));
        QFile ready(dir.filePath(QStringLiteral("ready")));
        if (!ready.open(QIODevice::WriteOnly)) {
            out(QStringLiteral("driver: cannot write ") + ready.fileName());
            return 4;
        }
        ready.close();
        out(QStringLiteral("driver: waiting for the go-ahead"));
        if (!waitUntil([&] { return dir.exists(QStringLiteral("go")); }, 60000)) {
            out(QStringLiteral("driver: no go-ahead"));
            return 4;
        }
    }

    out(QStringLiteral("start"));
    // The whole update run happens inside the click, as it does for a person.
    QTest::mouseClick(form.StartButton, Qt::LeftButton);
    out(QStringLiteral("run ended"));

    for (int r = 0; r < status->count(); ++r) {
        const QString text = status->item(r)->text();
        const QString serial = r < form.FDUPrinterListBox->count() ? form.FDUPrinterListBox->item(r)->text() : QString();
        out(QStringLiteral("final %1 serial=%2 key=%3").arg(r).arg(serial, keyOf(form, text)));
    }
    out(QStringLiteral("result total=%1 updated=%2 key=%3").arg(resultTotal).arg(resultUpdated).arg(resultKey));

    const bool closeEnabled = form.AppCloseButton->isEnabled();
    out(QStringLiteral("close_enabled=%1").arg(closeEnabled ? 1 : 0));
    if (!closeEnabled)
        return 5;
    QTest::mouseClick(form.AppCloseButton, Qt::LeftButton);
    // The window closing ends the event loop and with it the program.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    sinceStart.start();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.addOptions({
        {"printers", "roster entries to wait for", "n", "1"},
        {"tick", "entries to tick, comma-separated (default: all)", "list"},
        {"timeout", "give up after this many seconds", "s", "400"},
        {"handshake", "before START: create DIR/ready, then wait for DIR/go", "dir"},
        {"until-notice", "no run: wait for the notice about a printer that cannot be listed, then close"},
    });
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "fdu_vm_driver: %s\n", parser.errorText().toUtf8().constData());
        return 2;
    }

    // As `fdu` itself: every printer interface (usblp or usbfs) and the kernel's uevents, in
    // the program's own main-window runner.
    static platform::UsbPrinterBus printers;
    platform::setDeviceBus(&printers);
    int outcome = 6;  // the window closed before the drive ended
    const int status = runMainWindow(argc, argv, [&](Form1& form) {
        auto* uevents = new UeventNotices(&form);
        std::string why;
        auto udev = std::make_shared<platform::UdevMonitor>();
        if (platform::UdevMonitor::daemonRuns() && udev->open(&why)) {
            uevents->startFrom(udev->fd(), [udev] { return udev->drain(); });
            out(QStringLiteral("driver: device changes from udev"));
        } else if (uevents->start(&why)) {
            out(QStringLiteral("driver: device changes from the kernel"));
        } else {
            out(QStringLiteral("driver: no uevents: ") + QString::fromStdString(why));
        }

        auto* watchdog = new QTimer(&form);
        watchdog->setSingleShot(true);
        QObject::connect(watchdog, &QTimer::timeout, [] {
            out(QStringLiteral("driver: timed out"));
            std::_Exit(3);
        });
        watchdog->start(parser.value("timeout").toInt() * 1000);

        // The start-up sequence dispatches events while it loads: the drive begins once the
        // window is on the screen, which is after the load.
        auto* begin = new QTimer(&form);
        QObject::connect(begin, &QTimer::timeout, [begin, &form, &parser, &outcome] {
            if (!form.isVisible())
                return;
            begin->stop();
            outcome = drive(form, parser);
            if (outcome != 0) {
                out(QStringLiteral("driver: failed (%1)").arg(outcome));
                QCoreApplication::exit(outcome);
            }
        });
        begin->start(50);
    });
    out(QStringLiteral("closed=%1").arg(outcome == 0 ? 1 : 0));
    platform::setDeviceBus(nullptr);
    return outcome != 0 ? outcome : status;
}
