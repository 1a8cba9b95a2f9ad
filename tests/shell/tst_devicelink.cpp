// The device link around SetupData as the user sees it: the two masks, device
// gone and present, re-initialisation, the lock by another program and its
// delayed warning, and a failing attach.

#include "ShellFixture.h"
#include "app/MaskWidget.h"
#include "device/CustomEventTypes.h"
#include "device/StatusObserverEvent.h"

#include <QMouseEvent>
#include <QSettings>
#include <QtTest>

namespace {

// Plays device reports and lock events against the main window and checks which mask lies over the
// views, which message boxes appear and which calls reach the driver. A test unplugs or plugs the
// in-process device or posts a lock event, then waits for the mask or the lock flag, since the
// change is handled later in the event loop. A missing device and an unusable one have different
// masks, but both leave the setup blind until a re-initialisation succeeds. This list is the fixed
// start of that call sequence, in order.
const QStringList kReinitialisation = {"attach", "cmd 13", "cmd 11", "cmd 12", "cmd 9"};

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject
{
public:
    explicit PressCounter(QWidget *target) { target->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        // Lets the event go on, so counting does not change where a press ends up.
        return false;
    }
};

// Returns before the window has seen the event, hence the waits in the callers. The event has to
// come from new, because the queue deletes it after delivery.
void post(MainWindow *window, QEvent::Type type)
{
    QCoreApplication::postEvent(window, new QEvent(type));
}

// Gives the full call log of one re-initialisation. The mix counts from 0 and is sent twice: for 2
// the list ends with Set 71/0=2 opt0, Set 70/0=2 opt0, begin. Tests compare whole lists, so an
// extra, missing or swapped call fails.
QStringList reinitialisation(int mix)
{
    return kReinitialisation
        + QStringList{QStringLiteral("Set 71/0=%1 opt0").arg(mix),
                      QStringLiteral("Set 70/0=%1 opt0").arg(mix), QStringLiteral("begin")};
}

// Takes the device out and plugs it back in while attaching fails, with the
// driver's call log cleared in between.
void returnWithFailingAttach(ShellFixture &f)
{
    // Set before the device returns, so that the next attach is sure to meet it. The plug report
    // may still be waiting when this function ends; callers have to wait for its effect.
    f.device.device()->setAttachFault(true);
    f.device.device()->unplug();
    QTRY_VERIFY(f.areas()->isNoDeviceShown());
    f.device.clearCalls();
    f.device.device()->plug();
}

} // namespace

class TestDeviceLink : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and data row. It removes the setting that
    // useDriverOffShowsNoMask() stores, which would otherwise last beyond that test.
    void init() { QSettings("Varnak", "RU Daviza").remove("useDriver"); }

    void startWithoutDevice();
    void startWithoutDriverComponent();
    void deviceGoneAndBack_data();
    void deviceGoneAndBack();
    void presentIsIgnoredWhileTakenByAnother();
    void lockedStartUntilGranted();
    void anotherProgramTakesTheDevice();
    void inUseWarningOnlyOnce();
    void attachFailureWarnsAfterADelay();
    void attachFailureUnderNoDeviceMaskStaysSilent();
    void fastUnplugPlugEndsReadyWithoutAWarning_data();
    void fastUnplugPlugEndsReadyWithoutAWarning();
    void attachFailureWarningGoesWithALaterSuccess_data();
    void attachFailureWarningGoesWithALaterSuccess();
    void useDriverOffShowsNoMask();
    void closeAndDestructionTalkToTheDriver();
};

