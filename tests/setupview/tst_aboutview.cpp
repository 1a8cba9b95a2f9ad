// The about page against the in-process KX460 and a real SetupData: the
// version label, the firmware rows from the device's report, the time-out, the
// update button and its mask, the acknowledgements, and the observer's
// removal while the driver is reporting.

#include "BoxAnswers.h"
#include "LoopbackServers.h"
#include "SetupViewFixture.h"
#include "app/IgnoreMouseWidget.h"
#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "app/SharedFonts.h"
#include "controls/ToggleButtonController.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "mixer/MixerParamMap.h"
#include "update/AboutView.h"
#include "update/ConfirmUpdate.h"
#include "update/ConfirmUpdateDlg.h"
#include "update/EasterEgg.h"
#include "update/UpdateMessages.h"
#include "update/UpdateSettings.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The two lists run in step, one entry per firmware row. An empty label gives an empty string, not
// a missing entry, so both lists are kFirmwareRows long and a blank row keeps its place when they
// are compared.
struct Rows {
    QStringList names;
    QStringList versions;
};

Rows rowsOf(const AboutView &view)
{
    Rows rows;
    for (int row = 0; row < AboutView::kFirmwareRows; ++row) {
        rows.names << view.firmwareNameLabel(row)->text();
        rows.versions << view.firmwareVersionLabel(row)->text();
    }
    return rows;
}

