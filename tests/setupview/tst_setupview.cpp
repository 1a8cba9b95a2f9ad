// The setup page against the in-process KX460 and a real SetupData: the
// routing lists and their rebuilds for sampling frequency and port modes, the
// labels and their enable rules, the HPF, the output level knobs, the digital
// mode groups, the mouse-mode lists and the scene-file drag test.

#include "SetupViewFixture.h"
#include "app/SetupView.h"
#include "app/SharedFonts.h"
#include "controls/ButtonGroup.h"
#include "controls/CDial.h"
#include "controls/ComboBoxController.h"
#include "controls/DialController.h"
#include "controls/LabelController.h"
#include "controls/PushButtonController.h"
#include "controls/ToggleButtonController.h"
#include "mixer/ParamId.h"

#include <QMetaObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

QStringList itemTexts(const ComboBoxController *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Reads the number stored behind each item, which is what a choice sends to the device. It has to
// be checked apart from the texts because a shortened list leaves gaps: at 96 kHz with both ports
// on ADAT, item 8 of a line list carries 12, not 8.
QList<int> itemValues(const ComboBoxController *list)
{
    QList<int> values;
    for (int i = 0; i < list->count(); ++i)
        values << list->itemData(i).toInt();
    return values;
}

// Turns the fsIndex column of the data tables into a rate in Hz, so 0 gives 44100 and 3 gives
// 96000. The index is used as it comes, so a new data row must stay within 0 to 3.
int rateOfIndex(int index)
{
    static const int rates[] = {44100, 48000, 88200, 96000};
    return rates[index];
}

} // namespace

// Each test function builds its own device or SetupData and its own page, so no routing, mode or
// recorded call carries over and the tests can run in any order or alone. Device writes are
// compared as text lines from the recorder, in the form "Set id/channel=value" with a trailing opt
// field.
class TestSetupView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once ahead of the other slots, so the shared fonts exist before the first page is
    // built.
    void initTestCase() { SharedFonts::create(96); }

    void listsFollowRateAndModes_data();
    void listsFollowRateAndModes();
    void reportedRoutingOutsideTheListShowsDashes();
    void deviceReportsMoveTheListsWithoutWriting();
    void routingChoiceWritesItsValue_data();
    void routingChoiceWritesItsValue();
    void hpfWritesChannelZeroThenEveryInput();
    void levelKnobToggleHandsThePairToTheDevice();
    void deviceKnobBitsFromTheDeviceSetTheToggles();
    void switchingPortAToSpdif();
    void groupsFollowTheDevice();
    void knobMouseListSetsTheDialsMode();
    void sliderMouseListSetsTheEditorMode();
    void listsShowTheEditorModesAtOpening();
    void levelTextShowsTheDriversText();
    void acceptsOnlySceneFileDrags_data();
    void acceptsOnlySceneFileDrags();
    void withoutDriverThePageStaysSilent();
    void controlsFitThePageWithoutOverlapping();

private:
    // Opens a page over the fixture's SetupData and returns once the device's values have had time
    // to arrive. The page is handed a plain pointer to that data, so the fixture must be declared
    // before the returned view and outlive it.
    std::unique_ptr<SetupView> openView(SetupViewFixture &f)
    {
        auto view = std::make_unique<SetupView>(nullptr, f.setup.get());
        // The unique_ptr owns the page. If closing it also deleted it, the pointer would free it a
        // second time.
        view->setAttribute(Qt::WA_DeleteOnClose, false);
        view->show();
        // The notifications deliver the device's values in a later turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return view;
    }
};

