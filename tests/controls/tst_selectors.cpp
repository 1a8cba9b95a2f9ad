// Labels, combo boxes, the strips' popup menus, their lists, the scrolling
// list frame and the list boxes of the scene dialogs.

#include "ControlTestSupport.h"

#include "controls/CScrollBar.h"
#include "controls/ComboBoxController.h"
#include "controls/ComboBoxListFrame.h"
#include "controls/CustomComboBoxController.h"
#include "controls/CustomLineEdit.h"
#include "controls/LabelController.h"
#include "controls/ListBox.h"
#include "controls/MenuBox.h"
#include "controls/PopupMenuBoxController2.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace ControlTest;

namespace {

// The tests use it as a plain writable value, read as an item index: 0, 1 and 2 match the three
// items of each menu or combo box bound to it.
constexpr uint16_t kReverbType = 105;
constexpr uint16_t kOutputLevel = 73;

QPoint centreOf(const QRect &rect)
{
    return rect.center();
}

} // namespace

// Tests of the selector controls, each run (every row of a data table counts as one) between
// init() and cleanup() with its own device and window. Controls built with new on m_window belong
// to it and go when cleanup() deletes it, so the tests never delete them. Only m_dir and the arrow
// pictures last for the whole run.
class TestSelectors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyComboShowsDashesAndDoesNotOpen();
    void popupMenuOpens_data();
    void popupMenuOpens();
    void reportShowsWithoutWritingAndPickWrites();
    void arrowRows_data();
    void arrowRows();
    void listNearTheBottomEdgeMovesUp();
    void listIsWidenedToTheWidestText();
    void menuKeys_data();
    void menuKeys();
    void menuWheel_data();
    void menuWheel();
    void returnChoosesAndEscapeCloses();
    void indexOutOfRangeChangesNothing();
    void editableComboRenamesTheCurrentItem();
    void boundLabelShowsTheDevicesText();
    void editableLabel();
    void listBoxSelectsAtOnceAndLetsTabOn();
    void listBoxRenamesInPlace();
    void listFrameScrolls();
    void itemPictureRowsAndNumbers();

private:
    // Returns a menu that is shown but not bound, so it has no current item until the caller binds
    // it or picks one.
    PopupMenuBoxController2 *makeReverbMenu();

    QTemporaryDir m_dir;
    // Paths of the arrow pictures, one colour per row, so that a single pixel tells which row was
    // drawn. arrowRows() expects red for normal, blue for pressed and, with four rows, yellow for
    // disabled.
    QString m_threeRowArrow;
    QString m_fourRowArrow;
    // Parent and owner of the controls under test; null outside init() to cleanup().
    QWidget *m_window = nullptr;
    LocalDevice *m_device = nullptr;
};

void TestSelectors::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Each row is 19 x 20. In the 143 wide combo boxes the arrow starts at x = 124 and ends at the
    // right edge (124 + 19 = 143).
    m_threeRowArrow = writeRowPicture(m_dir, QStringLiteral("arrow3.png"), QSize(19, 20),
                                      {Qt::red, Qt::green, Qt::blue});
    m_fourRowArrow = writeRowPicture(m_dir, QStringLiteral("arrow4.png"), QSize(19, 20),
                                     {Qt::red, Qt::green, Qt::blue, Qt::yellow});
}

