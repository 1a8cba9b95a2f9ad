// The user's names and colours where the mixer shows them: the strip's name
// label (double-click edits in place, the right-click menu renames, colours
// and resets; a refused name is told and kept out), the colour bands, the
// mix tabs, the meter view, the setup view's recall switch, and what screen
// readers hear.
#include "BoxRecorder.h"
#include "MixerFixture.h"

#include "app/NameRecallOption.h"
#include "controls/AccessibleGroup.h"
#include "controls/CustomLineEdit.h"
#include "controls/LabelController.h"
#include "controls/ToggleButtonController.h"
#include "mixer/ChannelNames.h"
#include "mixer/GestureMenu.h"
#include "mixer/MeterController.h"
#include "mixer/MeterNames.h"
#include "mixer/MixTabNames.h"
#include "mixer/NameActions.h"
#include "mixer/NameBand.h"
#include "mixer/NameLabelLink.h"
#include "mixer/NamePalette.h"
#include "mixer/OutputUnit.h"

#include <QAccessible>
#include <QAction>
#include <QTest>

using namespace MixerTest;

namespace {

// Double-clicks the label and finishes the edit with `text`, as typing or
// pasting it and pressing Return does.
void editName(LabelController *label, const QString &text)
{
    // isVisible is true only when all parents are shown too, so the window must be up before the
    // editor is checked.
    label->window()->show();
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    NS_KXUtilities::CustomLineEdit *editor = label->editor();
    // A failed QVERIFY returns from this helper alone. The calling test goes on to its next line.
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    editor->setText(text);
    // The signal is emitted directly instead of sending a Return key, so the edit ends whether or
    // not the window has the keyboard focus.
    emit editor->editingFinished();
}

// Asks through QAccessible, the way a screen reader does, rather than reading the widget's own
// property. A widget without an interface gives an empty name, which fails the comparison.
QString groupName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// The class has no fields. Each test builds its own Mixer, or in the last one a bare ChannelNames,
// and so starts from its own objects.
class TstNameLabels : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickRenamesInPlace_data();
    void doubleClickRenamesInPlace();
    void menuRenamesColoursAndResets();
    void namesFollowTheLayout();
    void mixTabsShowNamesAndColours();
    void meterViewShowsNames();
    void recallSwitchFollowsTheOption();
};

void TstNameLabels::doubleClickRenamesInPlace_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");    // the book's name afterwards ("Old" before)
    QTest::addColumn<QString>("message"); // the box shown; empty: none

    // Accepted texts are trimmed before they are stored, and accepting one shows no box.
    QTest::newRow("a name") << "Kick"
                            << "Kick" << QString();
    QTest::newRow("surrounding spaces") << "  Kick  "
                                        << "Kick" << QString();
    QTest::newRow("unchanged") << "Old"
                               << "Old" << QString();
    // An empty expected name means the book holds no name of its own, so the label falls back to
    // the device's. Typing exactly the device's name counts as a reset, not as a name.
    QTest::newRow("the device's name gives it back") << "ANLG 1" << QString() << QString();
    QTest::newRow("empty gives it back") << QString() << QString() << QString();
    // Spaces alone are refused, although trimming them would leave the empty text that resets the
    // name. The check must therefore see the text before it is trimmed.
    QTest::newRow("only spaces") << "    "
                                 << "Old"
                                 << "A name cannot be only spaces.";
    // One character over the limit of 12. A text that is too long is refused whole, not cut, so
    // the old name stays.
    QTest::newRow("thirteen characters") << "Kick Drum Out"
                                         << "Old"
                                         << "A name has at most 12 characters.";
    QTest::newRow("a tab") << "Kick\tIn"
                           << "Old"
                           << "A name cannot contain control characters.";
}

void TstNameLabels::doubleClickRenamesInPlace()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, message);

    Mixer mixer;
    ChannelNames *names = mixer.setup()->channelNames();
    // A name is set first, so that a refused text (\"Old\" stays) can be told from a reset (name
    // empty).
    names->rename(0, QStringLiteral("Old"));
    LabelController *label = mixer.strip(0)->nameLabel();
    QCOMPARE(label->text(), QStringLiteral("Old"));
    QVERIFY(label->isEditable());

    // Has to exist before the edit, since the box appears while the edit is being finished.
    BoxRecorder boxes;
    editName(label, typed);
    QCOMPARE(names->book().name(0), name);
    // Also fails if a box appears for an accepted name, as the list must then be empty.
    QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
    // The label shows what the book holds, a refused text never.
    QCOMPARE(label->text(), names->book().displayName(0));
    // The editor closes after a refused text as well. It does not stay open for another try.
    QVERIFY(!label->editor()->isVisible());
    // With a name the device's name follows in brackets, as in \"Kick (ANLG 1)\", so the user can
    // still find the socket. Without one it stands alone.
    const QString reader = name.isEmpty() ? QStringLiteral("ANLG 1") : name + " (ANLG 1)";
    QCOMPARE(label->toolTip(), reader);
    QCOMPARE(groupName(mixer.strip(0)), reader + " strip");
}

