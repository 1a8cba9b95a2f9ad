// Image buttons and exclusive groups: rows shown per state, toggling on
// release or on press, inverted buttons, device reports that never reach the
// toggled(bool) slots, push buttons that disarm when left.

#include "ControlTestSupport.h"

#include "controls/ButtonGroup.h"
#include "controls/PushButtonController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/ToggleButtonController.h"

#include <QSignalSpy>
#include <QTest>

using namespace ControlTest;

namespace {

// The device counts the opposite way to a mute button, so the mute test inverts its button: device
// 1 shows as unchecked, device 0 as checked.
constexpr uint16_t kInputOnMix1 = 11; // 1 sounding, 0 muted
constexpr uint16_t kHpf = 3;

} // namespace

// The row pictures are written once, while window and device are made anew for each test. Buttons
// are children of m_window and get hand-made mouse events; the outcome is read from signal spies,
// currentRow(), grabbed pixels and the device's values.
class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sizeAndRowsFromThePicture();
    void toggleOnRelease();
    void draggingOffLeavesItUnchanged();
    void toggleWritesToTheDevice();
    void muteShowsTheInverseAndReportsStaySilent();
    void simpleToggleFlipsOnEveryPress();
    void pushButtonDisarmsWhenLeft();
    void groupIsExclusive();
    void groupSelectsProgrammatically();
    void missingPictureDoesNotCrash();

private:
    // Deletes its directory when destroyed, so the picture paths below stay valid for as long as
    // the test object lives.
    QTemporaryDir m_dir;
    QString m_threeRows;
    QString m_fourRows;
    QWidget *m_window = nullptr;
    LocalDevice *m_device = nullptr;
};

void TestButtons::initTestCase()
{
    // Checked first because writeRowPicture() does not look at whether saving worked.
    QVERIFY(m_dir.isValid());
    // The colour tells which row is drawn: black is off, green on, blue pressed, and gray in the
    // second picture disabled. Three rows of 12 make a picture 36 high, four make 48.
    m_threeRows = writeRowPicture(m_dir, QStringLiteral("three.png"), QSize(20, 12),
                                  {Qt::black, Qt::green, Qt::blue});
    m_fourRows = writeRowPicture(m_dir, QStringLiteral("four.png"), QSize(20, 12),
                                 {Qt::black, Qt::green, Qt::blue, Qt::gray});
}

