// What a screen reader meets in the mixer: every control named by channel and
// function in the user's words, strips as named groups that hold only usable
// controls, names that follow the digital layout, tooltips with the value,
// meters that read their level.
#include "MixerFixture.h"

#include "controls/CDial.h"
#include "controls/ControlAccessible.h"
#include "controls/ControlDescription.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/KeyboardFocusMark.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/TextSliderController.h"
#include "controls/ToggleButtonController.h"
#include "device/TaskBuffer.h"
#include "mixer/DawMasterArea.h"
#include "mixer/DawUnit.h"
#include "mixer/MasterUnit.h"
#include "mixer/MeterController.h"
#include "mixer/OutputUnit.h"
#include "mixer/ParameterNames.h"

#include <QAccessible>
#include <QTest>

using namespace MixerTest;

namespace {

// Qt's accessibility cache owns the returned interface, so callers must not delete it. It stays
// tied to the widget: some tests keep one and read it again after a change to see the new text or
// state.
QAccessibleInterface *reader(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// What a reader hears tabbing `count` times from `start`.
QStringList tabFrom(QWidget *start, int count)
{
    // The focus only takes hold in an active window, so the window is shown, waited for and
    // activated before the start widget gets it. If it is not exposed in time, the list comes back
    // empty and the caller's comparison fails.
    start->window()->show();
    if (!QTest::qWaitForWindowExposed(start->window()))
        return {};
    start->window()->activateWindow();
    start->setFocus(Qt::TabFocusReason);
    QStringList heard;
    // Each name is noted before Tab is pressed, so the first entry is the start widget itself. The
    // loop ends early when nothing has the focus.
    for (int i = 0; i < count && QApplication::focusWidget(); ++i) {
        heard << reader(QApplication::focusWidget())->text(QAccessible::Name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return heard;
}

// Keeps the child order. An unnamed child gives an empty string instead of being dropped;
// namesFollowTheLayout() relies on that to find nameless strips.
QStringList childNames(QAccessibleInterface *group)
{
    QStringList names;
    for (int i = 0; i < group->childCount(); ++i)
        names << group->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

// Tests that need a mixer build their own local one, so levels, layouts and mix selections do not
// carry over to the next test.
class TestReaderNames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills a table first,
    // then the test runs once for each row.
    void namesOfAddresses_data();
    void namesOfAddresses();
    void stripIsANamedGroupOfControls();
    void namesFollowTheLayout();
    void sectionsAndTabs();
    void toolTipTellsNameAndValue();
    void tabWalksTheStripTopToBottom();
    void keysOperateTheControls();
    void meterReadsItsLevel_data();
    void meterReadsItsLevel();
    void metersAreListedAndReadOnly();
};

void TestReaderNames::namesOfAddresses_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("name");
    QTest::newRow("analog fader") << 16 << 0 << "ANLG 1 fader";
    // Input fader ids run by mix from 16, so MIX 4 is 16 + 3 = 19; the name leaves the mix out.
    QTest::newRow("fader of MIX 4") << 19 << 7 << "ANLG 8 fader";
    // Input on-switch ids start at 11, so 13 is MIX 3. Channels 0 to 7 are analog and ADAT A
    // follows from 8, which makes 10 ADAT A3.
    QTest::newRow("ADAT A3 mute") << 13 << 10 << "ADAT A3 mute";
    // Parameter channels 16 and 17 belong to SPDIF A, so ADAT B starts at 18, although slot 16
    // shows it in layout 0.
    QTest::newRow("ADAT B1 pan: parameter channel 18") << 21 << 18 << "ADAT B1 pan";
    QTest::newRow("SPDIF A1 solo: parameter channel 16") << 7 << 16 << "SPDIF A1 solo";
    QTest::newRow("SPDIF B2 send") << 20 << 27 << "SPDIF B2 reverb send";
    QTest::newRow("phase") << 2 << 4 << "ANLG 5 phase";
    QTest::newRow("link of a pair") << 0 << 2 << "ANLG 3/ANLG 4 link";
    // For phantom power the channel is a group number: group 1 covers the zero-based channels 2
    // and 3.
    QTest::newRow("phantom group 1") << 81 << 1 << "ANLG 3/ANLG 4 phantom power";
    QTest::newRow("DAW fader, MIX 3") << 35 << 0 << "DAW fader";
    QTest::newRow("master mute") << 46 << 0 << "Master mute";
    QTest::newRow("reverb time") << 106 << 0 << "Master reverb time";
    QTest::newRow("reverb return, MIX 2") << 122 << 0 << "Master reverb return";
    QTest::newRow("headphone 2") << 69 << 0 << "Headphone 2 mix";
    QTest::newRow("line out routing") << 57 << 0 << "Line out 3/4 source";
    QTest::newRow("output level") << 76 << 0 << "Output 7/8 level";
    QTest::newRow("no input on parameter channel 28") << 16 << 28 << "";
    QTest::newRow("phantom group 4 does not exist") << 81 << 4 << "";
    QTest::newRow("unknown id") << 200 << 0 << "";
}

void TestReaderNames::namesOfAddresses()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(QString, name);
    QCOMPARE(ParameterNames::name(quint16(id), quint16(channel)), name);
}

void TestReaderNames::stripIsANamedGroupOfControls()
{
    Mixer m;
    ChStrip *strip = m.strip(16); // ADAT B1
    QAccessibleInterface *group = reader(strip);
    QVERIFY(group);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("ADAT B1 strip"));

    const QStringList names = childNames(group);
    for (const char *expected :
         {"ADAT B1 mute", "ADAT B1 solo", "ADAT B1 reverb send", "ADAT B1 pan", "ADAT B1 pan value",
          "ADAT B1 fader", "ADAT B1 fader value"})
        QVERIFY2(names.contains(QLatin1String(expected)), qPrintable(names.join(", ")));
    // Only usable controls and what they show: no backdrops, no knob hosts,
    // nothing named after its class.
    for (int i = 0; i < group->childCount(); ++i) {
        // Client is the role Qt gives a plain widget, and a nested Grouping would mean that a
        // container got into the list.
        QAccessibleInterface *child = group->child(i);
        QVERIFY2(child->role() != QAccessible::Client && child->role() != QAccessible::Grouping,
                 qPrintable(child->text(QAccessible::Name)));
        QVERIFY(!child->text(QAccessible::Name).isEmpty());
        QVERIFY2(child->text(QAccessible::Name) != child->object()->objectName(),
                 qPrintable(child->object()->objectName()));
        // The tree is flat for readers: a dial sits inside its knob as a widget, yet its
        // accessible parent is the strip.
        QCOMPARE(child->parent()->object(), strip);
    }

    // Readers list the controls as the strip reads, top to bottom.
    QVERIFY(names.indexOf(QStringLiteral("ADAT B1 reverb send"))
            < names.indexOf(QStringLiteral("ADAT B1 pan")));
    // indexOf() gives -1 for a missing name, which would pass as smaller. The order checks mean
    // something only because the loop over the expected names has already found each of them.
    QVERIFY(names.indexOf(QStringLiteral("ADAT B1 pan"))
            < names.indexOf(QStringLiteral("ADAT B1 mute")));
    QVERIFY(names.indexOf(QStringLiteral("ADAT B1 solo"))
            < names.indexOf(QStringLiteral("ADAT B1 fader")));

    // A knob is its dial; the reader reaches it from the strip and back.
    QAccessibleInterface *pan = reader(strip->panKnob()->dial());
    QCOMPARE(pan->role(), QAccessible::Dial);
    QVERIFY(group->indexOfChild(pan) >= 0);
}

void TestReaderNames::namesFollowTheLayout()
{
    Mixer m;
    ChStrip *strip = m.strip(8);
    // The same ChStrip object serves throughout this test, so its names must come from the channel
    // it shows at the moment.
    QCOMPARE(reader(strip->fader())->text(QAccessible::Name), QStringLiteral("ADAT A1 fader"));

    m.setLayout(2); // port A S/PDIF: slot 8 shows SPDIF A1
    QCOMPARE(reader(strip)->text(QAccessible::Name), QStringLiteral("SPDIF A1 strip"));
    QCOMPARE(reader(strip->fader())->text(QAccessible::Name), QStringLiteral("SPDIF A1 fader"));
    QCOMPARE(reader(strip->muteButton())->text(QAccessible::Name), QStringLiteral("SPDIF A1 mute"));

    // Another mix keeps the channel's names.
    m.setup()->setOutputChannel(2);
    // The output channel counts from zero, so 2 is MIX 3. The fader is now bound to another id,
    // and its name must not change with it.
    settle();
    QCOMPARE(reader(strip->fader())->text(QAccessible::Name), QStringLiteral("SPDIF A1 fader"));

    // A slot without a channel is not shown to readers at all.
    m.setLayout(3);
    // With both ports on S/PDIF there are 8 analog and 2 + 2 digital channels, so slots 0 to 11
    // are in use and 12 to 23 are empty.
    QVERIFY(!m.strip(20)->showsChannel());
    QAccessibleInterface *mixer = reader(m.mixer());
    // The group says which mix its controls edit.
    QCOMPARE(mixer->text(QAccessible::Name), QStringLiteral("Mixer, Mix 3"));
    const QStringList strips = childNames(mixer);
    QVERIFY2(strips.contains(QStringLiteral("SPDIF B2 strip")), qPrintable(strips.join(", ")));
    QVERIFY(!strips.contains(QString()));
    // The unused strips still exist as widgets that can be looked up; what counts is that the
    // mixer does not list them, hence -1.
    for (int slot = 12; slot < 24; ++slot)
        QCOMPARE(mixer->indexOfChild(reader(m.strip(slot))), -1);
}

void TestReaderNames::sectionsAndTabs()
{
    Mixer m;
    // Declared after the mixer, so it is destroyed first, while the setup it was given still
    // exists.
    DawMasterArea sections(nullptr, m.setup());
    settle();
    QAccessibleInterface *master = reader(sections.masterUnit());
    QCOMPARE(master->text(QAccessible::Name), QStringLiteral("Master"));
    QCOMPARE(master->role(), QAccessible::Grouping);
    const QStringList names = childNames(master);
    for (const char *expected : {"Master fader", "Master pan", "Master mute", "Master reverb time",
                                 "Master reverb return", "Master reverb type"})
        QVERIFY2(names.contains(QLatin1String(expected)), qPrintable(names.join(", ")));
    QCOMPARE(reader(sections.dawUnit())->text(QAccessible::Name), QStringLiteral("DAW strip"));
    // A list tells its choice as value and, for the bus, as description.
    QAccessibleInterface *type = reader(sections.masterUnit()->reverbTypeMenu());
    QCOMPARE(type->text(QAccessible::Name), QStringLiteral("Master reverb type"));
    // The interface was fetched before this change, so the checks below also show that it reads
    // the current choice and not an earlier one.
    m.set(105, 0, 2);
    QCOMPARE(type->text(QAccessible::Value), QStringLiteral("PLATE"));
    QCOMPARE(type->text(QAccessible::Description), QStringLiteral("PLATE"));

    QAccessibleInterface *mixes = reader(sections.outputUnit());
    QCOMPARE(mixes->text(QAccessible::Name), QStringLiteral("Mixes"));
    QCOMPARE(childNames(mixes), (QStringList{"Mix 1", "Mix 2", "Mix 3", "Mix 4"}));
    // The selected tab is the selected one, as readers say of page tabs.
    QAccessibleInterface *tab = mixes->child(1);
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QVERIFY(tab->state().selectable);
    QVERIFY(!tab->state().selected);
    QVERIFY(mixes->child(0)->state().selected);
    // Index 1 is the second mix. The selected state must leave child 0 and reach child 1 through
    // the interface fetched before the change.
    m.setup()->setOutputChannel(1);
    settle();
    QVERIFY(tab->state().selected);
    QVERIFY(!mixes->child(0)->state().selected);
}

void TestReaderNames::toolTipTellsNameAndValue()
{
    Mixer m;
    ChStrip *strip = m.strip(2); // ANLG 3
    m.set(16, 2, 90);
    // The device stores an on switch, not a mute, so 0 here has to read as mute "On" in the
    // tooltip.
    m.set(11, 2, 0); // muted
    QString text;
    kxdriver::IMemoryApi *api = m.api();
    TaskText shown;
    // The expected text is the device's own formatting of 90, so the test does not fix decimals or
    // rounding. The unit is not part of it; the comparisons add " dB" themselves.
    api->ParamToText(16, 2, 90, shown.out());
    const QString deviceText = QString::fromUtf16(shown.get());
    QVERIFY(!deviceText.isEmpty());

    QCOMPARE(ControlDescription::toolTip(strip->fader()),
             QStringLiteral("ANLG 3 fader: %1 dB").arg(deviceText));
    QCOMPARE(ControlDescription::toolTip(strip->faderField()),
             QStringLiteral("ANLG 3 fader value: %1 dB").arg(deviceText));
    QCOMPARE(ControlDescription::toolTip(strip->muteButton()), QStringLiteral("ANLG 3 mute: On"));
    // The knob's face (its dial) tells the same as a reader hears.
    QCOMPARE(ControlDescription::toolTip(strip->panKnob()->dial()),
             QStringLiteral("ANLG 3 pan: %1")
                 .arg(reader(strip->panKnob()->dial())->text(QAccessible::Value)));
    // Both sides of the comparison above come from the program, so this adds an outside check: the
    // value must be more than a bare "0".
    QVERIFY(reader(strip->panKnob()->dial())->text(QAccessible::Value) != QStringLiteral("0"));
}

void TestReaderNames::tabWalksTheStripTopToBottom()
{
    Mixer m;
    ChStrip *strip = m.strip(0); // ANLG 1: every kind of control
    // Thirteen stops belong to the strip; the fourteenth is asked for to see where Tab goes after
    // the last one.
    const QStringList heard = tabFrom(strip->hpfButton(), 14);
    // The effect editor key is disabled while the effect is off: Tab passes it.
    const QStringList expected = {"ANLG 1 HPF",
                                  "ANLG 1 phase",
                                  "ANLG 1 insert point",
                                  "ANLG 1 effect",
                                  "ANLG 1 effect type",
                                  "ANLG 1 reverb send",
                                  "ANLG 1 reverb send value",
                                  "ANLG 1 pan",
                                  "ANLG 1 pan value",
                                  "ANLG 1 mute",
                                  "ANLG 1 solo",
                                  "ANLG 1 fader",
                                  "ANLG 1 fader value"};
    // This also covers an empty list from tabFrom(): the test ends here, and heard.last() below is
    // not reached.
    QCOMPARE(heard.mid(0, expected.size()), expected);
    // The next stop lies outside the strip.
    QVERIFY(!heard.last().startsWith(QLatin1String("ANLG 1 ")));

    // What Tab reached shows a frame in the panel's blue; a click does not.
    FaderController *fader = strip->fader();
    fader->setFocus(Qt::TabFocusReason);
    QVERIFY(KeyboardFocusMark::isShown(fader));
    const QImage framed = fader->grab().toImage();
    QCOMPARE(QColor(framed.pixel(0, 0)), QColor(16, 155, 190));
    QCOMPARE(QColor(framed.pixel(framed.width() - 1, framed.height() / 2)), QColor(16, 155, 190));
    // The focus has to go elsewhere first: setting it on a widget that already has it would bring
    // no new focus event with the mouse reason.
    strip->muteButton()->setFocus(Qt::TabFocusReason);
    QVERIFY(!KeyboardFocusMark::isShown(fader)); // it lost the focus
    fader->setFocus(Qt::MouseFocusReason);
    QVERIFY(fader->hasFocus());
    QVERIFY(!KeyboardFocusMark::isShown(fader));
    QVERIFY(QColor(fader->grab().toImage().pixel(0, 0)) != QColor(16, 155, 190));

    // The DAW strip reads the same way, without a send.
    DawMasterArea sections(nullptr, m.setup());
    settle();
    QCOMPARE(tabFrom(sections.dawUnit()->panKnob()->dial(), 6),
             (QStringList{"DAW pan", "DAW pan value", "DAW mute", "DAW solo", "DAW fader",
                          "DAW fader value"}));
}

void TestReaderNames::keysOperateTheControls()
{
    Mixer m;
    m.mixer()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m.mixer()));
    ChStrip *strip = m.strip(4); // ANLG 5
    QCOMPARE(m.get(11, 4), 1);
    // Space and Return both press the button. The first takes the on switch from 1 to 0, the
    // second back to 1.
    strip->muteButton()->setFocus();
    QTest::keyClick(strip->muteButton(), Qt::Key_Space);
    settle();
    QCOMPARE(m.get(11, 4), 0); // muted
    QTest::keyClick(strip->muteButton(), Qt::Key_Return);
    settle();
    QCOMPARE(m.get(11, 4), 1);

    const int before = m.get(16, 4);
    strip->fader()->setFocus();
    QTest::keyClick(strip->fader(), Qt::Key_Up);
    settle();
    // Only the direction is checked, so the size of a key step can change without breaking the
    // test.
    QVERIFY(m.get(16, 4) > before);
    // A value control takes no Space press.
    const int level = m.get(16, 4);
    QTest::keyClick(strip->fader(), Qt::Key_Space);
    settle();
    QCOMPARE(m.get(16, 4), level);
}

