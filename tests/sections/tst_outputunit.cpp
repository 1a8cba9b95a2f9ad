// The mix tabs against the in-process device: selecting by click, by Ctrl+1..4
// and from the setup state; the red frame while a tab is held; dragging one tab
// onto another with the copy question.

#include "BoxAnswers.h"
#include "SectionsFixture.h"

#include "app/MyMessageBox.h"
#include "controls/ToggleButtonController.h"
#include "mixer/OutputTabGroup.h"
#include "mixer/OutputUnit.h"
#include "mixer/ParamId.h"
#include "mixer/TabPage.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives screen coordinates, which is what both QCursor::setPos and dragTo take.
QPoint centreOf(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// A move of the held left button to a global point, with the pointer there
// too (the tab reads the pointer's position).
void dragTo(QWidget *held, const QPoint &global)
{
    QCursor::setPos(global);
    const QPointF local = held->mapFromGlobal(global);
    // A move reports no button of its own, only the left one as still held. It goes straight to
    // the held tab, even for points far outside it, as Qt does for the widget that took the press.
    // sendEvent returns after the tab has handled it, so callers can check the result at once.
    QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(held, &move);
}

} // namespace

class TstOutputUnit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void clickOnTabSelectsMix();
    void shortcutSelectsMix_data();
    void shortcutSelectsMix();
    void followsMixSelectedElsewhere();
    void frameOutline_data();
    void frameOutline();
    void frameWhileTabHeld();
    void dragCopiesAfterQuestion_data();
    void dragCopiesAfterQuestion();

private:
    // One window with the unit on a fresh device, built anew in each test that needs it, so
    // selections and fader values never carry over. The order of the members matters: they are
    // destroyed last to first, so the window goes before the fixture whose SetupData the unit was
    // given.
    struct Host {
        SectionsFixture fixture;
        QWidget window;
        OutputUnit *unit = nullptr;
        Host()
        {
            // The offscreen screen is 800 pixels wide: the unit sits inside it.
            window.resize(800, 568);
            unit = new OutputUnit(&window, fixture.setup());
            unit->move(700, 46);
            // Shown last, because a child widget added to a window that is already visible would
            // itself stay hidden.
            window.show();
        }
    };
};

// Qt Test runs this after every test function and data row, also after a failed check has returned
// early. Both things reset here belong to the whole process, and a leftover would reach the next
// row. Override cursors form a stack, hence the loop until none is left.
void TstOutputUnit::cleanup()
{
    BoxAnswers::set({});
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TstOutputUnit::clickOnTabSelectsMix()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    // Mix 0 is selected at the start, so the click below has to change something to pass.
    QVERIFY(host.unit->tab(0)->isChecked());
    QCOMPARE(host.unit->tab(2)->text(), QStringLiteral("MIX 3"));

    QTest::mouseClick(host.unit->tab(2), Qt::LeftButton);
    QCOMPARE(host.fixture.setup()->outputChannel(), 2);
    QVERIFY(host.unit->tab(2)->isChecked());
    QVERIFY(!host.unit->tab(0)->isChecked());
    // A selection has to reach the device under two ids, one for the DAW and one for the master.
    QCOMPARE(host.fixture.get(ParamId::kDawSelectedMix, 0), 2);
    QCOMPARE(host.fixture.get(ParamId::kMasterSelectedMix, 0), 2);
}

void TstOutputUnit::shortcutSelectsMix_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mix");
    // Keys count from 1 and mixes from 0, so Ctrl+2 stands for mix 1.
    QTest::newRow("Ctrl+2") << int(Qt::Key_2) << 1;
    QTest::newRow("Ctrl+4") << int(Qt::Key_4) << 3;
    QTest::newRow("Ctrl+3") << int(Qt::Key_3) << 2;
}