// Runs before each test and each data row, so a value set on the device or a control left open by
// one cannot reach the next.
void TestSelectors::init()
{
    m_device = new LocalDevice;
    m_window = new QWidget;
    m_window->setGeometry(0, 0, 800, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestSelectors::cleanup()
{
    // The window goes first: its children may be bound to the device's api, so the device has to
    // outlive them.
    delete m_window;
    m_window = nullptr;
    delete m_device;
    m_device = nullptr;
    // What the deletions have left queued is worked off here, not in the middle of the next test.
    settle();
}

PopupMenuBoxController2 *TestSelectors::makeReverbMenu()
{
    // The master section's reverb type menu: (12, 159)-(54, 169).
    auto *menu = new PopupMenuBoxController2(m_window, QRect(12, 159, 43, 11), 15, 1);
    // The order counts: an item's index is the parameter value it stands for, so a device value of
    // 2 shows PLATE and picking ROOM writes 1.
    for (const char *name : {"HALL", "ROOM", "PLATE"})
        menu->addItem(QString::fromLatin1(name));
    menu->colours().background = Qt::black;
    menu->colours().text = Qt::white;
    menu->show();
    return menu;
}

void TestSelectors::emptyComboShowsDashesAndDoesNotOpen()
{
    // The last argument says that the arrow picture has a fourth row for the disabled state; it
    // has to agree with the picture passed, as arrowRows() does with its fourRows column.
    auto *combo = new ComboBoxController(m_window, QRect(10, 10, 143, 20), QPoint(124, 0),
                                         m_fourRowArrow, 15, 1, true);
    combo->show();
    QCOMPARE(combo->shownText(), QStringLiteral("---"));
    // x = 130 lies on the arrow (124 to 142), where a combo box with items would open its list.
    // With none it must not stay pressed either, as no closing list would release it.
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(130, 10));
    QVERIFY(!combo->menuBox());
    QVERIFY(!combo->isPressed());
    // Adding an item does not make it current; the index stays at -1 until something sets it.
    combo->addItem(QStringLiteral("44.1 kHz"));
    // Items but none current: still the dashes.
    QCOMPARE(combo->shownText(), QStringLiteral("---"));
}

// Two items open the list whatever the flag says, a single one only with openWithOneItem set, and
// an empty menu never does, even with the flag set.
void TestSelectors::popupMenuOpens_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("openWithOneItem");
    QTest::addColumn<bool>("opens");
    QTest::newRow("insert point menu, two items") << 2 << false << true;
    QTest::newRow("one item, flag set") << 1 << true << true;
    QTest::newRow("one item, flag off") << 1 << false << false;
    QTest::newRow("no items") << 0 << true << false;
}

void TestSelectors::popupMenuOpens()
{
    QFETCH(int, items);
    QFETCH(bool, openWithOneItem);
    QFETCH(bool, opens);
    auto *menu = new PopupMenuBoxController2(m_window, QRect(3, 107, 43, 11), 15, 1);
    const QStringList names{QStringLiteral("INS.FX"), QStringLiteral("MON.FX")};
    for (int i = 0; i < items; ++i)
        menu->addItem(names.at(i));
    menu->setOpenWithOneItem(openWithOneItem);
    menu->show();
    // The press alone opens the list, so menuBox() can be checked without a release or a wait.
    press(menu, QPoint(5, 5));
    QCOMPARE(menu->menuBox() != nullptr, opens);
    if (opens) {
        // Just below the menu: the strips use the list offset (0, 1).
        menu->setListOffset(QPoint(0, 1));
        // The new offset is checked on a list opened after it was set, so the first one is closed.
        // settle() has to come before the second press: menuBox() is expected to be null only once
        // the closing has been worked off.
        menu->menuBox()->close();
        settle();
        QVERIFY(!menu->menuBox());
        press(menu, QPoint(5, 5));
        // The menu is 11 high, so its last pixel row is y = 10; the offset of 1 puts the list at y
        // = 11, touching the menu without covering it.
        QCOMPARE(menu->menuBox()->geometry().topLeft(), menu->mapToGlobal(QPoint(0, 11)));
        QCOMPARE(menu->menuBox()->width(), 43);
        menu->menuBox()->close();
    }
}

// Covers both directions of a bound menu: a value set on the device moves the menu without an
// echo, and a pick in the list writes to the device.
void TestSelectors::reportShowsWithoutWritingAndPickWrites()
{
    PopupMenuBoxController2 *menu = makeReverbMenu();
    menu->bindParameter(kReverbType, 0, m_device->api());
    // The device's present value, 0, reaches the menu only after settle(); until then no text can
    // be expected.
    settle();
    QCOMPARE(menu->shownText(), QStringLiteral("HALL"));
    ReportLog log(m_device->api());
    log.watch(kReverbType, 0);
    m_device->set(kReverbType, 0, 2);
    settle();
    QCOMPARE(menu->currentIndex(), 2);
    QCOMPARE(menu->shownText(), QStringLiteral("PLATE"));
    // The one report is that of the set() above. A menu that wrote the value back on showing it
    // could add a second.
    QCOMPARE(log.reports().size(), size_t(1));

    // Created after the device's change, so the count below holds the pick alone.
    QSignalSpy selected(menu, &ItemSelector::selected);
    press(menu, QPoint(5, 5));
    MenuBox *list = menu->menuBox();
    QVERIFY(list);
    // The list opens with the menu's current item highlighted, here the 2 that came from the
    // device.
    QCOMPARE(list->currentIndex(), 2);
    const QPoint room = centreOf(list->item(1).itemRect);
    QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, room);
    QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, room);
    // Checked without settle(): the write, the signal and the new text are all done when the
    // release returns. Only the closing of the list, checked further down, has to be waited for.
    QCOMPARE(m_device->get(kReverbType, 0), 1);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 1);
    QCOMPARE(menu->shownText(), QStringLiteral("ROOM"));
    settle();
    QVERIFY(!menu->menuBox());
    QVERIFY(!menu->isPressed());
}