void TestSetupView::listsFollowRateAndModes_data()
{
    QTest::addColumn<int>("fsIndex");
    // The mode is a pair of bits: bit 0 puts port B on S/PDIF and bit 1 puts port A on S/PDIF. So
    // 0 is ADAT on both, 1 is B alone, 2 is A alone and 3 is both.
    QTest::addColumn<int>("digitalMode");
    QTest::addColumn<QStringList>("lineItems");
    QTest::addColumn<QList<int>>("lineValues");
    // Item count shared by the port A and port B lists. These offer mixes, DAW outputs and analog
    // inputs, so they depend on the rate but not on the port modes: 4 + 8 + 4 = 16 at 44.1 and 48
    // kHz, 4 + 4 + 4 = 12 at the doubled rates.
    QTest::addColumn<int>("digitalItems");
    QTest::addColumn<QStringList>("portALabels");
    // Which of a port's four rows can be used. ADAT has all four pairs at the single rates and the
    // first two at the doubled rates, while S/PDIF is one stereo pair at any rate and leaves just
    // the first row.
    QTest::addColumn<QList<bool>>("portARows");
    QTest::addColumn<QList<bool>>("portBRows");

    const QStringList mixes = {"Mix 1 L/R", "Mix 2 L/R", "Mix 3 L/R", "Mix 4 L/R"};
    const QStringList daw8 = {"DAW Out 1/2",  "DAW Out 3/4",   "DAW Out 5/6",   "DAW Out 7/8",
                              "DAW Out 9/10", "DAW Out 11/12", "DAW Out 13/14", "DAW Out 15/16"};
    const QStringList daw4 = daw8.mid(0, 4);
    const QStringList adatA4 = {"ADAT A In 1/2", "ADAT A In 3/4", "ADAT A In 5/6", "ADAT A In 7/8"};
    const QStringList adatB4 = {"ADAT B In 1/2", "ADAT B In 3/4", "ADAT B In 5/6", "ADAT B In 7/8"};
    const QStringList adatLabelsA = {"ADAT (A) OUT 1/2", "ADAT (A) OUT 3/4", "ADAT (A) OUT 5/6",
                                     "ADAT (A) OUT 7/8"};
    const QStringList spdifLabelsA(4, "S/PDIF (A) OUT");
    // A value belongs to its source, not to its place in the list: mixes hold 0 to 3, DAW outputs
    // 4 to 11, port A inputs 12 to 15 and port B inputs 16 to 19. The doubled rates drop DAW
    // values 8 to 11 and the later sources keep their numbers.
    const QList<int> base = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const QList<int> baseDouble = {0, 1, 2, 3, 4, 5, 6, 7};
    const QList<bool> all = {true, true, true, true};
    const QList<bool> firstTwo = {true, true, false, false};
    const QList<bool> firstOnly = {true, false, false, false};

    QTest::newRow("48k, both ADAT")
        << 1 << 0 << mixes + daw8 + adatA4 + adatB4
        << base + QList<int>{12, 13, 14, 15, 16, 17, 18, 19} << 16 << adatLabelsA << all << all;
    QTest::newRow("96k, both ADAT: 4 + 4 + 2 + 2 items")
        << 3 << 0 << mixes + daw4 + adatA4.mid(0, 2) + adatB4.mid(0, 2)
        << baseDouble + QList<int>{12, 13, 16, 17} << 12 << adatLabelsA << firstTwo << firstTwo;
    // The mixed case: 4 mixes, 4 DAW pairs, one S/PDIF pair and two ADAT pairs make 11 items. Port
    // A's single pair takes 12, and port B still starts at 16 although 13 to 15 are absent.
    QTest::newRow("88.2k, A S/PDIF")
        << 2 << 2 << mixes + daw4 + QStringList{"S/PDIF A In L/R"} + adatB4.mid(0, 2)
        << baseDouble + QList<int>{12, 16, 17} << 12 << spdifLabelsA << firstOnly << firstTwo;
    QTest::newRow("44.1k, B S/PDIF")
        << 0 << 1 << mixes + daw8 + adatA4 + QStringList{"S/PDIF B In L/R"}
        << base + QList<int>{12, 13, 14, 15, 16} << 16 << adatLabelsA << all << firstOnly;
    QTest::newRow("48k, both S/PDIF")
        << 1 << 3 << mixes + daw8 + QStringList{"S/PDIF A In L/R", "S/PDIF B In L/R"}
        << base + QList<int>{12, 16} << 16 << spdifLabelsA << firstOnly << firstOnly;
}