void TestButtons::init()
{
    m_device = new LocalDevice;
    m_window = new QWidget;
    m_window->resize(300, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestButtons::cleanup()
{
    // Takes its child buttons with it, so the bound ones are gone before the device is deleted.
    delete m_window;
    m_window = nullptr;
    delete m_device;
    m_device = nullptr;
}

void TestButtons::sizeAndRowsFromThePicture()
{
    auto *plain = new ToggleButtonController(m_window, QPoint(5, 6), m_threeRows);
    // The last argument announces the fourth, disabled row. It matters for the size: 48 over four
    // rows and 36 over three both give a button 12 high.
    auto *withDisabled = new ToggleButtonController(m_window, QPoint(40, 6), m_fourRows, true);
    QCOMPARE(plain->geometry(), QRect(5, 6, 20, 12));
    QCOMPARE(withDisabled->geometry(), QRect(40, 6, 20, 12));
    plain->show();
    withDisabled->show();

    // Samples the middle of the 20 by 12 button, well inside the solid fill.
    const auto colourOf = [](QWidget *w) { return w->grab().toImage().pixelColor(10, 6); };
    QCOMPARE(colourOf(plain), QColor(Qt::black));
    plain->setChecked(true);
    QCOMPARE(colourOf(plain), QColor(Qt::green));
    press(plain, QPoint(10, 6));
    // The button is checked at this point, so the pressed row takes precedence over the on row
    // while the mouse is held.
    QCOMPARE(plain->currentRow(), int(ButtonPicture::kPressed));
    QCOMPARE(colourOf(plain), QColor(Qt::blue));
    // Completes a click and turns the button from on to off, so it is already unchecked when it is
    // disabled below.
    release(plain, QPoint(10, 6));
    withDisabled->setEnabled(false);
    plain->setEnabled(false);
    QCOMPARE(colourOf(withDisabled), QColor(Qt::gray));
    // Without a disabled row a disabled button shows its off row.
    QCOMPARE(colourOf(plain), QColor(Qt::black));
}

void TestButtons::toggleOnRelease()
{
    auto *button = new ToggleButtonController(m_window, QPoint(5, 6), m_threeRows);
    button->show();
    QSignalSpy toggled(button, &ToggleButtonController::toggled);
    QSignalSpy clicked(button, &ToggleButtonController::clicked);
    press(button, QPoint(3, 3));
    QVERIFY(!button->isChecked());
    release(button, QPoint(3, 3));
    QVERIFY(button->isChecked());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(clicked.count(), 1);
    // A double-click is another press: two clicks, two toggles.
    doubleClick(button, QPoint(3, 3));
    // One toggle from the first click and two from the double-click. The state goes on, off, on,
    // so it ends checked.
    QCOMPARE(toggled.count(), 3);
    QVERIFY(button->isChecked());
}

void TestButtons::draggingOffLeavesItUnchanged()
{
    auto *button = new ToggleButtonController(m_window, QPoint(5, 6), m_threeRows);
    button->show();
    QSignalSpy toggled(button, &ToggleButtonController::toggled);
    QSignalSpy released(button, &ToggleButtonController::released);
    QSignalSpy left(button, &ToggleButtonController::leaved);
    QSignalSpy entered(button, &ToggleButtonController::entered);
    QSignalSpy drags(button, &ToggleButtonController::mouseDrag);
    press(button, QPoint(3, 3));
    // x = 60 lies outside the 20 wide button. The mouse is still held, yet the row falls back to
    // off.
    move(button, QPoint(60, 3));
    QCOMPARE(left.count(), 1);
    QCOMPARE(button->currentRow(), int(ButtonPicture::kOff));
    move(button, QPoint(4, 3));
    QCOMPARE(entered.count(), 1);
    move(button, QPoint(60, 40));
    release(button, QPoint(60, 40));
    QVERIFY(!button->isChecked());
    QCOMPARE(toggled.count(), 0);
    // released is reported even though the mouse came up outside, but the state does not change
    // and toggled stays silent.
    QCOMPARE(released.count(), 1);
    // One for each of the three moves, whether it ended inside the button or outside.
    QCOMPARE(drags.count(), 3);
}

void TestButtons::toggleWritesToTheDevice()
{
    auto *hpf = new ToggleButtonController(m_window, QPoint(5, 6), m_threeRows);
    hpf->show();
    hpf->bindParameter(kHpf, 2, m_device->api());
    settle();
    QVERIFY(!hpf->isChecked());
    QTest::mouseClick(hpf, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // Read without settle(), so the click itself must have written the value.
    QCOMPARE(m_device->get(kHpf, 2), 1);
    // Setting the state from the program never writes.
    hpf->setChecked(false);
    QCOMPARE(m_device->get(kHpf, 2), 1);
}

void TestButtons::muteShowsTheInverseAndReportsStaySilent()
{
    auto *mute = new SimpleToggleButtonController(m_window, QPoint(5, 6), m_threeRows);
    // Set before binding, so that the first value from the device is already shown inverted.
    mute->setInverted(true);
    mute->show();
    mute->bindParameter(kInputOnMix1, 4, m_device->api());
    settle();
    QVERIFY(!mute->isChecked());
    // Created after the first settle(), so it counts only what the mute and the click below cause.
    QSignalSpy toggled(mute, &ToggleButtonController::toggled);

    // The channel is muted elsewhere: the button lights without calling the
    // strip's mute slot.
    m_device->set(kInputOnMix1, 4, 0);
    settle();
    QVERIFY(mute->isChecked());
    QCOMPARE(toggled.count(), 0);
    QCOMPARE(mute->grab().toImage().pixelColor(10, 6), QColor(Qt::green));

    // Clicking it unmutes: checked false XOR inverted = 1.
    QTest::mouseClick(mute, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(!mute->isChecked());
    QCOMPARE(m_device->get(kInputOnMix1, 4), 1);
    // The one signal comes from the click; the report before it changed the state without any.
    QCOMPARE(toggled.count(), 1);
}

void TestButtons::simpleToggleFlipsOnEveryPress()
{
    auto *solo = new SimpleToggleButtonController(m_window, QPoint(5, 6), m_threeRows);
    solo->show();
    QSignalSpy toggled(solo, &ToggleButtonController::toggled);
    press(solo, QPoint(3, 3));
    // Already flipped while the mouse is down, where ToggleButtonController waits for the release.
    // The release then leaves it alone.
    QVERIFY(solo->isChecked());
    release(solo, QPoint(3, 3));
    QVERIFY(solo->isChecked());
    doubleClick(solo, QPoint(3, 3));
    // Press, release, double-click (another press), release: two more flips.
    QVERIFY(solo->isChecked());
    QCOMPARE(toggled.count(), 3);
    // It never shows the pressed row.
    press(solo, QPoint(3, 3));
    // The solo was on, so this press flips it to off and the off row shows although the mouse is
    // still held.
    QCOMPARE(solo->currentRow(), int(ButtonPicture::kOff));
}

void TestButtons::pushButtonDisarmsWhenLeft()
{
    auto *button = new PushButtonController(m_window, QPoint(5, 6), m_fourRows, true);
    button->show();
    QSignalSpy clicked(button, qOverload<>(&PushButtonController::clicked));
    QSignalSpy clickedWith(button,
                           qOverload<PushButtonController *>(&PushButtonController::clicked));
    QSignalSpy released(button, &PushButtonController::released);
    // Spies count each signal separately; this shared list records the order between them. The
    // lambdas refer to it by reference, so the button must not be clicked once this method has
    // returned.
    QList<QString> order;
    connect(button, &PushButtonController::released, this, [&] { order << "released"; });
    connect(button, qOverload<>(&PushButtonController::clicked), this, [&] { order << "clicked"; });
    connect(button, qOverload<PushButtonController *>(&PushButtonController::clicked), this,
            [&](PushButtonController *) { order << "clicked(btn)"; });

    press(button, QPoint(3, 3));
    QVERIFY(button->isDown());
    QCOMPARE(button->currentRow(), int(ButtonPicture::kPressed));
    move(button, QPoint(80, 3));
    QVERIFY(!button->isDown());
    // Coming back does not re-arm it.
    move(button, QPoint(3, 3));
    release(button, QPoint(3, 3));
    QCOMPARE(clicked.count(), 0);

    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clickedWith.count(), 1);
    QCOMPARE(clickedWith.at(0).at(0).value<PushButtonController *>(), button);
    // The list also covers the first gesture, so it shows that the press that was dragged off
    // emitted neither released nor clicked. A toggle button differs there and does report
    // released.
    QCOMPARE(order, (QList<QString>{"released", "clicked", "clicked(btn)"}));
}

void TestButtons::groupIsExclusive()
{
    ButtonGroup group;
    QList<ToggleButtonController *> tabs;
    for (int i = 0; i < 4; ++i) {
        // Steps of 14 for buttons 12 high put the tabs at y = 6, 20, 34 and 48, so they do not
        // overlap.
        auto *tab = new ToggleButtonController(m_window, QPoint(5, 6 + 14 * i), m_fourRows, true);
        tab->show();
        group.addButton(tab);
        tabs << tab;
    }
    // Adding a member a second time must not create another entry, which would raise the count to
    // 5.
    group.addButton(tabs.at(1));
    QCOMPARE(group.count(), 4);
    tabs.at(0)->setChecked(true);
    QSignalSpy changed(&group, &ButtonGroup::buttonChanged);
    QSignalSpy pressed(&group, &ButtonGroup::buttonPressed);

    // Clicking the current button leaves it checked and changes nothing.
    QTest::mouseClick(tabs.at(0), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // Outside a group the same click would switch the button off. Here it stays on, and the group
    // reports the press with index 0 but no change.
    QVERIFY(tabs.at(0)->isChecked());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 0);

    QTest::mouseClick(tabs.at(2), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(tabs.at(2)->isChecked());
    QVERIFY(!tabs.at(0)->isChecked());
    // Moving from tab 0 to tab 2 counts as one change, carrying the new index; unchecking tab 0 is
    // not announced separately.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);
    QCOMPARE(group.currentIndex(), 2);
}

void TestButtons::groupSelectsProgrammatically()
{
    ButtonGroup group;
    auto *first = new ToggleButtonController(m_window, QPoint(5, 6), m_threeRows);
    auto *second = new ToggleButtonController(m_window, QPoint(5, 30), m_threeRows);
    group.addButton(first);
    group.addButton(second);
    first->setChecked(true);
    QSignalSpy changed(&group, &ButtonGroup::buttonChanged);
    group.selectIndex(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QVERIFY(second->isChecked());
    QVERIFY(!first->isChecked());
    // With two buttons the valid indexes are 0 and 1. An index beyond them is ignored: no signal
    // is sent.
    group.selectIndex(7);
    QCOMPARE(changed.count(), 1);
    // A button that goes away leaves the group.
    delete first;
    QCOMPARE(group.count(), 1);
    // The remaining button is still the current one but has moved from index 1 to 0, so an index
    // kept from before a removal may no longer fit.
    QCOMPARE(group.currentIndex(), 0);
}

void TestButtons::missingPictureDoesNotCrash()
{
    auto *button = new ToggleButtonController(m_window, QPoint(5, 6),
                                              QStringLiteral(":/images/missing.png"), true);
    auto *push = new PushButtonController(m_window, QPoint(5, 6), QString());
    button->show();
    push->show();
    // Without a picture there are no rows to take a size from, so the button is empty.
    QCOMPARE(button->size(), QSize(0, 0));
    // The grabbed images are dropped; it is enough that both calls return.
    button->grab();
    push->grab();
    // The state does not depend on the picture and can still change.
    button->setChecked(true);
    QVERIFY(button->isChecked());
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
