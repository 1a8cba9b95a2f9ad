// The main window: its frame and title, where it opens, the settings file read
// at start and written at close, and the start-up scene file.

#include "ShellFixture.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "device/CustomEventTypes.h"
#include "platform/UserAccount.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void frameAndTitle();
    void returnBeforeChoosingAControlDoesNothing();
    void position_data();
    void position();
    void positionIsStoredOnDestruction();

    void badSettingsFileKeepsDefaults_data();
    void badSettingsFileKeepsDefaults();
    void closeWritesTheSettingsFile();
    void closeWhileMinimisedRestoresFirst();

    void sceneFileWaitsForTheFirstFirmwareReport();
    void withoutAPrivateRuntimeFolderTheWarningSaysWhy();
};

static void removeSettingsFile()
{
    const QString path = MainWindow::settingsFilePath();
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void TestMainWindow::init()
{
    removeSettingsFile();
    MySettings settings;
    settings.remove(QLatin1String(PreferenceKeys::kX));
    settings.remove(QLatin1String(PreferenceKeys::kY));
}

void TestMainWindow::frameAndTitle()
{
    ShellFixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("ctrlDesk KX460"));
    const Qt::WindowFlags flags = f.window->windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window); // a task-bar entry of its own
    QVERIFY(f.window->autoFillBackground());
    QCOMPARE(f.window->palette().color(QPalette::Window), QColor(83, 83, 83));
    QVERIFY(f.window->acceptDrops());
    QCOMPARE(f.window->size(), QSize(995, 568));
}

void TestMainWindow::returnBeforeChoosingAControlDoesNothing()
{
    // The tool area's keys take the Tab focus: the window must not open with
    // one of them (the close key comes first) holding it.
    ShellFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.areas()));
    QSignalSpy closed(f.areas(), &AreaManager::closed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(f.window->isVisible());
    QCOMPARE(closed.count(), 0);
}

void TestMainWindow::position_data()
{
    // The offscreen screen's available area, edges included.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<bool>("used");
    QTest::newRow("inside") << screen.topLeft() + QPoint(100, 50) << true;
    QTest::newRow("top-left corner") << screen.topLeft() << true;
    QTest::newRow("bottom-right corner") << screen.bottomRight() << true;
    QTest::newRow("just right of the screen") << screen.topRight() + QPoint(1, 0) << false;
    QTest::newRow("far off") << QPoint(5000, 5000) << false;
    QTest::newRow("negative") << QPoint(-400, -10) << false;
}

void TestMainWindow::position()
{
    QFETCH(QPoint, stored);
    QFETCH(bool, used);

    QPoint unplaced;
    {
        ShellFixture f;
        unplaced = f.window->pos();
    }
    {
        MySettings settings;
        settings.setValue(QLatin1String(PreferenceKeys::kX), stored.x());
        settings.setValue(QLatin1String(PreferenceKeys::kY), stored.y());
    }
    ShellFixture f;
    QCOMPARE(f.window->pos(), used ? stored : unplaced);
}

void TestMainWindow::positionIsStoredOnDestruction()
{
    {
        ShellFixture f;
        f.window->move(123, 45);
    }
    MySettings settings;
    QCOMPARE(settings.value(QLatin1String(PreferenceKeys::kX)).toInt(), 123);
    QCOMPARE(settings.value(QLatin1String(PreferenceKeys::kY)).toInt(), 45);
}

void TestMainWindow::badSettingsFileKeepsDefaults_data()
{
    QTest::addColumn<QByteArray>("content"); // "<folder>": a folder in the file's place
    QTest::newRow("a folder in its place") << QByteArray("<folder>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe\x01<<<\x80\x81", 10);
    QTest::newRow("truncated") << QByteArray(
        "<?xml version=\"1.0\"?><KX460SettingFile><Dev ID=\"0\"><Lay");
    QTest::newRow("another root") << QByteArray("<Other><Dev ID=\"0\"/></Other>");
}

