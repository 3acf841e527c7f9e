/*
 * Gives each workflow test a process that looks freshly started. SetUp zeroes the global printer
 * records, installs a simulated clock and a simulated bus behind a ReorderingBus, and registers a
 * test image. It also routes message and error boxes into lists. startWindow must come after SetUp
 * and before any helper that touches the form; it records every status-list insertion as a
 * RowChange for later reads. TearDown removes the form first and then unhooks everything in
 * reverse order.
 */
#include "WorkflowFixture.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstring>

#include "firmware/BuildConstants.h"
#include "platform/ErrorBox.h"
#include "printer_link/PrinterLink.h"
#include "AutoAnswer.h"
#include "ui/UI_Message.h"
#include "workflow/DeviceChangeNotices.h"

// The system's font configuration keeps a few bytes for the life of the process; under the
// leak checker that is not ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

std::vector<std::u16string> ReorderingBus::printerPaths()
{
    // The optional hook runs before each enumeration, letting a test act at the exact moment the
    // workflow scans the bus.
    if (onEnumerate)
        onEnumerate();
    std::vector<std::u16string> paths = inner_.printerPaths();
    // Reversing the inner bus's path order lets a test present devices in the opposite order from
    // how they were plugged.
    if (reversed.load())
        std::reverse(paths.begin(), paths.end());
    return paths;
}

std::unique_ptr<platform::Device> ReorderingBus::open(std::u16string_view path, platform::OpenMode mode,
                                                      platform::IoResult* error)
{
    if (onOpen)
        onOpen(mode);
    return inner_.open(path, mode, error);
}

std::u16string ReorderingBus::physicalPort(std::u16string_view path)
{
    // An empty port string is how the tests make physical ports unknown.
    return portsUnknown.load() ? std::u16string() : inner_.physicalPort(path);
}

void WorkflowTest::SetUpTestSuite()
{
    // One QApplication serves the whole suite and is never deleted. Its argc and argv are static
    // because Qt requires them to stay valid for the application's lifetime.
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "workflow_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

void WorkflowTest::SetUp()
{
    // The records live for the whole process; each test starts from a program that just began.
    std::memset(&gFDUPrinterInfo, 0, sizeof gFDUPrinterInfo);
    std::memset(&gUSBPrinterClassDeviceInfo, 0, sizeof gUSBPrinterClassDeviceInfo);
    // Slot 0's device path is cleared as well, since it outlives the zeroed records.
    Lib_SetUSBDeviceFilePath(0, u"");

    platform::setClock(&clock);
    bus = std::make_unique<platform::sim::SimulatedBus>();
    // The wrapper holds a reference to *bus, so TearDown releases the wrapper before the bus.
    reorderingBus = std::make_unique<ReorderingBus>(*bus);
    platform::setDeviceBus(reorderingBus.get());
    messages.clear();
    errorBoxes.clear();
    rowChanges.clear();
    onRowChange = nullptr;

    // A small image of odd length stands in for the 77 MB one.
    image.resize(300'007);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 131u + 7u) >> 3);
    // The span does not own its bytes, so `image` must not be resized or freed while the resource
    // is registered.
    resources.resources[111] = std::span<const std::uint8_t>(image.data(), image.size());
    platform::setResourcesForTesting(&resources);

    // Messages are recorded in place of being shown, keeping type, text and both printer counts
    // for comparison.
    answerMessagesAutomatically([this](const UI_MessageInfo& info, UI_Message&) {
        messages.push_back({info.MsgType, info.MessageStr, info.TotalPrinters, info.UpdatedPrinters});
    });
    platform::setErrorBoxHook([this](const std::u16string& text, const std::u16string&) {
        errorBoxes.push_back(QString::fromStdU16String(text));
    });
}

void WorkflowTest::TearDown()
{
    // The window is destroyed first, while the hooks, bus and clock it may still use are in place.
    form.reset();
    answerMessagesAutomatically({});
    platform::setErrorBoxHook(nullptr);
    platform::setResourcesForTesting(nullptr);
    platform::setDeviceBus(nullptr);
    reorderingBus.reset();
    bus.reset();
    platform::setClock(nullptr);
}

int WorkflowTest::plugPrinter(const std::string& serial, const std::function<void(platform::sim::PrinterConfig&)>& change)
{
    platform::sim::PrinterConfig config;
    config.serial = serial;
    // The change runs after the serial is set, so it can override the serial too.
    if (change)
        change(config);
    return bus->plug(config);
}

Form1& WorkflowTest::startWindow()
{
    // A new form replaces any earlier one and goes through its load handler, as at program start.
    form = std::make_unique<Form1>();
    form->App_Form1Load_Handler();
    QAbstractItemModel* rows = form->FDUStatusListBox->model();
    // Each status shown on a row arrives as an insertion there. Only the first row of an insertion
    // is recorded, with its text as inserted.
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, form.get(), [this](const QModelIndex&, int first, int) {
        const RowChange change{first, form->FDUStatusListBox->item(first)->text()};
        rowChanges.push_back(change);
        if (onRowChange)
            onRowChange(change);
    });
    return *form;
}

void WorkflowTest::notifyDeviceChange(int notices)
{
    for (int i = 0; i < notices; ++i)
        postDeviceChangeNotice(form.get());
    // A single pass of event processing lets the window handle the posted notices before this
    // returns.
    QCoreApplication::processEvents();
}

void WorkflowTest::tick(int entry)
{
    // The index refers to the roster's entries, not to plug order.
    form->SupportedPrinterCheckedListBox->item(entry)->setCheckState(Qt::Checked);
}

void WorkflowTest::pressStart()
{
    // click() delivers the press synchronously, so the tests find the run's results in place as
    // soon as this returns.
    form->StartButton->click();
}

QString WorkflowTest::text(const char* key) const
{
    return form->lookUpText(key);
}

ShownMessage WorkflowTest::runResult(const char* key, std::int32_t total, std::int32_t updated) const
{
    // Type 3 marks the end-of-run message that carries the totals.
    return {3, text(key), total, updated};
}

// gtest calls this to print ShownMessage values in failure output.
void PrintTo(const ShownMessage& message, std::ostream* out)
{
    *out << "{type " << message.type << ", \"" << message.text.toStdString() << "\", total " << message.total
         << ", updated " << message.updated << "}";
}

std::vector<QString> WorkflowTest::historyOfRow(int row) const
{
    // The texts come out in the order they were shown, keeping only changes to the given row.
    std::vector<QString> history;
    for (const RowChange& change : rowChanges)
        if (change.row == row)
            history.push_back(change.text);
    return history;
}

QStringList WorkflowTest::rosterEntries() const
{
    QStringList entries;
    for (int i = 0; i < form->SupportedPrinterCheckedListBox->count(); ++i)
        entries << form->SupportedPrinterCheckedListBox->item(i)->text();
    return entries;
}

QStringList WorkflowTest::rowTexts() const
{
    QStringList texts;
    for (int i = 0; i < form->FDUStatusListBox->count(); ++i)
        texts << form->FDUStatusListBox->item(i)->text();
    return texts;
}