// The press is handed straight to the view with sendEvent, so the point is in the widget's own
// coordinates and the global position is derived from it.
QMouseEvent leftPress(QWidget *widget, QPoint at)
{
    return QMouseEvent(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

// A device whose driver calls status observers under its own lock, as the
// real component's receive thread does, and whose UnadviseStatus takes that
// lock: a report can be running on another thread while the view goes.
class ReportingDevice final : public kxdriver::IMemoryApi, public kxdriver::IDeviceApi
{
public:
    // Held by the driver thread for the whole of a report. It is a timed mutex so that
    // UnadviseStatus can give up and let the test fail instead of hanging.
    std::timed_mutex registry;
    // Not owned. It is atomic because the thread that makes and destroys the view writes it while
    // the driver thread reads it.
    std::atomic<kxdriver::IStatusObserver *> observer{nullptr};
    // Tells the driver thread that the view has begun to remove its observer, so that the report
    // falls inside the removal.
    std::atomic<bool> unadviseEntered{false};
    std::atomic<bool> unadviseTimedOut{false};

    // Each cast picks the base whose interface was asked for, since a void pointer can't be
    // adjusted afterwards. A request for the unknown interface gets the IMemoryApi pointer. For
    // any other id, out is left unwritten.
    int32_t QueryInterface(const kxdriver::Guid &iid, void **out) override
    {
        if (iid == kxdriver::kIidDeviceApi)
            *out = static_cast<kxdriver::IDeviceApi *>(this);
        else if (iid == kxdriver::kIidMemoryApi || iid == kxdriver::kIidUnknown)
            *out = static_cast<kxdriver::IMemoryApi *>(this);
        else
            return kxdriver::kErrNoInterface;
        return kxdriver::kOk;
    }
    // The counts are constants because the device is a local variable of the test and must not
    // delete itself on the last Release. Reference counting is therefore tested with the fixture's
    // device, not with this one.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }

    int32_t AdviseStatus(kxdriver::IStatusObserver *o) override
    {
        observer = o;
        return kxdriver::kOk;
    }
    int32_t UnadviseStatus(kxdriver::IStatusObserver *) override
    {
        // Has to come before the lock. The driver thread keeps the lock until it sees this flag,
        // so setting it afterwards would leave the two waiting for each other until the time-out.
        unadviseEntered = true;
        // A deadlock shows as a lock that never comes free.
        if (!registry.try_lock_for(std::chrono::seconds(10))) {
            unadviseTimedOut = true;
            // The observer is cleared on this path as well, so a null observer alone doesn't prove
            // a clean removal. The test checks unadviseTimedOut for that.
            observer = nullptr;
            return kxdriver::kErrFail;
        }
        observer = nullptr;
        registry.unlock();
        return kxdriver::kOk;
    }

    // Everything else answers without effect.
    int32_t Initialize() override { return 0; }
    int32_t GetParam(uint16_t, uint16_t, int32_t *v, int32_t) override
    {
        *v = 0;
        return 0;
    }
    int32_t SetParam(uint16_t, uint16_t, int32_t, uint16_t, int32_t, int32_t) override { return 0; }
    int32_t GetParamRange(uint16_t, int32_t *, int32_t *, int32_t *) override { return -1; }
    int32_t GetParamDefault(uint16_t, int32_t *, int32_t *, uint16_t) override { return -1; }
    // The text pointer is nulled even though the answer is -1, so the caller is never left with an
    // unset pointer.
    int32_t ParamToText(uint16_t, uint16_t, int32_t, char16_t **t) override
    {
        *t = nullptr;
        return -1;
    }
    int32_t TextToParam(uint16_t, uint16_t, const char16_t *, int32_t *) override { return -1; }
    int32_t GetSnapshot(uint8_t **, uint32_t *, int32_t) override { return -1; }
    int32_t SetSnapshot(const uint8_t *, uint32_t, int32_t) override { return -1; }
    int32_t AdviseParam(uint16_t, uint16_t, kxdriver::IMemObserver *) override { return 0; }
    int32_t UnadviseParam(uint16_t, uint16_t, kxdriver::IMemObserver *) override { return 0; }
    int32_t IsUnchanged() override { return 1; }
    int32_t Attach() override { return 0; }
    int32_t QueryCount() override { return 1; }
    // The answer of QueryState: 1 while the link is up, 0 when it is down. A test sets it before
    // building the SetupData.
    std::atomic<int32_t> state{1};
    int32_t QueryState() override { return state; }
    int32_t ClearChanged() override { return 0; }
    int32_t SetParamAllChannels(uint16_t, int32_t, int32_t) override { return 0; }
    int32_t SetParamAllMixes(uint16_t, uint16_t, int32_t, int32_t) override { return 0; }
    int32_t AssignEffect(int32_t, uint16_t, int32_t) override { return -1; }
    int32_t ReleaseEffect(int32_t, uint16_t) override { return -1; }
    int32_t IsEffectUnavailable(int32_t, uint16_t) override { return 1; }
    int32_t AdviseMeter(kxdriver::IMeterObserver *) override { return 0; }
    int32_t UnadviseMeter(kxdriver::IMeterObserver *) override { return 0; }
    int32_t End() override { return 0; }
    int32_t Begin() override { return 0; }
    int32_t SendCommand(int32_t, const uint8_t *, uint32_t) override { return 0; }
    int32_t GetSampleRate(int32_t *hz) override
    {
        *hz = 48000;
        return 0;
    }
    int32_t IsDeviceMissing() override { return 0; }
};

} // namespace

// Each test builds its own device, SetupData and view. What they share is the message list, the
// message box hook and the stored server address, so a test that changes one of these puts it back
// or clears it before its own check.
class TestAboutView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SharedFonts::create(96);
        // Every check of these tests asks a loopback port where nothing
        // listens, and the message boxes answer at once.
        QTcpServer probe;
        // Listening without a port number lets the system pick a free one. Once the probe is
        // closed, connections to that port are refused, so an update check ends quickly and needs
        // no network.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        m_closedServer = QStringLiteral("http://127.0.0.1:%1").arg(port);
        MySettings().setValue(UpdateSettings::kServerKey, m_closedServer);
        // Without this hook a message box would wait for a click and stop the run. The texts are
        // kept so that tests can compare what the user would have been told.
        BoxAnswers::set([this](MyMessageBox &box) {
            m_messages << box.text();
            return QMessageBox::Ok;
        });
    }

    void showsTheProgramVersion();
    void showsTheDevicesFirmwareRows();
    void reportFillsTheRows_data();
    void reportFillsTheRows();
    void noAnswerShowsCannotGetVersion();
    void withoutDeviceInterfaceNothingIsAsked();
    void deviceInterfaceIsHeldWhileOpen();
    void updateButtonMasksAndBlindsUntilTheCheckEnds_data();
    void updateButtonMasksAndBlindsUntilTheCheckEnds();
    void creditsComeAndGo();
    void creditsScrollAndFade();
    void goingAwayDuringAReportDoesNotDeadlock();
    void updateGoesOnOnlyWhileTheDeviceLinkIsUp_data();
    void updateGoesOnOnlyWhileTheDeviceLinkIsUp();
    void frontPanelDrawingShowsEveryAnalogInput();