void TstNameLabels::menuRenamesColoursAndResets()
{
    Mixer mixer;
    ChannelNames *names = mixer.setup()->channelNames();
    ChStrip *strip = mixer.strip(2);
    LabelController *label = strip->nameLabel();
    NameBand *band = strip->nameLink()->band();
    // The mixer has not been shown yet, so isVisible would be false for any widget. isHidden and
    // isVisibleTo tell the band's own state apart from that.
    QVERIFY(band->isHidden());

    // The caller owns the menu that create returns. Declared after the mixer, it is also destroyed
    // before it.
    std::unique_ptr<GestureMenu> menu(GestureMenu::create(label));
    QVERIFY(menu);
    QVERIFY(menu->entry(NameActions::renameText()));
    QVERIFY(!menu->entry(NameActions::resetNameText())->isEnabled()); // nothing to reset
    auto *colours = menu->findChild<GestureMenu *>(QStringLiteral("ColourMenu"));
    QVERIFY(colours);
    // One entry for each palette colour and one more to take the colour away.
    QCOMPARE(colours->actions().size(), NamePalette::kCount + 1);
    // Triggering the action runs the choice without opening the menu, which would wait for the
    // user.
    colours->entry(NamePalette::colourName(7))->trigger();
    QCOMPARE(names->book().colour(2), 7);
    QVERIFY(band->isVisibleTo(strip));
    QCOMPARE(band->colour(), 7);
    QVERIFY(band->geometry().bottom() < label->geometry().top());

    strip->window()->show();
    menu->entry(NameActions::renameText())->trigger();
    QVERIFY(label->isEditing());
    label->editor()->setText(QStringLiteral("Snare"));
    emit label->editor()->editingFinished();
    QCOMPARE(names->book().name(2), QStringLiteral("Snare"));

    // The new menu is built first, then the old one is deleted, and its colour submenu with it.
    // From here on the pointer colours is dangling, which is why the submenu is looked up again.
    menu.reset(GestureMenu::create(label));
    auto *again = menu->findChild<GestureMenu *>(QStringLiteral("ColourMenu"));
    QVERIFY(again->entry(NamePalette::colourName(7))->isChecked());
    QVERIFY(menu->entry(NameActions::resetNameText())->isEnabled());
    menu->entry(NameActions::resetNameText())->trigger();
    QCOMPARE(label->text(), QStringLiteral("ANLG 3"));
    QCOMPARE(names->book().colour(2), 7); // the colour stays
    // The name was reset above and the colour had stayed, so this is the step that hides the band.
    again->entry(NameActions::noColourText())->trigger();
    QVERIFY(band->isHidden());
}

void TstNameLabels::namesFollowTheLayout()
{
    Mixer mixer;
    ChannelNames *names = mixer.setup()->channelNames();
    names->rename(8, QStringLiteral("Keys L")); // ADAT A1
    names->setColour(8, 4);
    // Names belong to channels, not to strips: changing the layout moves channel 8 to another
    // slot, and its name and colour must go with it.
    for (int layout : {0, 3, 1}) {
        mixer.setLayout(layout);
        for (int slot = 0; slot < 24; ++slot) {
            ChStrip *strip = mixer.strip(slot);
            // Some slots may show no channel in a layout, and those have no channel name to
            // compare.
            if (!strip->showsChannel())
                continue;
            // Every other strip is checked too, for its device name and no band, so a name left
            // behind on a strip by the last layout is caught.
            const bool keys = strip->channelIndex() == 8;
            QCOMPARE(strip->nameLabel()->text(),
                     keys ? QStringLiteral("Keys L")
                          : MixerParamMap::channelName(strip->channelIndex()));
            QCOMPARE(strip->nameLink()->band()->isVisibleTo(strip), keys);
            // The strip's own meter is read with the name too, after the
            // layout bound it to its channel again.
            QCOMPARE(strip->meter()->accessibleName(),
                     keys ? QStringLiteral("Keys L (ADAT A1) meter")
                          : MixerParamMap::channelName(strip->channelIndex())
                             + QStringLiteral(" meter"));
        }
    }
    // The name as well as the device's name is what the strip is called.
    names->rename(8, QStringLiteral("Keys Left"));
    // The strip is found by its channel, as its slot depends on the layout. No layout change
    // follows the rename, so the strip must have updated by itself.
    for (int slot = 0; slot < 24; ++slot) {
        if (mixer.strip(slot)->channelIndex() == 8)
            QCOMPARE(groupName(mixer.strip(slot)), QStringLiteral("Keys Left (ADAT A1) strip"));
    }
}