void TestSetupView::listsFollowRateAndModes()
{
    QFETCH(int, fsIndex);
    QFETCH(int, digitalMode);
    QFETCH(QStringList, lineItems);
    QFETCH(QList<int>, lineValues);
    QFETCH(int, digitalItems);
    QFETCH(QStringList, portALabels);
    QFETCH(QList<bool>, portARows);
    QFETCH(QList<bool>, portBRows);

    // Built on an opened page: the rebuilds, not the construction, must get
    // there.
    SetupViewFixture f;
    auto view = openView(f);
    // Rate and mode are changed one after the other with a single event pass behind them, so the
    // lists must be right for the combination and not just for the change that came last.
    f.setRate(rateOfIndex(fsIndex));
    f.set(ParamId::kDigitalMode, 0, digitalMode);
    QCoreApplication::processEvents();

    for (int row = 0; row < SetupView::kOutputRows; ++row) {
        const ComboBoxController *line = view->lists()[SetupView::kFirstLineOutList + row];
        QCOMPARE(itemTexts(line), lineItems);
        QCOMPARE(itemValues(line), lineValues);
        QVERIFY(line->isEnabled());
        // The name labels run in blocks of four: 0 to 3 for the line outputs, 4 to 7 for port A
        // and 8 to 11 for port B. Row 2 therefore reads "LINE OUT 5/6" here and has its port
        // labels at 6 and 10.
        QCOMPARE(view->nameLabels()[row]->text(),
                 QStringLiteral("LINE OUT %1/%2").arg(2 * row + 1).arg(2 * row + 2));
        const ComboBoxController *a = view->lists()[SetupView::kFirstPortAList + row];
        const ComboBoxController *b = view->lists()[SetupView::kFirstPortBList + row];
        QCOMPARE(a->count(), digitalItems);
        QCOMPARE(b->count(), digitalItems);
        // Checking the end of the digital list catches values renumbered by position: the last
        // analog pair keeps 15 both as item 15 of 16 and as item 11 of 12.
        QCOMPARE(a->itemText(digitalItems - 1), QStringLiteral("Analog In 7/8"));
        QCOMPARE(a->itemData(digitalItems - 1).toInt(), 15);
        QCOMPARE(a->isEnabled(), portARows[row]);
        QCOMPARE(b->isEnabled(), portBRows[row]);
        QCOMPARE(view->nameLabels()[4 + row]->text(), portALabels[row]);
        QCOMPARE(view->nameLabels()[4 + row]->isEnabled(), portARows[row]);
        QCOMPARE(view->nameLabels()[8 + row]->isEnabled(), portBRows[row]);
    }
    // A freshly opened page builds the same lists.
    auto fresh = openView(f);
    QCOMPARE(itemTexts(fresh->lists()[SetupView::kFirstLineOutList]), lineItems);
    QCOMPARE(fresh->lists()[SetupView::kFirstPortBList + 3]->isEnabled(), portBRows[3]);
}

void TestSetupView::reportedRoutingOutsideTheListShowsDashes()
{
    SetupViewFixture f;
    f.setRate(48000);
    f.set(ParamId::kLineOutRoutingBase, 0, 8); // DAW Out 9/10
    auto view = openView(f);
    ComboBoxController *line12 = view->lists()[SetupView::kFirstLineOutList];
    QCOMPARE(line12->shownText(), QStringLiteral("DAW Out 9/10"));

    f.recorder().clearCalls();
    // At 96 kHz the DAW entries stop at value 7, "DAW Out 7/8", so the routed value 8 no longer
    // has an item to select. The rebuild must leave the list without a selection instead of
    // falling back to some other entry.
    f.setRate(96000);
    QCoreApplication::processEvents();
    QCOMPARE(line12->currentIndex(), -1);
    QCOMPARE(line12->shownText(), QStringLiteral("---"));
    // Nothing is written back: the device keeps its routing.
    QCOMPARE(f.recorder().writes(), QStringList());
    QCOMPARE(f.get(ParamId::kLineOutRoutingBase, 0), 8);
}

void TestSetupView::deviceReportsMoveTheListsWithoutWriting()
{
    SetupViewFixture f;
    auto view = openView(f);
    // Opening the page may itself leave calls in the recorder. Clearing it here makes the final
    // comparison cover just the changes below.
    f.recorder().clearCalls();
    // The same number names different sources in different lists: 13 is "Analog In 3/4" for a
    // digital port but "ADAT A In 3/4" for a line output. The line row below uses 19, the last
    // port B input, which the digital lists do not have.
    f.set(ParamId::kPortAOutRoutingBase + 1, 0, 13); // someone else routes A 3/4
    f.set(ParamId::kPortBOutRoutingBase + 3, 0, 2);
    f.set(ParamId::kLineOutRoutingBase + 2, 0, 19);
    QCoreApplication::processEvents();
    QCOMPARE(view->lists()[SetupView::kFirstPortAList + 1]->shownText(),
             QStringLiteral("Analog In 3/4"));
    QCOMPARE(view->lists()[SetupView::kFirstPortBList + 3]->shownText(),
             QStringLiteral("Mix 3 L/R"));
    QCOMPARE(view->lists()[SetupView::kFirstLineOutList + 2]->shownText(),
             QStringLiteral("ADAT B In 7/8"));
    // Following the device writes nothing back.
    QCOMPARE(f.recorder().writes(), QStringList());
}

