// End to end on a 1280 x 720 X display: with 200 % chosen, the real editor
// opens at the largest step whose window fits (125 %: 1244 x 710) and says so
// once; the next start on the same screen opens there without a word.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

using namespace EndToEnd;

class TstEndToEndZoomFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stepsDownAndSaysSoOnce();

private:
    EditorSession m_session;
};

void TstEndToEndZoomFit::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.startDevice({}, {QStringLiteral("xdotool"), QStringLiteral("import")});
}

void TstEndToEndZoomFit::cleanupTestCase()
{
    m_session.stopAll();
}

void TstEndToEndZoomFit::stepsDownAndSaysSoOnce()
{
    QSettings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"))
        .setValue(QStringLiteral("Zoom"), 200);
    for (int start = 0; start < 2; ++start) {
        m_session.startEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(m_session.ready(), qPrintable(m_session.lastState()), 20000);
        ScreenWindow window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = mainWindow()).id.isEmpty(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow().rect.size(), QSize(1244, 710), 5000);
        window = mainWindow();
        QTest::qWait(1500);
        if (start == 0) {
            // The notice, over the window.
            QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 2, 5000);
            grabScreen(QStringLiteral(KX_SCREENSHOT_DIR "/zoom-fit-720.png"),
                       QRect(QPoint(0, 0), QSize(1280, 720)));
            const ScreenWindow box = titledWindows().last();
            xdotool({"windowactivate", "--sync", box.id});
            xdotool({"key", "Return"});
            QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 1, 5000);
        } else {
            QCOMPARE(titledWindows().size(), 1);
        }
        // The choice stays 200 %: a larger screen opens at it.
        QCOMPARE(QSettings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"))
                     .value(QStringLiteral("Zoom"))
                     .toInt(),
                 200);
        m_session.stopEditor();
    }
}

QTEST_MAIN(TstEndToEndZoomFit)
#include "tst_e2e_zoomfit.moc"