void TestReaderNames::meterReadsItsLevel_data()
{
    // The rows below write their words with a u suffix because the type of each value has to match
    // its column, here quint32.
    QTest::addColumn<quint32>("level");
    QTest::addColumn<quint32>("peak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // The device's words: 8192 + 102.4 x dBFS; 2026 lights the first LED.
    QTest::newRow("silence") << 0u << 0u << "no signal" << -60;
    QTest::newRow("just under the first LED") << 2025u << 2025u << "no signal" << -60;
    // (2026 - 8192) / 102.4 = -60.2. The text keeps the decimal while the numeric value is the
    // whole number -60. A peak equal to the level adds no text.
    QTest::newRow("first LED") << 2026u << 2026u << "-60.2 dB" << -60;
    QTest::newRow("full scale") << 8192u << 8192u << "0.0 dB" << 0;
    // (6963 - 8192) / 102.4 = -12.0 and (7578 - 8192) / 102.4 = -6.0; a peak above the level is
    // told as a second part.
    QTest::newRow("level and peak") << 6963u << 7578u << "-12.0 dB, peak -6.0 dB" << -12;
    QTest::newRow("peak held after the level fell")
        << 0u << 7578u << "no signal, peak -6.0 dB" << -60;
    // 32768 reads as overload instead of going through the formula, which would give +240 dB.
    QTest::newRow("peak overload") << 6963u << 32768u << "-12.0 dB, peak overload" << -12;
    QTest::newRow("overload") << 32768u << 40000u << "overload, peak overload" << 0;
    // 0x50000 lies above the low 16 bits. What remains is 8192, so the result must equal the plain
    // full-scale row, and the peak of 0 adds nothing.
    QTest::newRow("high bits are not the level") << (0x50000u | 8192u) << 0u << "0.0 dB" << 0;
}

void TestReaderNames::meterReadsItsLevel()
{
    QFETCH(quint32, level);
    QFETCH(quint32, peak);
    QFETCH(QString, text);
    QFETCH(int, value);
    Mixer m;
    MeterController *meter = m.strip(0)->meter();
    meter->applyWords(level, peak);

    QAccessibleInterface *face = reader(meter);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::ProgressBar);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("ANLG 1 meter"));
    QCOMPARE(face->text(QAccessible::Value), text);
    // On the bus: a level bar whose value text is the level.
    auto *bus = dynamic_cast<ControlAccessible *>(face);
    // The level bar and value text queries belong to ControlAccessible. The cast gives null for
    // another interface class, and the test stops here.
    QVERIFY(bus);
    QVERIFY(bus->isLevelBar());
    QCOMPARE(bus->valueTextAttribute(), text);
    QCOMPARE(face->text(QAccessible::Description), text);
    QAccessibleValueInterface *number = face->valueInterface();
    QVERIFY(number);
    QCOMPARE(number->currentValue().toInt(), value);
    QCOMPARE(number->minimumValue().toInt(), -60);
    QCOMPARE(number->maximumValue().toInt(), 0);
    QCOMPARE(ControlDescription::toolTip(meter), QStringLiteral("ANLG 1 meter: ") + text);
}

