// Dragging the frameless windows on a Wayland desktop, where a client cannot move
// its own window: under a headless sway, a press on the main window's background
// hands the move to the compositor, and the window follows the pointer; the scene
// store dialog likewise by its top strip. The pointer is a virtual device, so the
// compositor sees the press and the motion as a mouse's.

#include "EditorSession.h"
#include "EndToEnd.h"
#include "HeadlessSway.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace EndToEnd;

namespace {

const QString kEditor = QStringLiteral("ctrldesk-kx460");
const QSize kMainWindowSize(995, 568);
const QSize kStoreDialogSize(247, 472);
// Window points: the tool area's empty stretch between the view buttons and the
// name, the store button, and the store dialog's drag strip.
const QPoint kMainBackground(650, 12);
const QPoint kStoreButton(285, 15);
const QPoint kDialogStrip(120, 12);

} // namespace

class TestEndToEndSwayDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowMovesByItsBackground();
    void storeDialogMovesByItsStrip();

private:
    // Presses at `windowPoint` of the window `size` and drags by `motion`: the
    // window must follow once the compositor has taken the move.
    void dragAndCheck(const QSize &size, const QPoint &windowPoint, const QPoint &motion);

    HeadlessSway m_sway;
    EditorSession m_session;
};

void TestEndToEndSwayDrag::initTestCase()
{
    m_sway.start({QStringLiteral("default_border none"),
                  QStringLiteral("default_floating_border none"),
                  QStringLiteral("for_window [app_id=\"%1\"] floating enable").arg(kEditor)});
    if (QTest::currentTestFailed())
        return;
    m_sway.startPointer();
    if (QTest::currentTestFailed())
        return;
    m_session.start({QStringLiteral("virtual-pointer")}, {QStringLiteral("grim")});
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_sway.view(kEditor, kMainWindowSize).floating, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 15000);
}

void TestEndToEndSwayDrag::cleanupTestCase()
{
    m_session.stopAll();
    m_sway.stop();
}

void TestEndToEndSwayDrag::dragAndCheck(const QSize &size, const QPoint &windowPoint,
                                        const QPoint &motion)
{
    const QRect before = m_sway.view(kEditor, size).rect;
    QVERIFY(before.isValid());
    m_sway.pointerTo(before.topLeft() + windowPoint);
    m_sway.press();
    // The editor asks for the move when the press reaches it: small steps until
    // the window starts to follow (motion before that only moves the pointer).
    QRect moving = before;
    for (int step = 0; step < 20 && moving.topLeft() == before.topLeft(); ++step) {
        m_sway.moveBy(4, 2);
        moving = m_sway.view(kEditor, size).rect;
    }
    if (moving.topLeft() == before.topLeft()) {
        m_sway.release(); // for the next test
        QFAIL("the window did not follow the pointer");
    }
    // From then on it follows the pointer exactly.
    m_sway.moveBy(motion.x(), motion.y());
    QTRY_COMPARE(m_sway.view(kEditor, size).rect.topLeft(), moving.topLeft() + motion);
    m_sway.release();
    // Released: the pointer moves on alone.
    const QPoint dropped = m_sway.view(kEditor, size).rect.topLeft();
    m_sway.moveBy(30, 30);
    QCOMPARE(m_sway.view(kEditor, size).rect.topLeft(), dropped);
}

void TestEndToEndSwayDrag::mainWindowMovesByItsBackground()
{
    dragAndCheck(kMainWindowSize, kMainBackground, QPoint(120, 70));
}

void TestEndToEndSwayDrag::storeDialogMovesByItsStrip()
{
    const QRect main = m_sway.view(kEditor, kMainWindowSize).rect;
    m_sway.click(main.topLeft() + kStoreButton);
    QTRY_VERIFY2_WITH_TIMEOUT(m_sway.view(kEditor, kStoreDialogSize).floating,
                              "the store button opened no dialog", 10000);
    dragAndCheck(kStoreDialogSize, kDialogStrip, QPoint(-90, 60));
    // The main window stayed where it was.
    QCOMPARE(m_sway.view(kEditor, kMainWindowSize).rect, main);

    // What the desktop shows now, for a look (grim takes the compositor's output).
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    const QString shot = QStringLiteral(KX_SCREENSHOT_DIR "/sway-store-dialog-moved.png");
    QVERIFY2(!run(QStringLiteral("grim"), {shot}).isNull(), "grim could not take the screen");
    const QImage screen(shot);
    QCOMPARE(screen.size(), QSize(1600, 1200));
}

QTEST_GUILESS_MAIN(TestEndToEndSwayDrag)
#include "tst_e2e_sway_drag.moc"