void TestSelectors::arrowRows_data()
{
    QTest::addColumn<bool>("fourRows");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QColor>("arrow");
    // Fully transparent, the same as the image's fill in arrowRows(), so this expects that nothing
    // was painted at all.
    const QColor none(0, 0, 0, 0);
    QTest::newRow("normal") << false << true << false << QColor(Qt::red);
    QTest::newRow("pressed") << false << true << true << QColor(Qt::blue);
    QTest::newRow("three rows, disabled: no arrow") << false << false << false << none;
    QTest::newRow("four rows, disabled") << true << false << false << QColor(Qt::yellow);
}

void TestSelectors::arrowRows()
{
    QFETCH(bool, fourRows);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(QColor, arrow);
    auto *combo =
        new ComboBoxController(m_window, QRect(10, 10, 143, 20), QPoint(124, 0),
                               fourRows ? m_fourRowArrow : m_threeRowArrow, 15, 1, fourRows);
    // The pressed case needs an item: an empty combo box neither opens nor stays pressed.
    combo->addItem(QStringLiteral("one"));
    combo->setEnabled(enabled);
    combo->show();
    // The open list keeps the combo box pressed, so the picture taken next shows the pressed row.
    if (pressed)
        press(combo, QPoint(130, 10));
    QImage shown(combo->size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps Qt from filling the background first. Pixels
    // the combo box does not paint stay transparent, which the case without an arrow relies on.
    combo->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    // x = 133 is 9 pixels into the arrow, which spans 124 to 142, and y = 10 is half way down its
    // 20 pixel row.
    QCOMPARE(shown.pixelColor(133, 10), arrow);
    if (pressed) {
        combo->menuBox()->close();
        settle();
    }
}

// The list would start one pixel below the screen, so it has to be moved up until its last row is
// the screen's last row, even though it then covers the combo box.
void TestSelectors::listNearTheBottomEdgeMovesUp()
{
    // The combo box sits on the bottom edge of the screen (the offscreen
    // screen of Qt 6.4 is 800 x 800).
    const QRect screen = m_window->screen()->availableGeometry();
    // The window is moved before top is worked out, because mapToGlobal() below depends on where
    // it is.
    m_window->setGeometry(screen);
    // Puts the last of the combo box's 20 pixel rows on the screen's last one. On a screen 800
    // high with the window at y = 0, bottom() is 799, top becomes 780 and the box covers 780 to
    // 799.
    const int top = screen.bottom() - 19 - m_window->mapToGlobal(QPoint(0, 0)).y();
    auto *combo = new ComboBoxController(m_window, QRect(10, top, 143, 20), QPoint(124, 0),
                                         m_fourRowArrow, 15, 1, true);
    combo->setListOffset(QPoint(0, 1));
    for (int i = 0; i < 6; ++i)
        combo->addItem(QStringLiteral("item %1").arg(i));
    combo->show();
    press(combo, QPoint(130, 10));
    MenuBox *list = combo->menuBox();
    QVERIFY(list);
    // Checks the set-up itself: if the box were not on the edge, the list might fit below and the
    // test would prove nothing.
    QCOMPARE(combo->mapToGlobal(QPoint(0, 19)).y(), screen.bottom());
    QVERIFY2(list->geometry().bottom() <= screen.bottom(),
             qPrintable(QStringLiteral("list bottom %1").arg(list->geometry().bottom())));
    QCOMPARE(list->geometry().bottom(), screen.bottom());
    QCOMPARE(list->geometry().left(), combo->mapToGlobal(QPoint(0, 0)).x());
    // Six rows of 15 with five gaps of 1 make 95, and 2 more pixels surround them: 97. With the
    // bottom at 799 the list therefore starts at y = 703.
    QCOMPARE(list->height(), 2 + 5 * 16 + 15);
    list->close();
}

// The box is 60 wide, too narrow for the second text. The list must give that text its full width
// and make every row as wide, so that the highlight spans the list.
void TestSelectors::listIsWidenedToTheWidestText()
{
    auto *combo = new ComboBoxController(m_window, QRect(10, 10, 60, 20), QPoint(41, 0),
                                         m_threeRowArrow, 15, 1);
    combo->addItem(QStringLiteral("A"));
    const QString longText = QStringLiteral("a much longer entry than the box");
    combo->addItem(longText);
    combo->show();
    press(combo, QPoint(45, 10));
    MenuBox *list = combo->menuBox();
    QVERIFY(list);
    // Measured with the combo box's own font, as the width depends on the fonts of the machine.
    const int needed = combo->fontMetrics().horizontalAdvance(longText);
    QVERIFY(list->width() > combo->width());
    QCOMPARE(list->item(1).textRect.width(), needed);
    QCOMPARE(list->item(0).itemRect.width(), list->item(1).itemRect.width());
    list->close();
}

// A highlight of -1 means none. A page is five rows and is cut off at the ends: 2 goes to 7, 7
// would go to 12 and stops at 9, 3 would go to -2 and stops at 0.
void TestSelectors::menuKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("highlight");
    // Ten items, 0..9.
    QTest::newRow("Page Down on the last-but-two") << 7 << int(Qt::Key_PageDown) << 9;
    QTest::newRow("Page Down in the middle") << 2 << int(Qt::Key_PageDown) << 7;
    QTest::newRow("Page Up near the start") << 3 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("Page Up needs a highlight") << -1 << int(Qt::Key_PageUp) << -1;
    QTest::newRow("Down from nothing goes to the first") << -1 << int(Qt::Key_Down) << 0;
    QTest::newRow("Up from nothing does nothing") << -1 << int(Qt::Key_Up) << -1;
    QTest::newRow("Down stops at the end") << 9 << int(Qt::Key_Down) << 9;
    QTest::newRow("Up stops at the start") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("Up") << 5 << int(Qt::Key_Up) << 4;
}

