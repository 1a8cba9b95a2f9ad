// End to end on an X display: the real editor against the real virtual
// device. Scene 3 is stored through the tool area's store dialog (keyboard
// only), the faders are moved on the device, and recalling scene 3 from the
// scene list brings the device back to the stored state ("kx460-vdevctl
// dump"). The scenes are saved to a file through the save dialog, the device
// is changed, the editor quits; started again with that file on its command
// line, the editor puts the file's current data on the device once the device
// has reported, over what the settings file restored. Screenshots go beside
// the test.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <optional>

using namespace EndToEnd;

namespace {

// The name of scene `no` in a scene file, or a null text.
QString sceneNameIn(const QString &path, int no)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Scene"
            && reader.attributes().value("No") == QString::number(no))
            return reader.attributes().value("name").toString();
    }
    return {};
}

constexpr QSize kMainWindowSize(995, 568);
constexpr QSize kStoreDialogSize(247, 472);

} // namespace

class TstEndToEndScenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storeChangeRecall();
    void saveQuitAndStartWithTheFile();

private:
    void startEditor(const QStringList &arguments);
    void key(const QString &keys);
    // Presses `keys` on the main window until `done` holds (a key can reach
    // the window before it has the focus when the machine is busy).
    bool keyUntil(const QString &keys, const std::function<bool()> &done);
    void screenshot(const QString &name, const QRect &rect);
    void setFaders(const QList<int> &values);

    EditorSession m_session;
    ScreenWindow m_window;
    QTemporaryDir m_files;
};

void TstEndToEndScenes::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QVERIFY(m_files.isValid());
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.startDevice({}, {QStringLiteral("xdotool"), QStringLiteral("import")});
    if (QTest::currentTestFailed())
        return;
    startEditor({});
}

void TstEndToEndScenes::cleanupTestCase()
{
    m_session.stopAll();
}

void TstEndToEndScenes::startEditor(const QStringList &arguments)
{
    m_session.startEditor(arguments);
    if (QTest::currentTestFailed())
        return;
    std::optional<ScreenWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT(
        (window = windowSized(m_session.editor().processId(), kMainWindowSize)), 15000);
    m_window = *window;
    // Granted by the arbitration and re-initialised: no mask.
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    xdotool({"windowactivate", "--sync", m_window.id});
}

void TstEndToEndScenes::key(const QString &keys)
{
    xdotool({"key", "--clearmodifiers", keys});
}

bool TstEndToEndScenes::keyUntil(const QString &keys, const std::function<bool()> &done)
{
    return EndToEnd::keyUntil(m_window.id, keys, done);
}

void TstEndToEndScenes::screenshot(const QString &name, const QRect &rect)
{
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"), rect);
}

// Mix 1's input faders of channels 0 and 5, the DAW return and the master.
void TstEndToEndScenes::setFaders(const QList<int> &values)
{
    QVERIFY(setOnDevice(16, 0, values[0]));
    QVERIFY(setOnDevice(16, 5, values[1]));
    QVERIFY(setOnDevice(33, 0, values[2]));
    QVERIFY(setOnDevice(48, 0, values[3]));
}