private:
    // The hook only appends to this list, so it carries over from test to test. Clear it just
    // before the step whose messages are checked.
    QStringList m_messages;
    QString m_closedServer;

    // The default time-out of 60 s is far beyond the 5 s that QTRY waits, so it can't interfere
    // unless a test asks for a short one. Delete-on-close is switched off because the unique_ptr
    // owns the view. Declare the fixture before the view, so that the view is destroyed first.
    std::unique_ptr<AboutView> openView(SetupViewFixture &f, int timeoutMs = 60000)
    {
        auto view = std::make_unique<AboutView>(nullptr, f.setup.get(), nullptr);
        view->setAttribute(Qt::WA_DeleteOnClose, false);
        view->setFirmwareTimeout(timeoutMs);
        view->show();
        return view;
    }
};

void TestAboutView::showsTheProgramVersion()
{
    SetupViewFixture f;
    auto view = openView(f);
    QCOMPARE(view->versionLabel()->text(), QStringLiteral("ctrlDesk KX460 V1.0.4"));
    QCOMPARE(view->size(), QSize(991, 537));
    // The mask has exactly the button's rectangle, so it covers the whole button while a check
    // runs. Moving one means moving the other.
    QCOMPARE(view->updateButton()->geometry(), QRect(35, 195, 144, 20));
    QCOMPARE(view->updateMask()->geometry(), QRect(35, 195, 144, 20));
}

void TestAboutView::showsTheDevicesFirmwareRows()
{
    SetupViewFixture f;
    // Taken from the device model rather than written out, so the test follows the model's
    // versions.
    const auto versions = f.device()->model().firmwareVersions();
    auto view = openView(f);
    // Empty and disabled until the device has answered.
    QCOMPARE(rowsOf(*view).names, QStringList(3, QString()));
    QVERIFY(!view->updateButton()->isEnabled());

    // The test first runs the event loop here, which is why the rows above could still be seen
    // empty.
    QTRY_COMPARE(rowsOf(*view).names, (QStringList{"Boot", "Main", "Sub"}));
    QCOMPARE(rowsOf(*view).versions,
             (QStringList{QString::fromStdString(versions[0]), QString::fromStdString(versions[1]),
                          QString::fromStdString(versions[2])}));
    QVERIFY(view->updateButton()->isEnabled());
    QVERIFY(!view->isWaitingForVersions());
    // Exactly one command: opening the view asks for the versions once and sends nothing else.
    QCOMPARE(f.device()->commands(), std::vector<int32_t>{kxdriver::kCmdRequestVersions});
}

void TestAboutView::reportFillsTheRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts"); // "-" = the part is not reported
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("all three") << 1 << QStringList{"V1.02", "V1.10", "V1.03"}
                               << QStringList{"Boot", "Main", "Sub"}
                               << QStringList{"V1.02", "V1.10", "V1.03"} << true;
    QTest::newRow("main and sub only move up")
        << 1 << QStringList{"-", "V2.00", "V2.01"} << QStringList{"Main", "Sub", ""}
        << QStringList{"V2.00", "V2.01", ""} << true;
    // Unlike a part that is not reported, a text with a comma keeps its place. With V1,10 in the
    // middle, row 1 stays blank and Sub remains in row 2, whereas a missing Boot moves Main to row
    // 0 and Sub to row 1.
    QTest::newRow("a comma in a version leaves its row")
        << 1 << QStringList{"V1.02", "V1,10", "V1.03"} << QStringList{"Boot", "", "Sub"}
        << QStringList{"V1.02", "", "V1.03"} << true;
    QTest::newRow("another kind is ignored")
        << 2 << QStringList{"V1.02", "V1.10", "V1.03"} << QStringList{"", "", ""}
        << QStringList{"", "", ""} << false;
}