void TestSelectors::menuKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, highlight);
    MenuBox list(m_window, MenuBox::Kind::Embedded);
    for (int i = 0; i < 10; ++i) {
        ListItem item;
        item.text = QString::number(i);
        // MenuBox takes the rectangles as given, so the rows are laid out here: 15 high and 16
        // apart, starting one pixel in.
        item.itemRect = QRect(1, 1 + 16 * i, 100, 15);
        item.textRect = item.itemRect.adjusted(3, 1, -3, -1);
        list.addItem(item);
    }
    // Set before the spies exist, so that only the key's own effect is counted.
    list.setCurrentIndex(start);
    QSignalSpy highlighted(&list, &MenuBox::highlighted);
    QSignalSpy selected(&list, &MenuBox::selected);
    QTest::keyClick(&list, Qt::Key(key));
    QCOMPARE(list.currentIndex(), highlight);
    // The signal tells of a change: a key that leaves the highlight where it is must stay silent.
    // Moving the highlight is never a choice, so selected stays at 0.
    QCOMPARE(highlighted.count(), highlight == start ? 0 : 1);
    QCOMPARE(selected.count(), 0);
}

// One notch is 120, and a negative delta means toward the user. "Up" is the way the rows move:
// toward the user they go up and later ones come into view, as listFrameScrolls() shows with its
// top row going from 0 to 1.
void TestSelectors::menuWheel_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::newRow("a notch toward the user") << QList<int>{-120} << 1 << 0;
    QTest::newRow("a notch away") << QList<int>{120} << 0 << 1;
    QTest::newRow("two notches in one event") << QList<int>{-240} << 2 << 0;
    QTest::newRow("touchpad parts toward the user add up") << QList<int>{-40, -40, -40} << 1 << 0;
    // 50 + 50 + 50 = 150 gives one step; the 30 left over is not enough for a second.
    QTest::newRow("touchpad parts away add up") << QList<int>{50, 50, 50} << 0 << 1;
    QTest::newRow("less than a notch moves nothing yet") << QList<int>{-60} << 0 << 0;
    // The sum is kept with its sign: -60, 0, -60 never reaches a notch, while adding up the bare
    // amounts would give 180 and a false step.
    QTest::newRow("a part turned back cancels") << QList<int>{-60, 60, -60} << 0 << 0;
}