void TestSetupView::routingChoiceWritesItsValue_data()
{
    QTest::addColumn<int>("fsIndex");
    QTest::addColumn<int>("digitalMode");
    // Index into the page's lists: 3 to 6 are the line outputs, 7 to 10 port A and 11 to 14 port
    // B. In these rows the parameter id in the expected write is this index plus 53, so list 9
    // writes to 62.
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("write");

    QTest::newRow("line 1/2 Mix 2") << 1 << 0 << 3 << 1 << "Set 56/0=1 opt0";
    // At 96 kHz the list holds 4 mixes, 4 DAW pairs and 2 ADAT A pairs, so ADAT B begins at item
    // 10 with value 16. Item 11 must then write 17, which tells a write of the stored value from a
    // write of the index.
    QTest::newRow("line 7/8 ADAT B In 3/4 at 96k") << 3 << 0 << 6 << 11 << "Set 59/0=17 opt0";
    QTest::newRow("line 3/4 S/PDIF B In at 48k") << 1 << 1 << 4 << 16 << "Set 57/0=16 opt0";
    QTest::newRow("port A 5/6 DAW Out 15/16") << 0 << 0 << 9 << 11 << "Set 62/0=11 opt0";
    QTest::newRow("port B 7/8 Analog In 1/2 at 96k") << 3 << 0 << 14 << 8 << "Set 67/0=12 opt0";
}

void TestSetupView::routingChoiceWritesItsValue()
{
    QFETCH(int, fsIndex);
    QFETCH(int, digitalMode);
    QFETCH(int, list);
    QFETCH(int, item);
    QFETCH(QString, write);

    SetupViewFixture f;
    f.setRate(rateOfIndex(fsIndex));
    f.set(ParamId::kDigitalMode, 0, digitalMode);
    auto view = openView(f);
    f.recorder().clearCalls();
    // What the open list does when the user picks an item.
    view->lists()[list]->slotItemSelected(item);
    // Comparing the whole list also proves that the choice caused exactly one write. The later
    // index check makes sure that the device's report of the new value does not move the selection
    // away again.
    QCOMPARE(f.recorder().writes(), QStringList{write});
    QCoreApplication::processEvents();
    QCOMPARE(view->lists()[list]->currentIndex(), item);
}

void TestSetupView::hpfWritesChannelZeroThenEveryInput()
{
    SetupViewFixture f;
    auto view = openView(f);
    ComboBoxController *hpf = view->lists()[SetupView::kHpfList];
    QCOMPARE(hpf->count(), 5);
    QCOMPARE(hpf->itemText(4), QStringLiteral("120Hz"));
    f.recorder().clearCalls();

    hpf->slotItemSelected(3);
    // Channel 0 is expected twice: once from the list's own write, then again as the first of the
    // 24 inputs, 25 writes in all. On the repeated choice the list sees no change and skips its
    // write, which is why mid(1) drops just the first entry.
    QStringList expected{QStringLiteral("Set 4/0=3 opt0")};
    for (int ch = 0; ch < 24; ++ch)
        expected << QStringLiteral("Set 4/%1=3 opt0").arg(ch);
    QCOMPARE(f.recorder().writes(), expected);
    QCOMPARE(f.get(ParamId::kHpfFrequency, 23), 3);

    // The same choice again: the list writes nothing, every input still gets it.
    f.recorder().clearCalls();
    hpf->slotItemSelected(3);
    QCOMPARE(f.recorder().writes(), expected.mid(1));
}