void TestAboutView::reportFillsTheRows()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, names);
    QFETCH(QStringList, versions);
    QFETCH(bool, enabled);

    // An unplugged device never answers the request: only the report below
    // reaches the view.
    SetupViewFixture f;
    f.device()->unplug();
    auto view = openView(f);
    // Waits until the view has made its request, so the report below arrives as an answer to it.
    QTRY_VERIFY(view->isWaitingForVersions());

    // The strings own the text and the pointers look into them. A fixed array keeps each string
    // where it is; short strings hold their characters inside the object, so moving one would
    // leave its pointer dangling. A part marked "-" keeps its null pointer.
    std::u16string parts[3];
    const char16_t *pointers[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        if (texts[i] == QLatin1String("-"))
            continue;
        parts[i] = texts[i].toStdU16String();
        pointers[i] = parts[i].c_str();
    }
    // From another thread, as the driver reports.
    std::thread driver([&] { view->reportFirmwareVersions(kind, pointers, 0); });
    // After the join the report has been made, and processEvents then lets this thread act on it.
    // Labels may only be changed on the GUI thread, so the texts are read after both steps.
    driver.join();
    QCoreApplication::processEvents();
    QCOMPARE(rowsOf(*view).names, names);
    QCOMPARE(rowsOf(*view).versions, versions);
    QCOMPARE(view->updateButton()->isEnabled(), enabled);

    // A report without texts changes nothing.
    view->reportFirmwareVersions(1, nullptr, 0);
    QCoreApplication::processEvents();
    QCOMPARE(rowsOf(*view).names, names);
}

void TestAboutView::noAnswerShowsCannotGetVersion()
{
    SetupViewFixture f;
    f.device()->unplug();
    // With 50 ms the time-out comes well within QTRY's wait. The row names appear even without an
    // answer, but the button stays disabled because no version is known.
    auto view = openView(f, 50);
    QTRY_COMPARE(rowsOf(*view).versions, QStringList(3, QStringLiteral("cannot get version.")));
    QCOMPARE(rowsOf(*view).names, (QStringList{"Boot", "Main", "Sub"}));
    QVERIFY(!view->updateButton()->isEnabled());

    // A report that comes later still fills the rows and enables the button.
    f.device()->plug();
    view->slotFirmwareVersionRequest();
    QTRY_VERIFY(view->updateButton()->isEnabled());
    QCOMPARE(rowsOf(*view).versions[1],
             QString::fromStdString(f.device()->model().firmwareVersions()[1]));
}

void TestAboutView::withoutDeviceInterfaceNothingIsAsked()
{
    // An empty factory gives a SetupData without a driver. Even the explicit request below must
    // then leave the view not waiting, with its rows blank.
    SetupData setup{SetupData::DriverFactory()};
    AboutView view(nullptr, &setup, nullptr);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.setFirmwareTimeout(20);
    view.show();
    view.slotFirmwareVersionRequest();
    QVERIFY(!view.isWaitingForVersions());
    QCOMPARE(rowsOf(view).versions, QStringList(3, QString()));
    QVERIFY(!view.updateButton()->isEnabled());
}

void TestAboutView::deviceInterfaceIsHeldWhileOpen()
{
    SetupViewFixture f;
    // The references the device holds now, read without changing them.
    const auto references = [&f] {
        const uint32_t counted = f.device()->AddRef();
        f.device()->Release();
        return counted - 1;
    };
    // Read after the fixture has taken its own references, so the difference below is the view's
    // alone: one more while it is open, and none left once the inner scope has destroyed it.
    const uint32_t before = references();
    {
        const auto view = openView(f);
        QCOMPARE(references(), before + 1);
    }
    QCOMPARE(references(), before);
}

