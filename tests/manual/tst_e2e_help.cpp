// End to end on an X display, on a desktop that names no PDF application:
// the real editor (as the run target builds it) against the real virtual
// device. The help key opens the manual inside the editor at the mixer
// chapter, without starting a browser or printing anything of one; so does
// the help key's menu (Alt+H); F1 in a channel-strip effect window opens it at
// the effect chapter.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace EndToEnd;

namespace {

// The help key of the large tool area, at (965, 3) inside the 2-pixel margin.
const QPoint kHelpKeyCentre(2 + 965 + 10, 2 + 3 + 10);
// Strip 0's effect module: ON and E (mixer at (2, 29), pair units 17 down).
const QPoint kEffectOnCentre(2 + 2 + 11, 29 + 17 + 127 + 16);
const QPoint kEffectEditCentre(2 + 2 + 33, 29 + 17 + 127 + 16);
const QString kManualTitle = QStringLiteral("ctrlDesk KX460 Manual - ");

QString windowName(const QString &id)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed();
}

// The visible manual window, or an empty id.
ScreenWindow manualWindow()
{
    const QString ids = run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^ctrlDesk KX460 Manual")});
    const QString id = ids.section('\n', 0, 0).trimmed();
    return id.isEmpty() ? ScreenWindow{} : ScreenWindow{id, geometryOf(id)};
}

} // namespace

class TestEndToEndHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void helpKeyOpensTheMixerChapter();
    void helpMenuOpensTheViewsChapter();
    void f1InAnEffectWindowOpensTheEffectChapter();

private:
    EditorSession m_session;
    QRect m_window;
    QTemporaryDir m_noApplications;
};

void TestEndToEndHelp::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    // A desktop without a PDF viewer: no application folders but an empty one.
    qputenv("XDG_DATA_DIRS", m_noApplications.path().toUtf8());
    m_session.start(
        {}, {QStringLiteral("xdotool"), QStringLiteral("import"), QStringLiteral("xdg-mime")});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run(QStringLiteral("xdg-mime"), {"query", "default", "application/pdf"}).trimmed(),
             QString());
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow().rect).isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
}

void TestEndToEndHelp::cleanupTestCase()
{
    m_session.stopAll();
}

void TestEndToEndHelp::helpKeyOpensTheMixerChapter()
{
    clickAt(m_window.topLeft() + kHelpKeyCentre);
    ScreenWindow manual;
    QTRY_VERIFY_WITH_TIMEOUT(!(manual = manualWindow()).id.isEmpty(), 10000);
    QCOMPARE(windowName(manual.id), kManualTitle + QStringLiteral("The mixer view"));
    QTest::qWait(500);
    const QImage screen =
        grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("help-viewer-mixer.png"),
                   geometryOf(manual.id).adjusted(-4, -30, 4, 4));
    QVERIFY(!screen.isNull());
    // Nothing but the log lines of the editor and its toolkit (qt.*): no
    // browser, no opener output, no failure message.
    QTest::qWait(1000);
    for (const QByteArray &line : m_session.editorErrors().split('\n')) {
        QVERIFY2(line.isEmpty() || line.startsWith("kx460.") || line.startsWith("qt."),
                 line.constData());
    }
    QCOMPARE(titledWindows().size(), 1);

    xdotool({"windowactivate", "--sync", manual.id});
    xdotool({"key", "--clearmodifiers", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(manualWindow().id.isEmpty(), 5000);
}

void TestEndToEndHelp::helpMenuOpensTheViewsChapter()
{
    // Alt+H: the help key's menu under the key, its first entry ("Help for
    // This View") highlighted; Return opens the manual at the view's chapter.
    const ScreenWindow main = mainWindow();
    ScreenWindow menu;
    QVERIFY(keyUntil(main.id, QStringLiteral("alt+h"), [&] {
        for (const ScreenWindow &w : windowsOf(m_session.editor().processId())) {
            if (w.rect != m_window && !windowName(w.id).startsWith(kManualTitle)) {
                menu = w;
                return true;
            }
        }
        return false;
    }));
    // Under the key, within the screen.
    QCOMPARE(menu.rect.top(), m_window.top() + 2 + 23);
    QVERIFY(menu.rect.left() <= m_window.left() + 2 + 965 + 1);
    QTest::qWait(300);
    const QRect shot = QRect(m_window.left() + 600, m_window.top(), 400, 40).united(menu.rect);
    QVERIFY(!grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("help-menu.png"),
                        shot.adjusted(-4, -4, 4, 4))
                 .isNull());
    xdotool({"key", "--clearmodifiers", "Return"});
    ScreenWindow manual;
    QTRY_VERIFY_WITH_TIMEOUT(!(manual = manualWindow()).id.isEmpty(), 10000);
    QCOMPARE(windowName(manual.id), kManualTitle + QStringLiteral("The mixer view"));
    xdotool({"windowactivate", "--sync", manual.id});
    xdotool({"key", "--clearmodifiers", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(manualWindow().id.isEmpty(), 5000);
}

void TestEndToEndHelp::f1InAnEffectWindowOpensTheEffectChapter()
{
    clickAt(m_window.topLeft() + kEffectOnCentre);
    QTRY_VERIFY_WITH_TIMEOUT(vdevctl({"get", "5", "0"}) != QLatin1String("0"), 5000);
    clickAt(m_window.topLeft() + kEffectEditCentre);
    ScreenWindow effect;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const ScreenWindow &w : windowsOf(m_session.editor().processId())) {
                if (w.rect != m_window && !windowName(w.id).startsWith(kManualTitle)
                    && w.rect.width() > 400 && w.rect.height() >= 300) {
                    effect = w;
                    return true;
                }
            }
            return false;
        }(),
        10000);
    // F1 goes to the window that has the focus: the effect window.
    ScreenWindow manual;
    for (int attempt = 0; attempt < 5 && manual.id.isEmpty(); ++attempt) {
        xdotool({"windowactivate", "--sync", effect.id});
        xdotool({"key", "--clearmodifiers", "F1"});
        if (QTest::qWaitFor([&] { return !(manual = manualWindow()).id.isEmpty(); }, 3000))
            break;
    }
    QVERIFY(!manual.id.isEmpty());
    QCOMPARE(windowName(manual.id), kManualTitle + QStringLiteral("Effects"));
    // F1 in the manual window itself stays on its chapter.
    xdotool({"windowactivate", "--sync", manual.id});
    xdotool({"key", "--clearmodifiers", "F1"});
    QTest::qWait(500);
    QCOMPARE(windowName(manual.id), kManualTitle + QStringLiteral("Effects"));
    QVERIFY(!grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("help-viewer-effects.png"),
                        geometryOf(manual.id).adjusted(-4, -30, 4, 4))
                 .isNull());
}

QTEST_MAIN(TestEndToEndHelp)
#include "tst_e2e_help.moc"