void TestDeviceLink::startWithoutDevice()
{
    // The device is out before the window is built, so the mask has to come from the start itself
    // and not from a removal report.
    ShellFixture f(false);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));

    MaskWidget *mask = f.areas()->mask();
    QVERIFY(mask);
    QVERIFY(f.areas()->isNoDeviceShown());
    QCOMPARE(mask->text(), QStringLiteral("No device found."));
    QCOMPARE(mask->colour(), QColor(17, 17, 17, 255));
    QVERIFY(mask->isVisible());
    QVERIFY(f.setup()->blind());
    QCOMPARE(mask->geometry(), QRect(0, 29, 995, 539));

    // The views under the mask get no presses; the tool area does.
    PressCounter tool(f.area("ToolArea"));
    PressCounter mixer(f.area("MixerArea"));
    PressCounter daw(f.area("DawMasterArea"));
    // Sent to the native window, so that the widget under the point is looked up as for a real
    // click; a press sent straight to a widget would bypass the mask. Each release frees the
    // mouse, or the pressed widget would get the next press too. The one press counted in the tool
    // area shows that presses do arrive.
    QTest::mousePress(f.window->windowHandle(), Qt::LeftButton, {}, QPoint(300, 14));
    QTest::mouseRelease(f.window->windowHandle(), Qt::LeftButton, {}, QPoint(300, 14));
    QTest::mousePress(f.window->windowHandle(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseRelease(f.window->windowHandle(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mousePress(f.window->windowHandle(), Qt::LeftButton, {}, QPoint(900, 300));
    QTest::mouseRelease(f.window->windowHandle(), Qt::LeftButton, {}, QPoint(900, 300));
    QCOMPARE(tool.presses, 1);
    QCOMPARE(mixer.presses, 0);
    QCOMPARE(daw.presses, 0);
}

void TestDeviceLink::startWithoutDriverComponent()
{
    // No driver at all: the "no device" state, nothing to talk to.
    MainWindow window([]() -> kxdriver::IDriverUnknown * { return nullptr; });
    window.show();
    QVERIFY(window.areaManager()->isNoDeviceShown());
    QCOMPARE(window.size(), QSize(995, 568));
    post(&window, CustomEventTypes::kDeviceGranted);
    QTRY_VERIFY(!window.isLocked());
    QVERIFY(window.areaManager()->isNoDeviceShown());
    QVERIFY(window.close());
}

void TestDeviceLink::deviceGoneAndBack_data()
{
    QTest::addColumn<int>("mix");
    QTest::newRow("mix 1") << 0;
    QTest::newRow("mix 3") << 2;
}

void TestDeviceLink::deviceGoneAndBack()
{
    QFETCH(int, mix);
    ShellFixture f;
    f.window->show();
    QVERIFY(!f.areas()->mask());
    // The re-initialisation has to send the mix in use: the row "mix 3" sets 2 here and expects 2
    // in both Set calls.
    f.setup()->setOutputChannel(mix);

    f.device.device()->unplug();
    QTRY_VERIFY(f.areas()->isNoDeviceShown());
    QVERIFY(f.setup()->blind());

    f.device.clearCalls();
    f.device.device()->plug();
    QTRY_VERIFY(!f.areas()->mask());
    QVERIFY(!f.setup()->blind());
    QCOMPARE(f.device.calls(), reinitialisation(mix));
    QCOMPARE(f.device.device()->identification(), std::string("EDITOR\n1.0.4"));
}

void TestDeviceLink::presentIsIgnoredWhileTakenByAnother()
{
    ShellFixture f;
    f.window->show();
    post(f.window.get(), CustomEventTypes::kDeviceRequested);
    QTRY_VERIFY(f.window->isLocked());
    f.device.device()->unplug();
    QTRY_VERIFY(f.areas()->isNoDeviceShown());

    f.device.clearCalls();
    f.device.device()->plug();
    // The plug report has been handled once a later posted event arrives.
    QCoreApplication::sendPostedEvents(f.areas());
    // Both checks are for something that must not happen. A waiting macro would pass at once, so
    // they rely on the events having been delivered above.
    QVERIFY(f.areas()->isNoDeviceShown());
    QVERIFY(f.device.calls().isEmpty());

    post(f.window.get(), CustomEventTypes::kDeviceGranted);
    QTRY_VERIFY(!f.areas()->mask());
    // The earlier plug report was passed over, so the grant has to start the re-initialisation
    // instead.
    QCOMPARE(f.device.calls(), reinitialisation(0));
}

void TestDeviceLink::lockedStartUntilGranted()
{
    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->show();
    post(f.window.get(), CustomEventTypes::kLockedStart);
    QTRY_VERIFY(f.window->isLocked());
    QVERIFY(f.areas()->mask());
    QVERIFY(!f.areas()->isNoDeviceShown());
    // Half transparent and without text, unlike the opaque no-device mask with its message.
    QCOMPARE(f.areas()->mask()->colour(), QColor(64, 64, 64, 128));
    QVERIFY(f.areas()->mask()->text().isEmpty());
    QVERIFY(f.setup()->inUseByOther());
    QVERIFY(f.setup()->blind());

    post(f.window.get(), CustomEventTypes::kDeviceGranted);
    QTRY_VERIFY(!f.window->isLocked());
    QVERIFY(!f.areas()->mask());
    QVERIFY(!f.setup()->inUseByOther());
    QVERIFY(!f.setup()->blind());
    // The log also holds what was called before the grant, so it is cut at the first attach. An
    // attach made earlier would leave more than the expected list, so this also shows that the
    // grant caused the only one.
    QCOMPARE(f.device.calls().mid(f.device.calls().indexOf("attach")), reinitialisation(0));
}

void TestDeviceLink::anotherProgramTakesTheDevice()
{
    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->show();

    post(f.window.get(), CustomEventTypes::kDeviceRequested);
    QTRY_VERIFY(f.window->isLocked());
    QVERIFY(f.areas()->mask());
    QVERIFY(!f.areas()->isNoDeviceShown());

    // Given back before the warning is due: when it comes due, nothing shows.
    post(f.window.get(), CustomEventTypes::kDeviceGranted);
    QTRY_VERIFY(!f.window->isLocked());
    // Called directly instead of waiting out the long delay set above.
    f.window->showCannotUseMsg();
    QVERIFY(!f.window->cannotUseBox());
    QVERIFY(f.window->findChildren<MyMessageBox *>().isEmpty());
    QVERIFY(!f.areas()->mask());
}

void TestDeviceLink::inUseWarningOnlyOnce()
{
    ShellFixture f;
    f.window->setCannotUseDelay(20);
    f.window->show();

    post(f.window.get(), CustomEventTypes::kDeviceRequested);
    QTRY_VERIFY(f.window->cannotUseBox());
    MyMessageBox *box = f.window->cannotUseBox();
    QCOMPARE(box->text(),
             QStringLiteral("Cannot use USB port; it is being used by another application."));
    QCOMPARE(box->windowTitle(), QStringLiteral("ctrlDesk KX460"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Yes));
    QVERIFY(box->isModal());

    // Asked again while still locked, and the user dismissed the box: still one.
    box->hide();
    post(f.window.get(), CustomEventTypes::kDeviceRequested);
    QTRY_VERIFY(f.window->isLocked());
    // The hidden box still belongs to the window, so this call must keep to it rather than build
    // another: one child, same pointer.
    f.window->showCannotUseMsg();
    QCOMPARE(f.window->findChildren<MyMessageBox *>().size(), 1);
    QCOMPARE(f.window->cannotUseBox(), box);

    // Granted: the box goes with the lock.
    post(f.window.get(), CustomEventTypes::kDeviceGranted);
    // Both the window's pointer and the child object have to go; box must not be used from here
    // on.
    QTRY_VERIFY(!f.window->cannotUseBox());
    QTRY_VERIFY(f.window->findChildren<MyMessageBox *>().isEmpty());
}

void TestDeviceLink::attachFailureWarnsAfterADelay()
{
    ShellFixture f;
    f.window->show();
    BoxRecorder boxes;
    returnWithFailingAttach(f);

    QTRY_COMPARE(
        boxes.texts,
        QStringList{"Failed to communicate to KX460.\nPlease restart KX460 and ctrlDesk."});
    // A failed attach ends the sequence: no command, Set or begin follows it.
    QCOMPARE(f.device.calls(), QStringList{"attach"});
    QVERIFY(f.areas()->mask());
    QVERIFY(!f.areas()->isNoDeviceShown());
    QVERIFY(f.setup()->blind());

    // The next successful re-initialisation clears the failure.
    f.device.device()->setAttachFault(false);
    post(f.window.get(), CustomEventTypes::kDeviceGranted);
    QTRY_VERIFY(!f.areas()->mask());
    QVERIFY(!f.setup()->blind());
    QCOMPARE(boxes.texts.size(), 1);
}

// The device is missing and attaching would fail as well: the no-device mask stays, and no message
// is added to it.
void TestDeviceLink::attachFailureUnderNoDeviceMaskStaysSilent()
{
    ShellFixture f(false);
    BoxRecorder boxes;
    f.device.device()->setAttachFault(true);
    f.areas()->showDisable(true);
    QVERIFY(f.areas()->isNoDeviceShown());
    QVERIFY(boxes.texts.isEmpty());
}

void TestDeviceLink::fastUnplugPlugEndsReadyWithoutAWarning_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("endPlugged");
    QTest::newRow("8 ms cycles, plugged") << 8 << true;
    QTest::newRow("2 ms cycles, plugged") << 2 << true;
    QTest::newRow("8 ms cycles, unplugged") << 8 << false;
}

void TestDeviceLink::fastUnplugPlugEndsReadyWithoutAWarning()
{
    // Each report of the device's return is handled when it is already out
    // again, so most re-initialisations fail to attach; only the state at the
    // end of the burst may show.
    QFETCH(int, gapMs);
    QFETCH(bool, endPlugged);
    ShellFixture f;
    f.window->show();
    QVERIFY(!f.areas()->mask());
    BoxRecorder boxes;
    for (int i = 0; i < 50; ++i) {
        f.device.device()->unplug();
        // Reports are handled while this wait runs the event loop, after the unplug of the same
        // round. The report of the previous plug() therefore finds the device out again.
        QTest::qWait(gapMs);
        f.device.device()->plug();
    }
    if (!endPlugged)
        f.device.device()->unplug();
    QTest::qWait(500); // well past the warning's delay

    QCOMPARE(boxes.texts, QStringList());
    if (endPlugged) {
        QVERIFY(!f.areas()->mask());
        QVERIFY(!f.setup()->blind());
    } else {
        QVERIFY(f.areas()->isNoDeviceShown());
        QVERIFY(f.setup()->blind());
    }
}

void TestDeviceLink::attachFailureWarningGoesWithALaterSuccess_data()
{
    QTest::addColumn<bool>("viaReplug");
    QTest::newRow("device out and in again") << true;
    QTest::newRow("device granted again") << false;
}

void TestDeviceLink::attachFailureWarningGoesWithALaterSuccess()
{
    QFETCH(bool, viaReplug);
    ShellFixture f;
    f.window->show();
    BoxRecorder boxes;
    returnWithFailingAttach(f);
    // Failed; the warning is due 100 ms later.
    QVERIFY(QTest::qWaitFor([&] { return f.device.calls().contains("attach"); }, 5000));

    // Has to happen within those 100 ms, before the warning is up. The next attach then succeeds
    // and must call off the pending warning.
    f.device.device()->setAttachFault(false);
    if (viaReplug) {
        f.device.device()->unplug();
        f.device.device()->plug();
    } else {
        post(f.window.get(), CustomEventTypes::kDeviceGranted);
    }
    QVERIFY(QTest::qWaitFor([&] { return !f.areas()->mask(); }, 5000));
    // Three times the delay, so a warning still pending would have shown by now.
    QTest::qWait(300);
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(!f.areas()->mask());
    QVERIFY(!f.setup()->blind());
}

void TestDeviceLink::useDriverOffShowsNoMask()
{
    // Stored before the fixture is built, so that the window starts with the driver switched off.
    QSettings("Varnak", "RU Daviza").setValue("useDriver", 0);
    ShellFixture f(false);
    f.window->show();
    QVERIFY(!f.areas()->mask());
    f.device.clearCalls();
    f.device.device()->plug();
    post(f.window.get(), CustomEventTypes::kDeviceGranted);
    QTRY_VERIFY(!f.window->isLocked());
    f.device.device()->unplug();
    // Delivers what is queued for the area manager, so the check for a mask comes after the unplug
    // report and not before it.
    QCoreApplication::sendPostedEvents(f.areas());
    QVERIFY(!f.areas()->mask());
    // Never re-initialised.
    QVERIFY(!f.device.calls().contains("attach"));
}

void TestDeviceLink::closeAndDestructionTalkToTheDriver()
{
    auto f = std::make_unique<ShellFixture>();
    f->window->show();
    // The parameter change makes IsUnchanged() return 0; closing the window has to bring it back
    // to non-zero.
    f->device.SetParam(16, 0, 40, 0, 0, 1);
    QCOMPARE(f->device.IsUnchanged(), 0);
    QVERIFY(f->window->close());
    QVERIFY(f->device.IsUnchanged() != 0);

    f->device.clearCalls();
    // Destroys the window alone. The device stays in the fixture, so its log and reference count
    // can still be read; the log must show the link ended before the status observer is withdrawn.
    f->window.reset();
    QCOMPARE(f->device.linkCalls(), (QStringList{"end", "unadvise-status"}));
    // Every reference the editor took is given back.
    QCOMPARE(f->device.references(), 0);
}

QTEST_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