void TestSelectors::menuWheel()
{
    QFETCH(QList<int>, deltas);
    QFETCH(int, ups);
    QFETCH(int, downs);
    MenuBox list(m_window, MenuBox::Kind::Embedded);
    QSignalSpy scrollUp(&list, &MenuBox::mouseWheelScrollUp);
    QSignalSpy scrollDown(&list, &MenuBox::mouseWheelScrollDown);
    for (int delta : deltas)
        wheel(&list, QPoint(2, 2), delta);
    QCOMPARE(scrollUp.count(), ups);
    QCOMPARE(scrollDown.count(), downs);
}

// Three ways for a popup list to end: Return takes the highlighted item, while Escape and a press
// outside drop it. The selected spy lives through all three, so its count has to stay at 1 after
// the first.
void TestSelectors::returnChoosesAndEscapeCloses()
{
    PopupMenuBoxController2 *menu = makeReverbMenu();
    QSignalSpy selected(menu, &ItemSelector::selected);
    press(menu, QPoint(5, 5));
    // A QPointer, because the closed list is deleted: it turns null then, which is how the test
    // sees that the list is gone.
    QPointer<MenuBox> list = menu->menuBox();
    QVERIFY(list);
    QSignalSpy activated(list.data(), &MenuBox::activated);
    // The menu is not bound and has no current item, so Down goes from nothing to item 0, and that
    // is what Return picks.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(menu->currentIndex(), 0);
    settle();
    QVERIFY(!list);

    press(menu, QPoint(5, 5));
    list = menu->menuBox();
    QSignalSpy escaped(list.data(), &MenuBox::escapePressed);
    // Moves the highlight from item 0 to item 1, so that Escape has something to drop; the current
    // index must still be 0 afterwards.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape);
    QCOMPARE(escaped.count(), 1);
    settle();
    QVERIFY(!list);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(menu->currentIndex(), 0);

    // A press outside the list closes it without a choice.
    press(menu, QPoint(5, 5));
    list = menu->menuBox();
    // The position is in the list's own coordinates, so -50, -50 lies above and to the left of it.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    settle();
    QVERIFY(!list);
    QCOMPARE(selected.count(), 1);
}

// Valid indexes here are 0 to 2, with -1 for no item. Anything else is ignored by the setters and
// gives empty results from the getters, without a write or a signal.
void TestSelectors::indexOutOfRangeChangesNothing()
{
    auto *combo = new ComboBoxController(m_window, QRect(10, 10, 143, 20), QPoint(124, 0),
                                         m_fourRowArrow, 15, 1, true);
    for (const char *name : {"44.1 kHz", "48 kHz", "88.2 kHz"})
        combo->addItem(QString::fromLatin1(name), false, QString::fromLatin1(name));
    combo->bindParameter(kReverbType, 0, m_device->api());
    settle();
    // The second argument asks for the value to be written to the device, as the next line
    // confirms. A valid write has to come first, or an empty log later could just mean that this
    // combo box never writes.
    combo->setCurrentIndex(1, true);
    QCOMPARE(m_device->get(kReverbType, 0), 1);
    // Starts after the valid write, so any report in it comes from one of the calls that must do
    // nothing.
    ReportLog log(m_device->api());
    log.watch(kReverbType, 0);
    QSignalSpy selected(combo, &ItemSelector::selected);

    // 3 is just past the last item and -2 just below the "no item" value, so both limits are tried
    // at their edge. The slot takes the path of a pick in the list.
    combo->setCurrentIndex(3, true);
    combo->setCurrentIndex(-2, true);
    combo->slotItemSelected(7);
    combo->setItemText(5, QStringLiteral("x"));
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->shownText(), QStringLiteral("48 kHz"));
    QCOMPARE(combo->itemText(5), QString());
    QCOMPARE(combo->itemText(-1), QString());
    QVERIFY(!combo->itemData(9).isValid());
    QCOMPARE(combo->itemData(2).toString(), QStringLiteral("88.2 kHz"));
    QVERIFY(log.reports().empty());
    QCOMPARE(selected.count(), 0);

    // Clearing forgets everything.
    combo->clear();
    QCOMPARE(combo->count(), 0);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->shownText(), QStringLiteral("---"));
}