// The knob parameter is one bit mask for all output rows, with bit n for row n. A checked toggle
// means that the device's knob sets the level, so the page disables its dial and shows the blocker
// over it.
void TestSetupView::levelKnobToggleHandsThePairToTheDevice()
{
    SetupViewFixture f;
    auto view = openView(f);
    ToggleButtonController *toggle56 = view->knobToggles()[2];
    f.recorder().clearCalls();

    // The picture is taken while the blocker is still hidden and serves as the reference for both
    // later grabs: different while the blocker covers the dial, identical once it is gone. Taking
    // it after the click would make the comparison meaningless.
    const QRect covered = view->knobBlockers()[2]->geometry();
    const QImage knobShown = view->grab(covered).toImage();

    QTest::mouseClick(toggle56, Qt::LeftButton);
    QCOMPARE(f.get(ParamId::kOutputLevelKnobs, 0), 1 << 2);
    QCOMPARE(f.recorder().writes(), QStringList{QStringLiteral("Set 78/0=4 opt1")});
    // The click writes to the device at once, but the dial follows the device's notification in a
    // later turn, so this has to wait where the write check above does not.
    QTRY_VERIFY(!view->levelDials()[2]->isEnabled());
    QVERIFY(view->knobBlockers()[2]->isVisible());
    QVERIFY(toggle56->isChecked());
    for (int row : {0, 1, 3}) {
        QVERIFY(view->levelDials()[row]->isEnabled());
        QVERIFY(!view->knobBlockers()[row]->isVisible());
    }
    // The greyed knob covers the dial.
    QVERIFY(view->grab(covered).toImage() != knobShown);

    QTest::mouseClick(toggle56, Qt::LeftButton);
    QCOMPARE(f.get(ParamId::kOutputLevelKnobs, 0), 0);
    QTRY_VERIFY(view->levelDials()[2]->isEnabled());
    QVERIFY(!view->knobBlockers()[2]->isVisible());
    QCOMPARE(view->grab(covered).toImage(), knobShown);
}

void TestSetupView::deviceKnobBitsFromTheDeviceSetTheToggles()
{
    SetupViewFixture f;
    // Bits 0 and 3 are set before the page opens, which tests the initial read. The later 0b0010
    // replaces the whole mask, so rows 0 and 3 must be released in the same update that takes row
    // 1.
    f.set(ParamId::kOutputLevelKnobs, 0, 0b1001);
    auto view = openView(f);
    f.recorder().clearCalls();
    QCOMPARE(view->knobToggles()[0]->isChecked(), true);
    QCOMPARE(view->knobToggles()[1]->isChecked(), false);
    QCOMPARE(view->knobToggles()[3]->isChecked(), true);
    QVERIFY(!view->levelDials()[0]->isEnabled());
    QVERIFY(!view->levelDials()[3]->isEnabled());
    QVERIFY(view->knobBlockers()[3]->isVisible());

    f.set(ParamId::kOutputLevelKnobs, 0, 0b0010);
    QCoreApplication::processEvents();
    QCOMPARE(view->knobToggles()[0]->isChecked(), false);
    QCOMPARE(view->knobToggles()[1]->isChecked(), true);
    QVERIFY(view->levelDials()[0]->isEnabled());
    QVERIFY(!view->levelDials()[1]->isEnabled());
    // Following the device writes nothing back.
    QCOMPARE(f.recorder().writes(), QStringList());
}

void TestSetupView::switchingPortAToSpdif()
{
    SetupViewFixture f;
    auto view = openView(f);
    ToggleButtonController *aAdat = view->portAGroup()->button(0);
    ToggleButtonController *aSpdif = view->portAGroup()->button(1);
    QVERIFY(aAdat->isChecked());
    f.recorder().clearCalls();

    QTest::mouseClick(aSpdif, Qt::LeftButton);
    // Choosing S/PDIF for port A sets bit 1 of the shared mode and leaves port B's bit 0 alone, so
    // 0 becomes 2. The loop below checks that port B's rows stay enabled.
    QCOMPARE(f.recorder().writes(), QStringList{QStringLiteral("Set 77/0=2 opt1")});
    QCOMPARE(f.get(ParamId::kDigitalMode, 0), 2);
    QCoreApplication::processEvents();
    QVERIFY(aSpdif->isChecked());
    QVERIFY(!aAdat->isChecked());
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(view->nameLabels()[4 + row]->text(), QStringLiteral("S/PDIF (A) OUT"));
        QCOMPARE(view->lists()[SetupView::kFirstPortAList + row]->isEnabled(), row == 0);
        QVERIFY(view->lists()[SetupView::kFirstPortBList + row]->isEnabled());
    }
    const QStringList line = itemTexts(view->lists()[SetupView::kFirstLineOutList]);
    QVERIFY(line.contains(QStringLiteral("S/PDIF A In L/R")));
    // Presence of the S/PDIF entry is not enough: a rebuild that appended it without removing the
    // old ADAT A entries would pass the check above and fail here.
    QCOMPARE(line.filter(QStringLiteral("ADAT A")), QStringList());
    QCOMPARE(view->lists()[SetupView::kFirstLineOutList]
                 ->itemData(line.indexOf("S/PDIF A In L/R"))
                 .toInt(),
             12);

    // Back to ADAT.
    QTest::mouseClick(aAdat, Qt::LeftButton);
    QCOMPARE(f.get(ParamId::kDigitalMode, 0), 0);
    QCoreApplication::processEvents();
    QCOMPARE(view->nameLabels()[5]->text(), QStringLiteral("ADAT (A) OUT 3/4"));
}

