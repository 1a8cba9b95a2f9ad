// The headphone source buttons against the in-process device: a button is lit
// while its output plays the selected mix, pressing it routes the selected
// mix, and pressing a lit one keeps it lit.

#include "SectionsFixture.h"

#include "controls/ToggleButtonController.h"
#include "mixer/HeadPhoneUnit.h"
#include "mixer/ParamId.h"

#include <QTest>

// Each test row builds a fresh fixture and unit, then changes the device's routing, the selected
// mix or the view type and looks at the two buttons. Routes and mixes both count from zero, so a
// button should be lit when its output's route equals the selected mix. Routes travel through the
// device parameter and come back as reports, which is why lit states after a route change are
// waited for, while positions and the result of a press are compared at once.
class TstHeadPhoneUnit : public QObject
{
    Q_OBJECT

private slots:
    void pressRoutesSelectedMix_data();
    void pressRoutesSelectedMix();
    void followsDeviceAndMix_data();
    void followsDeviceAndMix();
    void viewTypeMovesButtons();

private:
    static ToggleButtonController *button(HeadPhoneUnit &unit, int headphone)
    {
        return headphone == 1 ? unit.headPhone1Button() : unit.headPhone2Button();
    }
    // Any number other than 1 means headphone 2, as in button(), so one row number picks the
    // button and the parameter of the same output.
    static quint16 idOf(int headphone)
    {
        return headphone == 1 ? ParamId::kHeadphone1Mix : ParamId::kHeadphone2Mix;
    }
};

void TstHeadPhoneUnit::pressRoutesSelectedMix_data()
{
    QTest::addColumn<int>("headphone");
    QTest::addColumn<int>("selectedMix");
    QTest::addColumn<int>("routedBefore");

    QTest::newRow("headphone 1 lit, MIX 2") << 1 << 1 << 1;
    QTest::newRow("headphone 2 lit, MIX 4") << 2 << 3 << 3;
    // Route 0 is MIX 1 and selected 2 is MIX 3: the button starts dark and the press has to write
    // 2.
    QTest::newRow("headphone 1 dark, MIX 3 (plays MIX 1)") << 1 << 2 << 0;
    QTest::newRow("headphone 2 dark, MIX 2 (plays MIX 4)") << 2 << 1 << 3;
}

void TstHeadPhoneUnit::pressRoutesSelectedMix()
{
    QFETCH(int, headphone);
    QFETCH(int, selectedMix);
    QFETCH(int, routedBefore);

    SectionsFixture fixture;
    // The route is set before the unit is built, so the unit has to show a state that was there
    // first.
    fixture.set(idOf(headphone), 0, routedBefore);
    HeadPhoneUnit unit(nullptr, fixture.setup());
    fixture.setup()->setOutputChannel(selectedMix);
    ToggleButtonController *pressed = button(unit, headphone);
    QTRY_COMPARE(pressed->isChecked(), routedBefore == selectedMix);

    // Drops what the setup steps recorded, so that the list compared below holds the writes of the
    // press alone.
    fixture.recorder().clearCalls();
    QTest::mouseClick(pressed, Qt::LeftButton);

    // Lit afterwards whatever it was, and the selected mix written once.
    QVERIFY(pressed->isChecked());
    QCOMPARE(fixture.get(idOf(headphone), 0), selectedMix);
    // The whole list is compared: a missing, repeated or extra write fails, and a button that was
    // already lit must still write.
    QCOMPARE(fixture.recorder().writes(),
             QStringList{QStringLiteral("Set %1/0=%2 opt0").arg(idOf(headphone)).arg(selectedMix)});
    // Lets pending events run, so a report arriving after the press would show if it switched the
    // button off.
    QTest::qWait(0);
    QVERIFY(pressed->isChecked());
}

void TstHeadPhoneUnit::followsDeviceAndMix_data()
{
    QTest::addColumn<int>("routed1");
    QTest::addColumn<int>("routed2");
    QTest::addColumn<int>("selectedMix");
    QTest::addColumn<bool>("lit1");
    QTest::addColumn<bool>("lit2");

    QTest::newRow("both play MIX 1, MIX 1 selected") << 0 << 0 << 0 << true << true;
    // Routes 2 and 3 with mix 3 selected: headphone 2 matches, headphone 1 does not.
    QTest::newRow("MIX 3 and MIX 4, MIX 4 selected") << 2 << 3 << 3 << false << true;
    QTest::newRow("MIX 2 and MIX 1, MIX 2 selected") << 1 << 0 << 1 << true << false;
    QTest::newRow("MIX 2 and MIX 1, MIX 3 selected") << 1 << 0 << 2 << false << false;
}

void TstHeadPhoneUnit::followsDeviceAndMix()
{
    QFETCH(int, routed1);
    QFETCH(int, routed2);
    QFETCH(int, selectedMix);
    QFETCH(bool, lit1);
    QFETCH(bool, lit2);

    SectionsFixture fixture;
    HeadPhoneUnit unit(nullptr, fixture.setup());
    fixture.setup()->setOutputChannel(selectedMix);
    // Another client routes the outputs: the device's reports light the buttons.
    fixture.set(ParamId::kHeadphone1Mix, 0, routed1);
    fixture.set(ParamId::kHeadphone2Mix, 0, routed2);
    QTRY_COMPARE(unit.headPhone1Button()->isChecked(), lit1);
    QTRY_COMPARE(unit.headPhone2Button()->isChecked(), lit2);
    // Routing an output must leave the mix selection alone.
    QCOMPARE(unit.selectedMix(), selectedMix);
}

void TstHeadPhoneUnit::viewTypeMovesButtons()
{
    SectionsFixture fixture;
    HeadPhoneUnit unit(nullptr, fixture.setup());
    QCOMPARE(unit.headPhone1Button()->pos(), QPoint(3, 308));
    QCOMPARE(unit.headPhone2Button()->pos(), QPoint(26, 308));
    fixture.setup()->setViewType(1);
    QCOMPARE(unit.headPhone1Button()->pos(), QPoint(3, 158));
    QCOMPARE(unit.headPhone2Button()->pos(), QPoint(26, 158));
    // The setup view leaves them where they are.
    fixture.setup()->setViewType(2);
    QCOMPARE(unit.headPhone2Button()->pos(), QPoint(26, 158));
    // Back from the setup view the buttons still stand at the meter view's height, 158, and have
    // to return to 308.
    fixture.setup()->setViewType(0);
    QCOMPARE(unit.headPhone1Button()->pos(), QPoint(3, 308));
}

QTEST_MAIN(TstHeadPhoneUnit)
#include "tst_headphoneunit.moc"