// An editable combo box has two zones: a press on the text (x = 20) opens the line editor, one on
// the arrow (x = 130) opens the list.
void TestSelectors::editableComboRenamesTheCurrentItem()
{
    auto *combo = new ComboBoxController(m_window, QRect(10, 10, 143, 20), QPoint(124, 0),
                                         m_fourRowArrow, 15, 1, true);
    combo->setEditable(true);
    combo->setEditorMaxLength(16);
    combo->addItem(QStringLiteral("Scene 1"));
    combo->addItem(QStringLiteral("Scene 2"));
    combo->show();
    QSignalSpy edited(combo, &ComboBoxController::editTextChanged);

    // Without a current item an edit renames nothing.
    press(combo, QPoint(20, 10));
    QVERIFY(combo->editor());
    QVERIFY(!combo->menuBox());
    QTest::keyClicks(combo->editor(), QStringLiteral("Lost"));
    QTest::keyClick(combo->editor(), Qt::Key_Return);
    settle();
    QVERIFY(!combo->editor());
    QCOMPARE(edited.count(), 0);
    QCOMPARE(combo->itemText(0), QStringLiteral("Scene 1"));

    // Without the write flag: the index is all that matters here, as nothing is bound.
    combo->setCurrentIndex(1, false);
    press(combo, QPoint(20, 10));
    QVERIFY(combo->editor());
    QCOMPARE(combo->editor()->text(), QStringLiteral("Scene 2"));
    QCOMPARE(combo->editor()->maxLength(), 16);
    // The typed text replaces the old name as a whole: the result below is "Verse", not "Scene
    // 2Verse".
    QTest::keyClicks(combo->editor(), QStringLiteral("Verse"));
    QTest::keyClick(combo->editor(), Qt::Key_Return);
    settle();
    // Sent once, for the finished text, and not for each of the five keys.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("Verse"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Verse"));
    QCOMPARE(combo->shownText(), QStringLiteral("Verse"));

    // The arrow of an editable combo box still opens the list.
    press(combo, QPoint(130, 10));
    QVERIFY(combo->menuBox());
    combo->menuBox()->close();
}

void TestSelectors::boundLabelShowsTheDevicesText()
{
    // The label is never shown and lies outside the 800 wide window, which does no harm as only
    // its text and value are read.
    auto *label = new LabelController(m_window, QRect(899, 91, 49, 13));
    label->bindParameter(kOutputLevel, 0, m_device->api());
    settle();
    // The expected text is asked from the device for its current value, so the test does not
    // depend on how the device words it.
    QCOMPARE(label->text(), m_device->text(kOutputLevel, 0, m_device->get(kOutputLevel, 0)));
    m_device->set(kOutputLevel, 0, 40);
    settle();
    QCOMPARE(label->value(), 40);
    QCOMPARE(label->text(), m_device->text(kOutputLevel, 0, 40));
}

void TestSelectors::editableLabel()
{
    m_window->setFocusPolicy(Qt::ClickFocus);
    auto *label = new LabelController(m_window, QRect(51, 63, 166, 15));
    label->setText(QStringLiteral("Chorus"));
    label->show();
    // Not editable: a double-click does nothing.
    doubleClick(label, QPoint(5, 5));
    QVERIFY(!label->editor());

    label->setEditable(true);
    doubleClick(label, QPoint(5, 5));
    QVERIFY(label->isEditing());
    QCOMPARE(label->editor()->maxLength(), LabelController::kDefaultEditorMaxLength);
    QTest::keyClicks(label->editor(), QStringLiteral("Bridge"));
    QTest::keyClick(label->editor(), Qt::Key_Return);
    settle();
    QCOMPARE(label->text(), QStringLiteral("Bridge"));
    // This label keeps its editor after the edit, unlike the combo box and the list box, whose
    // editor() becomes null. Whether an edit is running must therefore be asked with isEditing().
    QVERIFY(!label->isEditing());
    QVERIFY(!label->editor()->hasFocus());

    // Escape gives back the name it had when editing began.
    doubleClick(label, QPoint(5, 5));
    QTest::keyClicks(label->editor(), QStringLiteral("Oops"));
    QTest::keyClick(label->editor(), Qt::Key_Escape);
    settle();
    QCOMPARE(label->text(), QStringLiteral("Bridge"));
    QVERIFY(!label->isEditing());
}