void TstOutputUnit::shortcutSelectsMix()
{
    QFETCH(int, key);
    QFETCH(int, mix);

    Host host;
    // Starts from a mix other than the expected one, so a shortcut that does nothing fails: Ctrl+4
    // goes from 1 to 3, Ctrl+2 from 3 to 1.
    host.fixture.setup()->setOutputChannel(mix == 3 ? 1 : 3);
    host.window.activateWindow();
    // Qt matches window shortcuts only in the active window; without this wait the key press could
    // go unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(&host.window));

    QTest::keyClick(&host.window, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(host.fixture.setup()->outputChannel(), mix);
    QCOMPARE(host.unit->tabGroup()->currentIndex(), mix);
    QVERIFY(host.unit->tab(mix)->isChecked());
    QCOMPARE(host.fixture.get(ParamId::kDawSelectedMix, 0), mix);
    QCOMPARE(host.fixture.get(ParamId::kMasterSelectedMix, 0), mix);
}

void TstOutputUnit::followsMixSelectedElsewhere()
{
    Host host;
    QSignalSpy changed(host.unit->tabGroup(), &OutputTabGroup::buttonChanged);
    host.fixture.setup()->setOutputChannel(3);
    QVERIFY(host.unit->tab(3)->isChecked());
    QVERIFY(!host.unit->tab(0)->isChecked());
    QCOMPARE(host.unit->tabGroup()->currentIndex(), 3);
    // The group stays silent: the change came from the setup state.
    QCOMPARE(changed.count(), 0);
}

// The size sets the right edge (738, 840 or 942) and the tab sets the notch: its top is 45 + 36 *
// tab and its bottom 34 further down. MIX 3 gives 45 + 72 = 117 and 151. The widget starts at the
// window's origin and is one pixel larger than the outline's largest coordinates, so 840 and 543
// give 841 by 544.
void TstOutputUnit::frameOutline_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("dispSize");
    QTest::addColumn<QPolygon>("outline");
    QTest::addColumn<QRect>("geometry");

    // The first tab's top lies level with the frame's own top at 45, so there is no step above it.
    // The last point is repeated to keep eight points as in the other rows.
    QTest::newRow("MIX 1, small") << 0 << 0
                                  << QPolygon({{738, 45},
                                               {2, 45},
                                               {2, 543},
                                               {737, 543},
                                               {737, 79},
                                               {738, 79},
                                               {738, 79},
                                               {738, 79}})
                                  << QRect(0, 0, 739, 544);
    QTest::newRow("MIX 3, medium") << 2 << 1
                                   << QPolygon({{840, 117},
                                                {839, 117},
                                                {839, 45},
                                                {2, 45},
                                                {2, 543},
                                                {839, 543},
                                                {839, 151},
                                                {840, 151}})
                                   << QRect(0, 0, 841, 544);
    QTest::newRow("MIX 4, large") << 3 << 2
                                  << QPolygon({{942, 153},
                                               {941, 153},
                                               {941, 45},
                                               {2, 45},
                                               {2, 543},
                                               {941, 543},
                                               {941, 187},
                                               {942, 187}})
                                  << QRect(0, 0, 943, 544);
    QTest::newRow("MIX 2, unknown size counts as small") << 1 << 7
                                                         << QPolygon({{738, 81},
                                                                      {737, 81},
                                                                      {737, 45},
                                                                      {2, 45},
                                                                      {2, 543},
                                                                      {737, 543},
                                                                      {737, 115},
                                                                      {738, 115}})
                                                         << QRect(0, 0, 739, 544);
}