void TestSetupView::groupsFollowTheDevice()
{
    SetupViewFixture f;
    auto view = openView(f);
    f.recorder().clearCalls();
    f.set(ParamId::kDigitalMode, 0, 1); // port B to S/PDIF, elsewhere
    QCoreApplication::processEvents();
    QVERIFY(view->portBGroup()->button(1)->isChecked());
    QVERIFY(!view->portBGroup()->button(0)->isChecked());
    QVERIFY(view->portAGroup()->button(0)->isChecked());
    QCOMPARE(view->nameLabels()[8]->text(), QStringLiteral("S/PDIF (B) OUT"));
    // Following the device writes nothing back.
    QCOMPARE(f.recorder().writes(), QStringList());
}

void TestSetupView::knobMouseListSetsTheDialsMode()
{
    SetupViewFixture f;
    auto view = openView(f);
    QSignalSpy spy(f.setup.get(), &SetupData::knobMouseControlChanged);
    view->lists()[SetupView::kKnobMouseList]->slotItemSelected(1); // "Linear"
    QCOMPARE(f.setup->knobMouseControl(), 1);
    QCOMPARE(spy.size(), 1);
    for (DialController *dial : view->levelDials())
        QCOMPARE(dial->dial()->mouseMode(), int(CDial::kLinear));
    view->lists()[SetupView::kKnobMouseList]->slotItemSelected(0); // "Circular"
    for (DialController *dial : view->levelDials())
        QCOMPARE(dial->dial()->mouseMode(), int(CDial::kCircularAbsolute));
    // The list is not a device parameter.
    QCOMPARE(f.recorder().writes().filter(QStringLiteral("Set ")).size(), 0);
}

void TestSetupView::sliderMouseListSetsTheEditorMode()
{
    SetupViewFixture f;
    auto view = openView(f);
    QSignalSpy spy(f.setup.get(), &SetupData::sliderMouseControlChanged);
    view->lists()[SetupView::kSliderMouseList]->slotItemSelected(1); // "Jump"
    QCOMPARE(f.setup->sliderMouseControl(), 1);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(f.recorder().writes(), QStringList());
}

void TestSetupView::listsShowTheEditorModesAtOpening()
{
    SetupViewFixture f;
    // Both modes are set before the page exists, so the lists and dials have to pick them up while
    // it is built, without a change signal arriving afterwards.
    f.setup->setKnobMouseControl(1);
    f.setup->setSliderMouseControl(1);
    auto view = openView(f);
    QCOMPARE(view->lists()[SetupView::kKnobMouseList]->shownText(), QStringLiteral("Linear"));
    QCOMPARE(view->lists()[SetupView::kSliderMouseList]->shownText(), QStringLiteral("Jump"));
    for (DialController *dial : view->levelDials())
        QCOMPARE(dial->dial()->mouseMode(), int(CDial::kLinear));
    QCOMPARE(f.recorder().writes(), QStringList());
}

void TestSetupView::levelTextShowsTheDriversText()
{
    SetupViewFixture f;
    f.set(ParamId::kOutputLevelBase + 1, 0, 100);
    auto view = openView(f);
    QCOMPARE(view->levelDials()[1]->value(), 100);
    // The text beside the dial is the driver's own text of the level.
    char16_t *text = nullptr;
    // The driver allocates the text and the caller must release it with free(), after QString has
    // made its copy. If no text comes back, the pointer stays null, both calls accept that, and
    // the check for an empty string reports the failure.
    f.device()->ParamToText(ParamId::kOutputLevelBase + 1, 0, 100, &text);
    const QString expected = QString::fromUtf16(text);
    std::free(text);
    QVERIFY(!expected.isEmpty());
    const QList<LabelController *> labels = view->findChildren<LabelController *>();
    // The label is matched by its parameter id as well as its text, since another row's label
    // could happen to show the same level.
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&](LabelController *label) {
        return label->functionId() == ParamId::kOutputLevelBase + 1 && label->text() == expected;
    }));
}