// Unlike a popup list, a ListBox stays in its dialog: a click selects, keys only move the
// highlight, and Return and Escape neither choose nor close.
void TestSelectors::listBoxSelectsAtOnceAndLetsTabOn()
{
    auto *list = new ListBox(m_window, QRect(28, 103, 189, 320));
    // Rows of 15 with a gap of 1, so the twenty items at 16 each just fill the height of 320.
    list->setItemRows(15, 1);
    for (int i = 0; i < 20; ++i)
        list->addItem(QStringLiteral("Scene %1").arg(i + 1));
    // Tab needs another widget that can take the focus, or the list would keep it.
    auto *other = new QWidget(m_window);
    other->setFocusPolicy(Qt::StrongFocus);
    list->show();
    other->show();
    QSignalSpy selected(list, &MenuBox::selected);
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, centreOf(list->item(3).itemRect));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 3);
    QCOMPARE(list->currentIndex(), 3);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_PageDown);
    // Down goes from the clicked row 3 to 4, and Page Down five further to 9.
    QCOMPARE(list->currentIndex(), 9);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Escape);
    // Still the one from the click: neither moving the highlight nor Return has sent another.
    QCOMPARE(selected.count(), 1);
    QVERIFY(list->isVisible());
    // Tab leaves the list: no keyboard trap.
    auto *next = new QLineEdit(m_window);
    next->show();
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
    QVERIFY(QApplication::focusWidget() != nullptr);
}

void TestSelectors::listBoxRenamesInPlace()
{
    auto *list = new ListBox(m_window, QRect(28, 103, 189, 320));
    list->setItemRows(15, 1);
    for (int i = 0; i < 3; ++i)
        list->addItem(QStringLiteral("Scene %1").arg(i + 1));
    list->show();
    doubleClick(list, centreOf(list->item(1).itemRect));
    // Without setEditable() a double-click opens no editor.
    QVERIFY(!list->editor());

    list->setEditable(true);
    QSignalSpy renamed(list, &ListBox::itemTextEdited);
    doubleClick(list, centreOf(list->item(1).itemRect));
    QVERIFY(list->editor());
    // The editor covers just the text part of its row.
    QCOMPARE(list->editor()->geometry(), list->item(1).textRect);
    QTest::keyClicks(list->editor(), QStringLiteral("Intro"));
    QTest::keyClick(list->editor(), Qt::Key_Return);
    settle();
    QVERIFY(!list->editor());
    QCOMPARE(list->itemText(1), QStringLiteral("Intro"));
    QCOMPARE(renamed.count(), 1);
    // The focus comes back to the list after the edit, so that its keys go on working.
    QVERIFY(list->hasFocus());
}

// A combo box whose list sits in a frame with a scroll bar. The wheel, the highlight and the
// scroll bar each move the same top row, which must stay between 0 and the number of items less
// the visible rows.
void TestSelectors::listFrameScrolls()
{
    const QString up =
        writeRowPicture(m_dir, QStringLiteral("up.png"), QSize(12, 10), {Qt::white, Qt::gray});
    const QString down =
        writeRowPicture(m_dir, QStringLiteral("down.png"), QSize(12, 10), {Qt::white, Qt::gray});
    const QString piece =
        writeRowPicture(m_dir, QStringLiteral("piece.png"), QSize(12, 4), {Qt::darkGray});
    auto *presets = new CustomComboBoxController(m_window, QRect(228, 5, 185, 20), QPoint(165, 0),
                                                 m_fourRowArrow, 15, 1, true);
    // The frame's size, the list's place in it and the scroll bar's place, followed by the
    // pictures. Both places are 159 high.
    presets->setListFrameGeometry(QSize(185, 170), QRect(0, 5, 170, 159), QRect(172, 5, 12, 159),
                                  up, down, piece, piece, piece, piece);
    for (int i = 0; i < 30; ++i)
        presets->addItem(QStringLiteral("Preset %1").arg(i + 1));
    presets->show();
    press(presets, QPoint(170, 10));
    QPointer<ComboBoxListFrame> frame = presets->listFrame();
    QVERIFY(frame);
    QVERIFY(presets->menuBox());
    // (159 + 1) / 16 rows fit.
    QCOMPARE(frame->visibleRows(), 10);
    QVERIFY(frame->scrollBar());
    // 30 items less the 10 visible rows: the last top row that still fills the frame.
    QCOMPARE(frame->scrollBar()->maximum(), 20);
    QCOMPARE(frame->scrollBar()->pageStep(), 10);

    MenuBox *list = frame->list();
    wheel(list, QPoint(5, 5), -120);
    QCOMPARE(frame->topRow(), 1);
    QCOMPARE(frame->scrollBar()->value(), 1);
    wheel(list, QPoint(5, 5), 120);
    // One notch more than was scrolled down, to show that the top row stops at 0.
    wheel(list, QPoint(5, 5), 120);
    QCOMPARE(frame->topRow(), 0);

    // The highlight stays in view.
    list->setFocus();
    // Page Down from no highlight lands on 4, then on 9 and 14. Row 14 is brought in as the last
    // visible one, so the top row becomes 14 - 9 = 5.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list, Qt::Key_PageDown);
    QCOMPARE(list->currentIndex(), 14);
    QCOMPARE(frame->topRow(), 5);
    frame->scrollBar()->setValue(20);
    QCOMPARE(frame->topRow(), 20);
    // Far past the end: held at the largest top row, 20.
    frame->slotScrollOffset(400);
    QCOMPARE(frame->topRow(), 20);

    QSignalSpy selected(presets, &ItemSelector::selected);
    // The highlight is still on 14, although rows 20 to 29 are showing: scrolling does not move
    // it, and Return picks it even out of view.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(presets->currentIndex(), 14);
    settle();
    // The pick closes the frame along with the list in it; the QPointer shows that it has been
    // deleted.
    QVERIFY(!frame);
    QVERIFY(!presets->menuBox());
}