void TestReaderNames::metersAreListedAndReadOnly()
{
    Mixer m;
    MeterController *meter = m.strip(0)->meter();
    meter->applyWords(6963, 7578);
    QAccessibleInterface *face = reader(meter);
    QVERIFY(face->state().readOnly);
    QVERIFY(face->actionInterface());
    const QStringList actions = face->actionInterface()->actionNames();
    QVERIFY2(!actions.contains(QAccessibleActionInterface::increaseAction())
                 && !actions.contains(QAccessibleActionInterface::decreaseAction()),
             qPrintable(actions.join(", ")));
    // Both ways in are tried although no increase or decrease is offered: setting the value and
    // running the action by name. The reading and the raw word must stay as applied.
    face->valueInterface()->setCurrentValue(-3);
    face->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(face->valueInterface()->currentValue().toInt(), -12);
    QCOMPARE(meter->levelWord(), 6963u);

    // Each strip lists its meter; the name follows the digital layout.
    QVERIFY(childNames(reader(m.strip(0))).contains(QStringLiteral("ANLG 1 meter")));
    QCOMPARE(face->parent()->object(), m.strip(0));
    // Layout 2 turns port A to S/PDIF and leaves port B on ADAT, so the overview further down
    // lists SPDIF A1 and ADAT B8 but no ADAT A1.
    m.setLayout(2); // slot 8 shows SPDIF A1
    QCOMPARE(reader(m.strip(8)->meter())->text(QAccessible::Name),
             QStringLiteral("SPDIF A1 meter"));

    // The meter view is a group of the meters its layout shows.
    QAccessibleInterface *overview = reader(m.meterArea());
    QCOMPARE(overview->text(QAccessible::Name), QStringLiteral("Meters"));
    QCOMPARE(overview->role(), QAccessible::Grouping);
    const QStringList shown = childNames(overview);
    for (const char *expected : {"ANLG 1 meter", "SPDIF A1 meter", "ADAT B8 meter"})
        QVERIFY2(shown.contains(QLatin1String(expected)), qPrintable(shown.join(", ")));
    QVERIFY2(!shown.contains(QStringLiteral("ADAT A1 meter")), qPrintable(shown.join(", ")));

    // The DAW and master sections name the side.
    DawMasterArea sections(nullptr, m.setup());
    settle();
    const QStringList master = childNames(reader(sections.masterUnit()));
    for (const char *expected : {"Master left meter", "Master right meter"})
        QVERIFY2(master.contains(QLatin1String(expected)), qPrintable(master.join(", ")));
    QVERIFY2(childNames(reader(sections.dawUnit())).contains(QStringLiteral("DAW left meter")),
             qPrintable(childNames(reader(sections.dawUnit())).join(", ")));
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestReaderNames)
#include "tst_readernames.moc"