void TestSetupView::acceptsOnlySceneFileDrags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("scene file") << "live.kx460" << true << true;
    QTest::newRow("upper-case extension") << "LIVE.KX460" << true << true;
    // The name has the right extension but no file is created, so this row fails if the page
    // judges the drag by name alone.
    QTest::newRow("missing scene file") << "gone.kx460" << false << false;
    QTest::newRow("other file") << "notes.txt" << true << false;
}

void TestSetupView::acceptsOnlySceneFileDrags()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The file is empty, so acceptance cannot depend on its content. The inner scope closes it
    // before the drag is sent.
    if (create) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SetupViewFixture f;
    auto view = openView(f);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(500, 400), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so an accepted result can come just from the page's own
    // handling.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(view.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

void TestSetupView::withoutDriverThePageStaysSilent()
{
    // An empty factory yields no driver, and the page must work with a SetupData whose memoryApi()
    // is null. The data is declared before the view, so it is destroyed after it.
    SetupData setup{SetupData::DriverFactory()};
    QVERIFY(!setup.memoryApi());
    SetupView view(nullptr, &setup);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.show();
    QCoreApplication::processEvents();
    // Lists as built, selections from reads that found nothing.
    QCOMPARE(view.lists()[SetupView::kFirstLineOutList]->count(), 20);
    // Without a device value the selection stays at 0, the first mix.
    QCOMPARE(view.lists()[SetupView::kFirstLineOutList]->shownText(), QStringLiteral("Mix 1 L/R"));
    // Nothing is compared after these actions. They take the writing paths of a line list, the HPF
    // list and a knob toggle, and the test passes if each gets through without a driver.
    view.lists()[SetupView::kFirstLineOutList]->slotItemSelected(3);
    view.lists()[SetupView::kHpfList]->slotItemSelected(2);
    QTest::mouseClick(view.knobToggles()[0], Qt::LeftButton);
}

// The test defined below this macro still runs, because Qt Test finds the slots through the
// class's meta-object and not by their place in the file.
QTEST_MAIN(TestSetupView)
// Every key, list, switch and caption of the page lies inside it and clear of
// the others: rows added by different features (the zoom list, the names
// switch) must not land on each other.
void TestSetupView::controlsFitThePageWithoutOverlapping()
{
    SetupViewFixture f;
    auto view = openView(f);
    // Dials and blockers are left out on purpose: a blocker lies exactly over its dial and would
    // count as an overlap.
    const auto isControl = [](const QWidget *w) {
        return qobject_cast<const ComboBoxController *>(w)
            || qobject_cast<const ToggleButtonController *>(w)
            || qobject_cast<const PushButtonController *>(w)
            || qobject_cast<const LabelController *>(w);
    };
    QList<QWidget *> controls;
    // Just direct children are taken, because geometry() is relative to the parent and the
    // rectangles are comparable only when all share the page as parent. Hidden controls are
    // skipped, since they cannot collide with anything on screen.
    for (QWidget *w : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(view.get()) && isControl(w))
            controls << w;
    // An empty or nearly empty scan would find no faults and pass, so the search must first prove
    // that it found the page's controls.
    QVERIFY(controls.size() > 20);
    const auto describe = [](const QWidget *w) {
        return QStringLiteral("%1 %2 (%3,%4 %5x%6)")
            .arg(QLatin1String(w->metaObject()->className()), w->objectName())
            .arg(w->x())
            .arg(w->y())
            .arg(w->width())
            .arg(w->height());
    };
    // Faults are gathered over the whole page and reported together, so one run names every
    // control that has to move.
    QStringList faults;
    for (int i = 0; i < controls.size(); ++i) {
        const QWidget *a = controls.at(i);
        if (!view->rect().contains(a->geometry()))
            faults << describe(a) + QStringLiteral(" leaves the page");
        for (int j = i + 1; j < controls.size(); ++j) {
            const QWidget *b = controls.at(j);
            // Controls that merely touch are allowed: one at x 0 with width 10 and one at x 10
            // share no pixel and do not intersect. Starting j at i + 1 reports each pair once.
            if (a->geometry().intersects(b->geometry()))
                faults << describe(a) + QStringLiteral(" overlaps ") + describe(b);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

#include "tst_setupview.moc"