void TestAboutView::updateButtonMasksAndBlindsUntilTheCheckEnds_data()
{
    QTest::addColumn<bool>("inUseByOther");
    QTest::addColumn<bool>("blindAfter");
    QTest::newRow("device free") << false << false;
    // The lock is released in both cases when the check ends, but the other areas stay blind if
    // another program still has the device.
    QTest::newRow("device taken by another program") << true << true;
}

void TestAboutView::updateButtonMasksAndBlindsUntilTheCheckEnds()
{
    QFETCH(bool, inUseByOther);
    QFETCH(bool, blindAfter);
    SetupViewFixture f;
    auto view = openView(f);
    // A click on a disabled button does nothing, so the firmware report has to arrive first.
    QTRY_VERIFY(view->updateButton()->isEnabled());
    f.setup->setInUseByOther(inUseByOther);
    // Created after setInUseByOther, so a signal caused by that call isn't counted and the single
    // one expected below comes from the click.
    QSignalSpy blind(f.setup.get(), &SetupData::blindEnabled);

    QTest::mouseClick(view->updateButton(), Qt::LeftButton);
    // Running: masked, checked, the other areas blind and held so.
    QVERIFY(view->updateMask()->isVisible());
    QVERIFY(view->updateButton()->isChecked());
    QVERIFY(f.setup->blind());
    QVERIFY(f.setup->blindLock());
    QCOMPARE(blind.size(), 1);

    // Ended: nothing answers on the update server's port.
    m_messages.clear();
    QTRY_VERIFY(!view->updateMask()->isVisible());
    QCOMPARE(m_messages, QStringList{UpdateMessages::internetError()});
    QVERIFY(!view->updateButton()->isChecked());
    QVERIFY(!f.setup->blindLock());
    QCOMPARE(f.setup->blind(), blindAfter);
}

void TestAboutView::creditsComeAndGo()
{
    SetupViewFixture f;
    auto view = openView(f);
    QVERIFY(!view->credits());

    // A point outside the credits spot. The same point closes the credits further down, which
    // shows that opening depends on the place and closing does not.
    QMouseEvent elsewhere = leftPress(view.get(), QPoint(600, 450));
    QCoreApplication::sendEvent(view.get(), &elsewhere);
    QVERIFY(!view->credits());

    QMouseEvent spot = leftPress(view.get(), AboutView::creditsSpot().center());
    QCoreApplication::sendEvent(view.get(), &spot);
    QVERIFY(view->credits());
    QVERIFY(view->credits()->isVisible());
    QCOMPARE(view->credits()->pos(), QPoint(300, 100));

    // The next press anywhere removes them.
    QMouseEvent next = leftPress(view.get(), QPoint(600, 450));
    QCoreApplication::sendEvent(view.get(), &next);
    QVERIFY(!view->credits());

    // An update check removes them too.
    QCoreApplication::sendEvent(view.get(), &spot);
    QVERIFY(view->credits());
    // The slot is called directly with the button's checked state, as a click would do.
    view->slotUpdateButtonClicked(true);
    QVERIFY(!view->credits());
}

void TestAboutView::creditsScrollAndFade()
{
    // The parent is never shown; the credits' timer runs all the same.
    QWidget parent;
    EasterEgg credits(&parent);
    QVERIFY(!credits.lines().isEmpty());
    QCOMPARE(credits.offset(), 0);
    // The timer moves the lines up.
    QTRY_VERIFY(credits.offset() > 0);
    // Lines fade at both edges and are opaque in the middle.
    QCOMPARE(credits.opacityAt(0), 0.0);
    QCOMPARE(credits.opacityAt(credits.height()), 0.0);
    QCOMPARE(credits.opacityAt(credits.height() / 2), 1.0);
    QVERIFY(credits.opacityAt(10) > 0.0 && credits.opacityAt(10) < 1.0);
    // After a whole pass it starts over.
    const int start = credits.offset();
    int steps = 0;
    // Advancing by hand avoids waiting for a whole pass in real time. The limit of 100000 steps
    // turns a missing restart into a failure instead of an endless loop.
    while (credits.offset() >= start && steps < 100000) {
        credits.advance();
        ++steps;
    }
    QVERIFY(steps < 100000);
    QVERIFY(credits.offset() < start);
}