void TestSelectors::itemPictureRowsAndNumbers()
{
    // The scene dialogs' lists: rows on a two-row item picture, numbered
    // from 1, an item's own colours winning over the list's.
    const QString picture = writeRowPicture(m_dir, QStringLiteral("item.png"), QSize(189, 15),
                                            {Qt::darkGray, Qt::darkBlue});
    auto *list = new ListBox(m_window, QRect(28, 103, 189, 320));
    // The number and text rectangles count from the row's top left corner, and the last argument
    // is the gap between rows.
    list->setItemPicture(picture, QPoint(0, 0), QRect(0, 0, 21, 15), QRect(26, 1, 160, 13), 1);
    list->setItemTextColour(QColor(153, 153, 153));
    list->setHighlightedTextColour(Qt::white);
    QFont font = list->font();
    // Without smoothing, the glyphs are drawn in the pure text colour. Blended edges might leave
    // no pixel that equals it, and hasColour() looks for an exact match.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(12);
    list->setFont(font);
    for (int i = 0; i < 20; ++i)
        list->addItem(QStringLiteral("Scene %1").arg(i + 1));
    // Item 2 is not highlighted below, so the first of its two colours is the one expected.
    list->setItemColours(2, QColor(0, 128, 0), QColor(0, 255, 0));
    list->show();
    // Row 4 starts at 4 * (15 + 1) = 64. Its text is one pixel lower, at 65, and 26 in from the
    // left.
    QCOMPARE(list->item(4).itemRect, QRect(0, 64, 189, 15));
    QCOMPARE(list->item(4).numberRect, QRect(0, 64, 21, 15));
    QCOMPARE(list->item(4).textRect, QRect(26, 65, 160, 13));

    list->setCurrentIndex(1);
    const QImage shown = list->grab().toImage();
    // x = 180 is near the right end of the row, clear of the short names, so the picture itself
    // shows. y = 7 is the middle of row 0, and 23 = 16 + 7 that of the highlighted row 1.
    QCOMPARE(shown.pixelColor(180, 7), QColor(Qt::darkGray));
    QCOMPARE(shown.pixelColor(180, 23), QColor(Qt::darkBlue));
    // Says whether a pixel in the area has just this colour. The areas are in the list's
    // coordinates and the image is read in its own pixels, so both agree only at a device pixel
    // ratio of 1.
    const auto hasColour = [&](const QRect &area, const QColor &colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shown.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    QVERIFY(hasColour(list->item(0).numberRect, QColor(153, 153, 153)));
    QVERIFY(hasColour(list->item(1).textRect, QColor(Qt::white)));
    QVERIFY(hasColour(list->item(2).textRect, QColor(0, 128, 0)));
    // The list's colour must be absent as well, so the item's own replaces it and is not merely
    // drawn in addition.
    QVERIFY(!hasColour(list->item(2).textRect, QColor(153, 153, 153)));
}

QTEST_MAIN(TestSelectors)
#include "tst_selectors.moc"