void TstEndToEndScenes::storeChangeRecall()
{
    setFaders({40, 90, 70, 60});
    const DeviceDump stored = dump();
    QVERIFY(!stored.isEmpty());
    QCOMPARE(stored.value({16, 5}), 90);

    // Ctrl+T opens the store dialog at the current scene (1) with the name
    // editor open: name it, end the editing, move down to slot 3, store.
    std::optional<ScreenWindow> dialog;
    QVERIFY(keyUntil(QStringLiteral("ctrl+t"), [&] {
        return (dialog = windowSized(m_session.editor().processId(), kStoreDialogSize)).has_value();
    }));
    xdotool({"windowactivate", "--sync", dialog->id});
    key(QStringLiteral("ctrl+a"));
    xdotool({"type", "--delay", "20", "Chorus"});
    key(QStringLiteral("Return"));
    key(QStringLiteral("Down"));
    key(QStringLiteral("Down"));
    QTest::qWait(200); // let the list repaint for the picture
    screenshot(QStringLiteral("store-dialog-slot-3"), dialog->rect);
    key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(!windowSized(m_session.editor().processId(), kStoreDialogSize), 5000);

    // The faders move on the device; the stored state is no longer there.
    setFaders({10, 20, 30, 0});
    QTRY_VERIFY_WITH_TIMEOUT(!differences(stored, dump()).isEmpty(), 5000);

    // Recall: Ctrl+L opens the scene list on the current scene (3), Return
    // chooses it.
    QStringList diff;
    const bool recalled = [&] {
        for (int attempt = 0; attempt < 5; ++attempt) {
            xdotool({"windowactivate", "--sync", m_window.id});
            key(QStringLiteral("ctrl+l"));
            QTest::qWait(300); // the list is a popup of its own; let it take the keys
            key(QStringLiteral("Return"));
            if (QTest::qWaitFor([&] { return (diff = differences(stored, dump())).isEmpty(); },
                                3000))
                return true;
        }
        return false;
    }();
    QVERIFY2(recalled, qPrintable(diff.join(QStringLiteral(", "))));
    screenshot(QStringLiteral("scene-3-recalled"), geometryOf(m_window.id));
}

void TstEndToEndScenes::saveQuitAndStartWithTheFile()
{
    // The state saved as the file's current data.
    setFaders({25, 35, 45, 55});
    const DeviceDump inFile = dump();

    // Ctrl+S: the save dialog, file name typed into its name field.
    const QString base = m_files.filePath(QStringLiteral("live"));
    const QString saved = base + QStringLiteral(".KX460");
    std::optional<ScreenWindow> fileDialog;
    const auto findFileDialog = [&] {
        for (const ScreenWindow &w : windowsOf(m_session.editor().processId())) {
            if (w.rect.size() != kMainWindowSize)
                fileDialog = w;
        }
        return fileDialog.has_value();
    };
    QVERIFY(keyUntil(QStringLiteral("ctrl+s"), findFileDialog));
    xdotool({"windowactivate", "--sync", fileDialog->id});
    QTest::qWait(300); // the dialog fills its name field before it takes keys
    key(QStringLiteral("ctrl+a"));
    xdotool({"type", "--delay", "10", base});
    screenshot(QStringLiteral("save-dialog"), fileDialog->rect);
    key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(saved).size() > 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(windowsOf(m_session.editor().processId()).size(), 1, 5000);
    QCOMPARE(sceneNameIn(saved, 3), QStringLiteral("Chorus"));

    // The device changes, then the editor quits by its close button: the
    // settings file takes this state as its current data.
    setFaders({5, 6, 7, 8});
    const DeviceDump changed = dump();
    QVERIFY(!differences(inFile, changed).isEmpty());
    const QPoint close = geometryOf(m_window.id).topLeft() + QPoint(2 + 6 + 10, 2 + 3 + 10);
    xdotool({"mousemove", "--sync", QString::number(close.x()), QString::number(close.y())});
    xdotool({"click", "1"});
    QVERIFY(m_session.editor().waitForFinished(10000));
    QCOMPARE(m_session.editor().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.editor().exitCode(), 0);
    QCOMPARE(differences(changed, dump()), QStringList());

    // Started with the file: once the device has reported, the file's current
    // data is on the device.
    startEditor({saved});
    QStringList diff;
    QTRY_VERIFY2_WITH_TIMEOUT((diff = differences(inFile, dump())).isEmpty(),
                              qPrintable(diff.join(QStringLiteral(", "))), 10000);
    screenshot(QStringLiteral("started-with-file"), geometryOf(m_window.id));
}

QTEST_GUILESS_MAIN(TstEndToEndScenes)
#include "tst_e2e_scenes.moc"