void TestAboutView::goingAwayDuringAReportDoesNotDeadlock()
{
    ReportingDevice device;
    SetupData setup([&device]() -> kxdriver::IDriverUnknown * {
        return static_cast<kxdriver::IMemoryApi *>(&device);
    });
    // The view is not shown: its constructor already registers the status observer, as the next
    // check confirms.
    auto view = std::make_unique<AboutView>(nullptr, &setup, nullptr);
    QVERIFY(device.observer.load());

    // The driver's receive thread: holding its lock, it reports just as the
    // view starts to go away.
    std::atomic<bool> reporting{false};
    // The thread takes the lock, waits until UnadviseStatus has been entered, and then reports
    // while the other thread is blocked on that lock. If the report itself had to wait for that
    // thread, neither could go on, and the lock attempt would time out after 10 s.
    std::thread driver([&device, &reporting] {
        std::lock_guard lock(device.registry);
        reporting = true;
        while (!device.unadviseEntered)
            std::this_thread::yield();
        const std::u16string v = u"V9.99";
        // The texts live only until the lambda ends, so the observer can't keep these pointers
        // after Notify returns.
        const char16_t *texts[3] = {v.c_str(), v.c_str(), v.c_str()};
        // Still set at this point, because UnadviseStatus clears it only once it has the lock or
        // has given up.
        if (kxdriver::IStatusObserver *o = device.observer.load())
            o->Notify(kxdriver::kStatusVersions, texts, 0);
    });
    // The view may go only when the driver holds the lock. Otherwise the removal could finish
    // first, and the driver would find no observer to report to.
    while (!reporting)
        std::this_thread::yield();
    view.reset();
    driver.join();
    QVERIFY(!device.unadviseTimedOut);
    QVERIFY(!device.observer.load());
}

void TestAboutView::updateGoesOnOnlyWhileTheDeviceLinkIsUp_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("messages");
    // Up: the chosen package is downloaded (and is missing on the server).
    QTest::newRow("link up") << 1 << QStringList{UpdateMessages::networkError()};
    QTest::newRow("link down: ends silently after the dialog") << 0 << QStringList{};
}

void TestAboutView::updateGoesOnOnlyWhileTheDeviceLinkIsUp()
{
    QFETCH(int, state);
    QFETCH(QStringList, messages);
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath("shared/xml")));
    PythonServer http;
    QVERIFY2(http.startHttp(root.path()), http.log().constData());
    QFile document(root.filePath("shared/xml/KX460.xml"));
    QVERIFY(document.open(QIODevice::WriteOnly));
    // Written after the server has started, since the package address contains the server's
    // address. The package itself is never created, so the download is bound to fail.
    document.write(
        QStringLiteral(
            "<u><os type=\"linux64\"><updater type=\"firmware\" key=\"Main\" ver=\"01000000\">"
            "<file>%1</file></updater></os></u>")
            .arg(http.url("/missing.zip"))
            .toUtf8());
    document.close();
    QTemporaryDir downloads;
    MySettings settings;
    settings.setValue(UpdateSettings::kServerKey, http.url());
    settings.setValue(PreferenceKeys::kDownload, downloads.path());
    int dialogs = 0;
    // Stands in for the user pressing start in the dialog. It captures a local counter by
    // reference, so it is removed at the end, before that counter goes.
    ConfirmUpdate::setDialogHook([&dialogs](ConfirmUpdateDlg &dialog) {
        ++dialogs;
        dialog.onStart();
        return dialog.result();
    });

    ReportingDevice device;
    device.state = state;
    SetupData setup([&device]() -> kxdriver::IDriverUnknown * {
        return static_cast<kxdriver::IMemoryApi *>(&device);
    });
    AboutView view(nullptr, &setup, nullptr);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.show();
    m_messages.clear();
    // Set up before the check starts, so the finish signal can't be missed. The wait is longer
    // than usual because a real server has to deliver the document and refuse the package.
    QSignalSpy finish(view.confirmUpdate(), &ConfirmUpdate::finish);
    view.slotUpdateButtonClicked(true);
    QVERIFY(view.updateMask()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 20000);
    QVERIFY(!view.updateMask()->isVisible());
    // One dialog is expected in both cases. With the link down this shows that the update stopped
    // after the dialog, not because the document failed to arrive. The messages are printed on
    // failure to tell why.
    QVERIFY2(dialogs == 1, qPrintable(m_messages.join(';')));
    QCOMPARE(m_messages, messages);

    ConfirmUpdate::setDialogHook({});
    // Puts back the closed port, which the other tests count on for a check that fails at once.
    settings.setValue(UpdateSettings::kServerKey, m_closedServer);
}