void TstNameLabels::mixTabsShowNamesAndColours()
{
    Mixer mixer;
    ChannelNames *names = mixer.setup()->channelNames();
    // Declared after the mixer whose setup it uses, so it is destroyed while that setup still
    // exists.
    OutputUnit unit(nullptr, mixer.setup());
    unit.show();
    ToggleButtonController *tab = unit.tab(1);
    QCOMPARE(tab->text(), QStringLiteral("MIX 2"));

    // A copy of the tab's normal font. The checks below use it to tell whether the tab has
    // switched to the narrower one.
    const QFont wide = tab->font();
    // Mix names live in the same book as channel names, under keys of their own from keyOfMix.
    // Index 1 is the second mix, \"MIX 2\".
    names->rename(NameBook::keyOfMix(1), QStringLiteral("Drums"));
    names->setColour(NameBook::keyOfMix(1), 1);
    QCOMPARE(tab->text(), QStringLiteral("Drums"));
    QCOMPARE(tab->font(), wide);
    QCOMPARE(tab->accessibleName(), QStringLiteral("Drums (MIX 2)"));
    QCOMPARE(tab->toolTip(), QStringLiteral("Drums (MIX 2)"));
    // Too wide for the tab's font, not for the narrower one.
    names->rename(NameBook::keyOfMix(1), QStringLiteral("Drummer"));
    QCOMPARE(tab->text(), QStringLiteral("Drummer"));
    // A name is tried in the normal font, then in the narrower one, and if neither fits the
    // device's name is shown. \"Drums\", \"Drummer\" and the twelve Ws stop at one of these steps
    // each.
    QVERIFY(tab->font() != wide);
    QVERIFY(unit.tabNames()->band(1)->isVisibleTo(&unit));
    QVERIFY(unit.tabNames()->band(0)->isHidden());
    QCOMPARE(unit.tab(0)->text(), QStringLiteral("MIX 1"));

    // Too wide for the tab: the device's name, the reader name whole.
    names->rename(NameBook::keyOfMix(1), QStringLiteral("WWWWWWWWWWWW"));
    QCOMPARE(tab->text(), QStringLiteral("MIX 2"));
    // The font must go back as well, or \"MIX 2\" would be left in the narrow one.
    QCOMPARE(tab->font(), wide);
    QCOMPARE(tab->accessibleName(), QStringLiteral("WWWWWWWWWWWW (MIX 2)"));

    // Renaming over the tab from its menu.
    BoxRecorder boxes;
    std::unique_ptr<GestureMenu> menu(GestureMenu::create(tab));
    QVERIFY(menu);
    menu->entry(NameActions::renameText())->trigger();
    // Looked up after the trigger, as a child of the tab with this object name.
    auto *editor =
        tab->findChild<NS_KXUtilities::CustomLineEdit *>(QStringLiteral("MixNameEditor"));
    QVERIFY(editor);
    editor->setText(QStringLiteral("Bass"));
    emit editor->editingFinished();
    QCOMPARE(names->book().name(NameBook::keyOfMix(1)), QStringLiteral("Bass"));
    QCOMPARE(tab->text(), QStringLiteral("Bass"));
    QVERIFY(boxes.texts.isEmpty());
}

void TstNameLabels::meterViewShowsNames()
{
    Mixer mixer;
    ChannelNames *names = mixer.setup()->channelNames();
    auto *tags = mixer.meterArea()->findChild<MeterNames *>();
    QVERIFY(tags);
    // An empty shownName means that no user name is displayed at this meter.
    QCOMPARE(tags->shownName(0), QString());
    names->rename(0, QStringLiteral("Kick"));
    names->rename(1, QStringLiteral("WWWWWWWWWWWW")); // does not fit: the number stays
    QCOMPARE(tags->shownName(0), QStringLiteral("Kick"));
    // The twelve Ws are a valid name that is merely too wide, so the tag stays empty while the
    // tool tip below still gives it in full.
    QCOMPARE(tags->shownName(1), QString());
    QCOMPARE(mixer.meterArea()->meter(0)->accessibleName(), QStringLiteral("Kick (ANLG 1) meter"));
    QCOMPARE(mixer.meterArea()->meter(1)->toolTip(), QStringLiteral("WWWWWWWWWWWW (ANLG 2)"));
}

void TstNameLabels::recallSwitchFollowsTheOption()
{
    ChannelNames names;
    QWidget page;
    NameRecallOption option(&page, &names);
    // Recall is on by default, so the first click turns it off.
    QVERIFY(option.toggle()->isChecked());
    QTest::mouseClick(option.toggle(), Qt::LeftButton, Qt::NoModifier,
                      option.toggle()->rect().center());
    QVERIFY(!names.recallWithScenes());
    // The option works both ways: the click above changed the names object, and a change made
    // there must come back to the switch.
    names.setRecallWithScenes(true);
    QVERIFY(option.toggle()->isChecked());
}

// Supplies a main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TstNameLabels)
#include "tst_namelabels.moc"
