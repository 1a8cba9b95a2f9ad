// The quick keyboard ways through the main window: F6 and Shift+F6 between
// the sections, Ctrl+Left/Right to the same control of the neighbouring
// strip, Ctrl+M to the master section; controls out of view are skipped.

#include "MixerFixture.h"

#include "app/SectionNavigation.h"
#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/ViewScope.h"
#include "mixer/DawMasterArea.h"
#include "mixer/MasterUnit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace MixerTest;

class TestSectionNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void functionKeysMoveBetweenSections();
    void ctrlArrowsKeepTheControlKind_data();
    void ctrlArrowsKeepTheControlKind();
    void masterKeyAndViewScope();

private:
    void press(QKeyCombination keys);

    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<QWidget> m_window;
    QWidget *m_tools = nullptr;
    QPushButton *m_firstTool = nullptr;
    DawMasterArea *m_sections = nullptr;
};

void TestSectionNavigation::init()
{
    m_mixer = std::make_unique<Mixer>();
    m_window = std::make_unique<QWidget>();
    m_tools = new QWidget(m_window.get());
    m_firstTool = new QPushButton(QStringLiteral("File"), m_tools);
    new QPushButton(QStringLiteral("Help"), m_tools);
    m_mixer->mixer()->setParent(m_window.get());
    m_mixer->mixer()->move(0, 40);
    m_sections = new DawMasterArea(m_window.get(), m_mixer->setup());
    m_sections->move(1300, 40);
    new SectionNavigation(
        m_window.get(),
        [this]() -> QList<QWidget *> {
            return {m_tools, m_mixer->mixer(), m_sections};
        },
        m_mixer->mixer(), m_sections->masterUnit());
    m_window->resize(1500, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QApplication::setActiveWindow(m_window.get());
    settle();
}

void TestSectionNavigation::cleanup()
{
    // The fixture owns the mixer row.
    m_mixer->mixer()->setParent(nullptr);
    m_window.reset();
    m_mixer.reset();
}

void TestSectionNavigation::press(QKeyCombination keys)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    settle();
}

void TestSectionNavigation::functionKeysMoveBetweenSections()
{
    // From the tool area's second control: the strips' first one.
    m_firstTool->nextInFocusChain()->setFocus();
    settle();
    QVERIFY(m_tools->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_F6);
    QVERIFY(m_mixer->strip(0)->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_F6);
    QVERIFY(m_sections->isAncestorOf(QApplication::focusWidget()));
    // Round again, and back.
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), m_firstTool);
    press(Qt::SHIFT | Qt::Key_F6);
    QVERIFY(m_sections->isAncestorOf(QApplication::focusWidget()));
    press(Qt::SHIFT | Qt::Key_F6);
    QVERIFY(m_mixer->mixer()->isAncestorOf(QApplication::focusWidget()));
}

void TestSectionNavigation::ctrlArrowsKeepTheControlKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fader") << "fader";
    QTest::newRow("mute") << "mute";
    QTest::newRow("pan knob") << "pan";
}

void TestSectionNavigation::ctrlArrowsKeepTheControlKind()
{
    QFETCH(QString, kind);
    const auto control = [&](int slot) -> QWidget * {
        ChStrip *strip = m_mixer->strip(slot);
        if (kind == "fader")
            return strip->fader();
        if (kind == "mute")
            return strip->muteButton();
        return strip->panKnob()->dial();
    };
    control(0)->setFocus();
    settle();
    press(Qt::CTRL | Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), control(1));
    press(Qt::CTRL | Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), control(2));
    press(Qt::CTRL | Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), control(1));
    press(Qt::CTRL | Qt::Key_Left);
    press(Qt::CTRL | Qt::Key_Left); // the first strip has none to its left
    QCOMPARE(QApplication::focusWidget(), control(0));
}

void TestSectionNavigation::masterKeyAndViewScope()
{
    m_mixer->strip(3)->fader()->setFocus();
    settle();
    press(Qt::CTRL | Qt::Key_M);
    // It lands on the master fader, not the section's first stop.
    QCOMPARE(QApplication::focusWidget(), m_sections->masterUnit()->fader());

    // With the pan of every strip out of view (the meter view), F6 into the
    // strips skips them, and Ctrl+Right from a pan finds none.
    ViewScope::clip(m_mixer->mixer(), QRect(0, 300, m_mixer->mixer()->width(), 300));
    m_firstTool->setFocus();
    press(Qt::Key_F6);
    QWidget *stop = QApplication::focusWidget();
    QVERIFY(m_mixer->strip(0)->isAncestorOf(stop));
    QVERIFY(!ViewScope::isOutOfView(stop));
    QVERIFY(stop->mapTo(m_mixer->mixer(), QPoint()).y() >= 300);
    ViewScope::clip(m_mixer->mixer(), m_mixer->mixer()->rect());
}

QTEST_MAIN(TestSectionNavigation)
#include "tst_sectionnavigation.moc"