void TestMainWindow::badSettingsFileKeepsDefaults()
{
    QFETCH(QByteArray, content);
    const QString path = MainWindow::settingsFilePath();
    if (content == "<folder>") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->init(QString());
    f.window->show();
    // The start goes on: locked until the arbitration grants the device, then
    // ready with the defaults.
    QTRY_VERIFY(f.device.calls().contains("begin"));
    QVERIFY(!f.window->isLocked());
    QVERIFY(!f.areas()->mask());
    QCOMPARE(f.setup()->samplingFrequency(), 1); // what the device runs at
    QCOMPARE(f.setup()->outputChannel(), 0);
    QCOMPARE(f.setup()->knobMouseControl(), 0);
    QCOMPARE(f.setup()->sliderMouseControl(), 0);
    QCOMPARE(f.setup()->digitalLayout(), 0);

    BoxRecorder boxes(QMessageBox::No);
    QVERIFY(f.window->close());
    if (content == "<folder>") {
        QVERIFY(QFileInfo(path).isDir()); // nothing was written over it
        // ...and the user is told why, with the offer of a scene file.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("a folder has that name")),
                 qPrintable(boxes.texts.first()));
    } else {
        QCOMPARE(boxes.texts, QStringList());
    }
}

void TestMainWindow::closeWritesTheSettingsFile()
{
    const QString path = MainWindow::settingsFilePath();
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(20000, 'x')); // longer than what replaces it
    }
    ShellFixture f;
    f.window->show();
    QVERIFY(f.window->close());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(!written.contains("xxxx"));
    QXmlStreamReader reader(written);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), QLatin1String("KX460SettingFile"));
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), QLatin1String("Version"));
    QCOMPARE(reader.readElementText(), QStringLiteral("1.0.0"));
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), QLatin1String("Dev"));
    QCOMPARE(reader.attributes().value(QLatin1String("ID")), QLatin1String("0"));
    reader.skipCurrentElement();
    reader.readNext();
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // No temporary file is left beside it.
    const QStringList left = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{QStringLiteral("kx460_setting.xml")});
}

void TestMainWindow::closeWhileMinimisedRestoresFirst()
{
    ShellFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->showMinimized();
    QTRY_VERIFY(f.window->isMinimized());
    QVERIFY(f.window->close());
    QVERIFY(!f.window->isMinimized());
    QVERIFY(QFile::exists(MainWindow::settingsFilePath()));
}

// The start-up path is opened on the first firmware report only; a path that
// is no scene file then gives "Invalid file." once.
void TestMainWindow::sceneFileWaitsForTheFirstFirmwareReport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ShellFixture f(false);
    BoxRecorder boxes;
    f.window->setCannotUseDelay(60000);
    f.window->init(path);
    QCOMPARE(f.window->scenePath(), path);
    // Granted, but there is no device to attach to: no firmware report and
    // nothing opened.
    QTRY_VERIFY(f.device.calls().contains("attach"));
    QVERIFY(!f.window->isLocked());
    QVERIFY(f.areas()->isNoDeviceShown());
    QCoreApplication::sendPostedEvents();
    QVERIFY(boxes.texts.isEmpty());

    f.device.device()->plug(); // re-initialises, which asks for the versions
    QTRY_COMPARE(boxes.texts, QStringList{"Invalid file."});
    // A later report does not open it again.
    f.device.SendCommand(9, nullptr, 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boxes.texts.size(), 1);
}

namespace {

double processCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

// Every candidate runtime folder refused (another user's fallback open to
// all, no cache folder): the hand-over cannot work. The program idles instead
// of spinning, and its warning says why instead of blaming another program.
void TestMainWindow::withoutAPrivateRuntimeFolderTheWarningSaysWhy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const auto account = kxplatform::userWithId(::geteuid());
    QVERIFY(account);
    const QString shared =
        tmp + QStringLiteral("/runtime-") + QString::fromStdString(account->name);
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    QFile blocker(dir.filePath(QStringLiteral("cache")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const QByteArray saved[] = {qgetenv("XDG_RUNTIME_DIR"), qgetenv("TMPDIR"),
                                qgetenv("XDG_CACHE_HOME")};
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker.fileName()));
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", saved[0]);
        qputenv("TMPDIR", saved[1]);
        qputenv("XDG_CACHE_HOME", saved[2]);
    });

    ShellFixture f;
    f.window->setCannotUseDelay(300);
    const double cpuBefore = processCpuSeconds();
    f.window->init(QString());
    QTest::qWait(1500);
    // A worker spinning on its waits would burn the whole second and a half.
    QVERIFY2(processCpuSeconds() - cpuBefore < 0.75,
             qPrintable(QString::number(processCpuSeconds() - cpuBefore)));
    QVERIFY(f.window->isLocked());
    QTRY_VERIFY(f.window->cannotUseBox());
    const QString text = f.window->cannotUseBox()->text();
    QVERIFY2(text.contains(QStringLiteral("private runtime folder")), qPrintable(text));
    QVERIFY2(text.contains(shared), qPrintable(text));
    delete f.window->cannotUseBox();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