void TstOutputUnit::frameOutline()
{
    QFETCH(int, tab);
    QFETCH(int, dispSize);
    QFETCH(QPolygon, outline);
    QFETCH(QRect, geometry);

    QWidget window;
    // Built directly on a bare window: the outline depends on the tab and the size alone, without
    // a unit or a device.
    auto *page = new TabPage(&window, tab, dispSize);
    QCOMPARE(page->polygon(), outline);
    QCOMPARE(page->geometry(), geometry);
    // Closing the frame is enough to delete it, and the mouse passes through to the widgets it
    // covers.
    QVERIFY(page->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(page->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TstOutputUnit::frameWhileTabHeld()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    ToggleButtonController *tab = host.unit->tab(1);

    QCursor::setPos(centreOf(tab));
    QTest::mousePress(tab, Qt::LeftButton);
    // A QPointer turns null when its object is deleted, so the check after the release can tell
    // deletion from mere hiding.
    QPointer<TabPage> page = host.unit->tabPage();
    QVERIFY(page);
    QCOMPARE(page->parentWidget(), &host.window);
    QVERIFY(page->isVisible());
    QCOMPARE(page->polygon(), TabPage::outline(1, host.fixture.setup()->dispSize()));

    // Leaving the tab hides the frame, coming back shows it.
    dragTo(tab, centreOf(tab) + QPoint(0, 200));
    QVERIFY(!page->isVisible());
    dragTo(tab, centreOf(tab));
    QVERIFY(page->isVisible());

    QTest::mouseRelease(tab, Qt::LeftButton);
    // The unit lets go of the frame at once, but a widget deleted on close goes through
    // deleteLater, so its end needs the event loop and a retrying check.
    QVERIFY(!host.unit->tabPage());
    QTRY_VERIFY(!page);

    // The meter view shows no frame.
    host.fixture.setup()->setViewType(1);
    QTest::mousePress(tab, Qt::LeftButton);
    QVERIFY(!host.unit->tabPage());
    QTest::mouseRelease(tab, Qt::LeftButton);
}

void TstOutputUnit::dragCopiesAfterQuestion_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("held");
    // The tab released over, or -1 for a point outside every tab.
    QTest::addColumn<int>("over");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("copied");
    // Releasing over the held tab itself is a click on it.
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("MIX 1 onto MIX 3, Yes")
        << 0 << 0 << 2 << true << QStringLiteral("Copy Mix 1 settings to Mix 3 settings?") << true
        << 0;
    // The source here is not the selected mix, and mix 0 stays selected afterwards: a drag between
    // tabs copies without selecting.
    QTest::newRow("MIX 4 onto MIX 2, Yes")
        << 0 << 3 << 1 << true << QStringLiteral("Copy Mix 4 settings to Mix 2 settings?") << true
        << 0;
    QTest::newRow("MIX 1 onto MIX 2, No")
        << 0 << 0 << 1 << false << QStringLiteral("Copy Mix 1 settings to Mix 2 settings?") << false
        << 0;
    // The answer stands ready as Yes, but the empty question means that no box may come up at all.
    QTest::newRow("MIX 2 away and back onto itself")
        << 0 << 1 << 1 << true << QString() << false << 1;
    QTest::newRow("MIX 1 released outside the tabs")
        << 0 << 0 << -1 << true << QString() << false << 0;
    QTest::newRow("meter view: MIX 1 onto MIX 3, Yes")
        << 1 << 0 << 2 << true << QStringLiteral("Copy Mix 1 settings to Mix 3 settings?") << true
        << 0;
}

void TstOutputUnit::dragCopiesAfterQuestion()
{
    QFETCH(int, viewType);
    QFETCH(int, held);
    QFETCH(int, over);
    QFETCH(bool, answerYes);
    QFETCH(QString, question);
    QFETCH(bool, copied);
    QFETCH(int, selectedAfter);

    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.fixture.setup()->setViewType(viewType);
    const int from = held;
    // With no target tab, the mix after the held one is watched instead: held 0 gives 1, and held
    // 3 would wrap to 0.
    const int to = over >= 0 ? over : (held + 1) % 4;
    // Values only the source mix holds: an input fader, the DAW fader, the
    // master fader.
    host.fixture.set(quint16(ParamId::kInputFaderBase + from), 0, 77);
    host.fixture.set(quint16(ParamId::kDawFaderBase + from), 0, 60);
    host.fixture.set(quint16(ParamId::kMasterFaderBase + from), 0, 40);
    // Read after the writes above, so when a tab is dropped onto itself this is already 77.
    const int inputBefore = host.fixture.get(quint16(ParamId::kInputFaderBase + to), 0);

    QStringList asked;
    // The handler refers to this function's locals, so it must not be called once the function has
    // returned; cleanup() replaces it straight afterwards.
    BoxAnswers::set([&](MyMessageBox &box) {
        asked << box.text();
        return answerYes ? QMessageBox::Yes : QMessageBox::No;
    });

    ToggleButtonController *tab = host.unit->tab(held);
    // The outside point lies 150 pixels left of the unit, which sits at x 700, so it is at x 550
    // and still within the window.
    const QPoint target =
        over >= 0 ? centreOf(host.unit->tab(over)) : host.unit->mapToGlobal(QPoint(-150, 60));
    QCursor::setPos(centreOf(tab));
    QTest::mousePress(tab, Qt::LeftButton);
    // Out to the left of the tabs first, then to the target.
    dragTo(tab, host.unit->mapToGlobal(QPoint(-100, 70)));
    // One move off the held tab is enough to start the drag, before any other tab is reached.
    QVERIFY(host.unit->isDragging());
    dragTo(tab, target);
    // The held tab gets the release too, so the target is given in that tab's coordinates and may
    // lie outside its rectangle.
    QTest::mouseRelease(tab, Qt::LeftButton, {}, tab->mapFromGlobal(target));

    // No wait comes before this, so the question must be asked and answered while the release is
    // being handled. Comparing the whole list also catches a second question.
    QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(host.fixture.get(quint16(ParamId::kInputFaderBase + to), 0),
             copied ? 77 : inputBefore);
    if (copied) {
        QCOMPARE(host.fixture.get(quint16(ParamId::kDawFaderBase + to), 0), 60);
        QCOMPARE(host.fixture.get(quint16(ParamId::kMasterFaderBase + to), 0), 40);
    }
    QCOMPARE(host.fixture.setup()->outputChannel(), selectedAfter);
    QVERIFY(!host.unit->isDragging());
    QVERIFY(!host.unit->tabPage());
    // The drag must take back any cursor it set by itself; cleanup() would hide a leftover, so it
    // is checked here.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Widgets need a QApplication, which this macro creates; the GUILESS variant makes only a
// QCoreApplication.
QTEST_MAIN(TstOutputUnit)
#include "tst_outputunit.moc"