void TestAboutView::frontPanelDrawingShowsEveryAnalogInput()
{
    // The input sockets of the front-panel drawing (the panel at 462, 72,
    // 490 by 150; its inputs lie left of the level meters): each is a ring
    // around a near-black round hole, counted as dark round patches.
    const QImage page = QImage(QStringLiteral(":/images/kx_460_back_about.png"))
                            .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    const QRect inputs(462, 72, 240, 150);
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 24; };
    // One flag per pixel of the rectangle, row by row from its top left corner: pixel (470, 74) is
    // at (74 - 72) * 240 + 470 - 462 = 488.
    QVector<bool> seen(qsizetype(inputs.width()) * inputs.height());
    int sockets = 0;
    // QRect's bottom and right are the last pixels inside, so both loops include them: rows 72 to
    // 221 and columns 462 to 701.
    for (int y = inputs.top(); y <= inputs.bottom(); ++y) {
        for (int x = inputs.left(); x <= inputs.right(); ++x) {
            if (!dark(x, y) || seen[(y - inputs.top()) * inputs.width() + x - inputs.left()])
                continue;
            // Flood the patch and measure it.
            QRect box(x, y, 1, 1);
            int size = 0;
            QList<QPoint> open{QPoint(x, y)};
            seen[(y - inputs.top()) * inputs.width() + x - inputs.left()] = true;
            // A list of open points takes the place of recursion. A pixel is marked as seen when
            // it is added, not when it is taken, so it enters once and size counts it once.
            while (!open.isEmpty()) {
                const QPoint p = open.takeLast();
                ++size;
                box = box.united(QRect(p, QSize(1, 1)));
                // Only the four direct neighbours count, so patches that touch at a corner stay
                // separate.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    const int at = (n.y() - inputs.top()) * inputs.width() + n.x() - inputs.left();
                    // The rectangle test must come first. Just outside the left edge, (461, 73)
                    // gives index 239, which is the last pixel of the row above, and other outside
                    // points give an index beyond the flags.
                    if (inputs.contains(n) && !seen[at] && dark(n.x(), n.y())) {
                        seen[at] = true;
                        open << n;
                    }
                }
            }
            // A full disc fills about 78 percent of its box and a thin ring far less. In a box of
            // 20 by 20 a disc has about 314 pixels, above the 200 required, while a ring 2 pixels
            // wide has about 113. The width limits drop small marks and large dark areas, and the
            // difference of at most 2 drops bars.
            const bool round = qAbs(box.width() - box.height()) <= 2 && box.width() >= 10
                && box.width() <= 30 && size > box.width() * box.height() / 2;
            if (round)
                ++sockets;
        }
    }
    QCOMPARE(sockets, MixerParamMap::kAnalogChannels);
}

QTEST_MAIN(TestAboutView)
#include "tst_aboutview.moc"
