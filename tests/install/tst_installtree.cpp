// Installs this build tree with `cmake --install` under a private DESTDIR and
// checks the installation: the programs and the driver component together in
// the program folder, relative links in bin/, a desktop file and AppStream
// data that their validators accept, a MIME type that gives ".KX460" files in
// any letter case to the editor, the icons, and the installed editor running
// with the installed driver component, which starts the installed daemon.

#include "effects/EffectPluginLoader.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectOrbZ.h"
#include "effects/PresetListing.h"

#include "ProgramRun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>

namespace {

const QString kAppId = QStringLiteral("com.varnak.CtrlDeskKX460");
const QString kSceneType = QStringLiteral("application/x-kx460-scene");
const QString kPresetType = QStringLiteral("application/x-kx460-effect-preset");
// The prefix as a distribution would pass it; DESTDIR keeps every file,
// including those installed at absolute destinations, in the test's folder.
const QString kPrefix = QStringLiteral("/opt/kx460-install-test");

using EndToEnd::processesRunning;
using Result = EndToEnd::ProgramResult;

Result run(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return EndToEnd::runProgram(program, arguments, timeoutMs, env);
}

} // namespace

// Qt Test runs the slots in the order declared here. They share one installed tree: initTestCase()
// makes it and the tests read it, so a test that changes it, as linksAreRelative() does by moving
// it, must put it back for those that follow.
class TestInstallTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filesInPlace_data();
    void filesInPlace();
    void iconsAtTheirSizes();
    void installedPluginsAndPresetsWork();
    void linksAreRelative();
    void desktopFile();
    void appStreamData();
    void sceneFilesGetTheSceneType_data();
    void sceneFilesGetTheSceneType();
    void installedEditorRunsWithInstalledDriver();

private:
    // Usable only once initTestCase() has set m_root; before that the result would start at the
    // root of the real file system.
    QString installed(const QString &relative) const { return m_root + '/' + relative; }
    static QString appDir() { return QStringLiteral(KX_APPDIR); }
    static QString binDir() { return QStringLiteral(KX_BINDIR); }
    static QString dataDir() { return QStringLiteral(KX_DATADIR); }

    // In the test's sandbox when there is one, which is cleared after the run.
    QTemporaryDir m_destDir{qEnvironmentVariableIsEmpty("KX460_TEST_SANDBOX")
                                ? QDir::tempPath() + "/kx460-install-XXXXXX"
                                : qEnvironmentVariable("KX460_TEST_SANDBOX") + "/install-XXXXXX"};
    // For example "/tmp/kx460-install-Ab12Cd" + "/opt/kx460-install-test"; the prefix brings its
    // own leading slash.
    QString m_root; // DESTDIR + prefix
};

void TestInstallTree::initTestCase()
{
    QVERIFY(m_destDir.isValid());
    m_root = m_destDir.path() + kPrefix;
    // The MIME database reads its folders at first use: the installed share
    // folder first, the system's after it for application/xml.
    qputenv("XDG_DATA_DIRS",
            QFile::encodeName(installed(dataDir()) + ":/usr/local/share:/usr/share"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DESTDIR goes into the copy for this one command only, so programs started later do not
    // inherit it.
    env.insert(QStringLiteral("DESTDIR"), m_destDir.path());
    // The prefix is given here and not taken from the build's configuration, so the files land
    // under m_root however the tree was configured. The install gets 240 s in place of the usual
    // 60.
    const Result install = run(QStringLiteral(KX_CMAKE_COMMAND),
                               {QStringLiteral("--install"), QStringLiteral(KX_BUILD_DIR),
                                QStringLiteral("--prefix"), kPrefix},
                               240000, env);
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    // Nothing lands outside DESTDIR + prefix but the system configuration.
    for (const QString &top : QDir(m_destDir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY2(top == QLatin1String("opt") || top == QLatin1String("etc")
                     || top == QLatin1String("usr"),
                 qPrintable(top));
}

// After a full run the list is empty, as the last test waits for its daemon to end. A check that
// fails there returns at once and can leave the daemon running from a folder about to be removed.
void TestInstallTree::cleanupTestCase()
{
    // A daemon that a failed check left behind.
    for (qint64 pid : processesRunning(installed(appDir() + "/kx460-vdev")))
        ::kill(pid_t(pid), SIGTERM);
}

void TestInstallTree::filesInPlace_data()
{
    QTest::addColumn<QString>("path");
    // Compared for equality in filesInPlace(), so false is a demand too: a library, preset or data
    // file installed with the execute bit fails its row.
    QTest::addColumn<bool>("executable");
    QTest::newRow("editor") << appDir() + "/ctrldesk-kx460" << true;
    QTest::newRow("driver component") << appDir() + "/libkx460mixer.so" << false;
    QTest::newRow("daemon beside the component") << appDir() + "/kx460-vdev" << true;
    QTest::newRow("device command line") << binDir() + "/kx460-vdevctl" << true;
    QTest::newRow("sister program") << binDir() + "/kx460-peer" << true;
    QTest::newRow("editor command") << binDir() + "/ctrldesk-kx460" << true;
    QTest::newRow("daemon command") << binDir() + "/kx460-vdev" << true;
    QTest::newRow("desktop file") << dataDir() + "/applications/" + kAppId + ".desktop" << false;
    QTest::newRow("metainfo") << dataDir() + "/metainfo/" + kAppId + ".metainfo.xml" << false;
    QTest::newRow("MIME type") << dataDir() + "/mime/packages/" + kAppId + ".xml" << false;
    // Built only when their parts of the tree are there.
    const QDir built(qEnvironmentVariable("KX460_BIN_DIR"));
    // The row exists only when the build made the program, so a tree without it passes, but one
    // that built it and failed to install it does not.
    if (built.exists(QStringLiteral("vqusb_cp"))) {
        QTest::newRow("control panel") << appDir() + "/vqusb_cp" << true;
        QTest::newRow("control panel command") << binDir() + "/vqusb_cp" << true;
    }
    if (built.exists(QStringLiteral("KX460_OperationManual.pdf")))
        QTest::newRow("manual beside the program")
            << appDir() + "/KX460_OperationManual.pdf" << false;
    // The effect plug-ins in "fx" beside the program, and the reverbs'
    // factory presets in the share folder.
    for (const char *plugin : {"libkxfx_chstrip.so", "libkxfx_orbz_hall.so", "libkxfx_orbz_room.so",
                               "libkxfx_orbz_plate.so"})
        QTest::newRow(plugin) << appDir() + "/fx/" + QLatin1String(plugin) << false;
    const QString factory = dataDir() + "/PLX3 Presets/Quellmar Media Technologies/";
    QTest::newRow("hall preset") << factory + "ORB-Z Hall/Concert Hall.plxpreset" << false;
    QTest::newRow("room preset") << factory + "ORB-Z Room/Drum Room.plxpreset" << false;
    QTest::newRow("plate preset") << factory + "ORB-Z Plate/Vintage Gold.plxpreset" << false;
}

void TestInstallTree::filesInPlace()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    // QFileInfo follows links, so for the commands in bin/ that are links this looks at the
    // target, and a dangling link fails.
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QVERIFY(file.size() > 0);
    QCOMPARE(file.isExecutable(), executable);

    const QFileInfo fx(installed(appDir() + "/fx"));
    QVERIFY2(fx.isDir(), "no fx folder beside the program");
}

void TestInstallTree::installedPluginsAndPresetsWork()
{
    // The installed "fx" folder yields the four plug-ins through the loader,
    // and each reverb finds its factory presets in the installed tree.
    const QList<LoadedEffectPlugin> plugins =
        EffectPluginLoader::loadFolder(installed(appDir() + "/fx"));
    // Has to agree with the four libraries listed in filesInPlace_data(); a new plug-in changes
    // both, and a new reverb also the count of three below.
    QCOMPARE(plugins.size(), 4);
    int reverbs = 0;
    for (const LoadedEffectPlugin &plugin : plugins) {
        if (!plugin.orbZ)
            continue;
        ++reverbs;
        const int type = plugin.orbZ->typeId();
        // The folder name is built from the name the program gives the reverb type, so an
        // installed folder spelled differently yields no presets and fails.
        const QString folder = installed(dataDir()) + "/PLX3 Presets/Quellmar Media Technologies/"
            + PresetListing::reverbTypeName(type);
        QList<Quellmar::FUID> accepted;
        plugin.effect->acceptedClassIds(accepted);
        // Asks for three presets per reverb, where filesInPlace_data() names just one of each.
        QVERIFY2(PresetListing::presetsIn(folder, accepted).size() >= 3, qPrintable(folder));
    }
    // Without this count the loop would pass when no plug-in offered the reverb interface, since
    // it would have checked nothing.
    QCOMPARE(reverbs, 3);
}

void TestInstallTree::iconsAtTheirSizes()
{
    const QDir hicolor(installed(dataDir() + "/icons/hicolor"));
    const QStringList sizes = hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const char *needed : {"48x48", "64x64", "128x128", "256x256"})
        QVERIFY2(sizes.contains(QLatin1String(needed)), needed);
    // Every size folder found is checked, not just the four required ones, so an added size must
    // hold a square PNG that matches its folder's name.
    for (const QString &size : sizes) {
        const QImage icon(hicolor.filePath(size + "/apps/" + kAppId + ".png"));
        QVERIFY2(!icon.isNull(), qPrintable(size));
        // "48x48" gives "48", so n is 48, the picture must be 48 by 48 and its middle pixel is
        // (24, 24).
        const int n = size.section('x', 0, 0).toInt();
        QCOMPARE(icon.size(), QSize(n, n));
        // Drawn, not empty: the panel covers the middle of the picture.
        QCOMPARE(qAlpha(icon.pixel(n / 2, n / 2)), 255);
        // The corner must be fully transparent; a picture without an alpha channel reads as 255
        // here and fails.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }
}

void TestInstallTree::linksAreRelative()
{
    for (const char *name : {"ctrldesk-kx460", "kx460-vdev"}) {
        const QFileInfo link(installed(binDir() + '/' + QLatin1String(name)));
        QVERIFY2(link.isSymLink(), name);
        // Both sides are resolved, so a link anywhere higher up in the path does not make them
        // differ.
        QCOMPARE(link.canonicalFilePath(),
                 QFileInfo(installed(appDir() + '/' + QLatin1String(name))).canonicalFilePath());
    }
    // The tree still works when moved as a whole.
    const QString moved = m_destDir.path() + "/moved";
    // While the tree is away nothing exists at m_root, so a link holding an absolute path into it
    // dangles.
    QVERIFY(QDir().rename(m_root, moved));
    const QFileInfo link(moved + '/' + binDir() + "/ctrldesk-kx460");
    // The result is kept and checked only after the tree is back, because a failing QVERIFY
    // returns at once and would leave the later tests without an installation. It must be worked
    // out before the second rename, while the moved path exists.
    const bool resolves =
        link.exists() && link.canonicalFilePath().startsWith(moved + '/' + appDir());
    QVERIFY(QDir().rename(moved, m_root));
    QVERIFY2(resolves, "the link names an absolute path");
}

void TestInstallTree::desktopFile()
{
    const QString path = installed(dataDir() + "/applications/" + kAppId + ".desktop");
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        const Result result = run(validator, {path});
        QVERIFY2(result.exitCode == 0 && result.output.trimmed().isEmpty(),
                 qPrintable(result.output));
    }

    QSettings desktop(path, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(desktop.value(QStringLiteral("Name")).toString(), QStringLiteral("ctrlDesk KX460"));
    // A double-clicked scene file or effect preset arrives as the one argument.
    const QStringList exec = desktop.value(QStringLiteral("Exec")).toString().split(' ');
    QCOMPARE(exec, (QStringList{QStringLiteral("ctrldesk-kx460"), QStringLiteral("%f")}));
    QVERIFY(QFileInfo(installed(binDir() + '/' + exec.first())).isExecutable());
    // QSettings reads ';' as the start of a comment: the list is read by hand.
    QStringList types;
    QFile entry(path);
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString &line : QString::fromUtf8(entry.readAll()).split('\n'))
        if (line.startsWith(QLatin1String("MimeType=")))
            types = line.mid(9).split(';', Qt::SkipEmptyParts);
    QVERIFY(types.contains(kSceneType));
    QVERIFY(types.contains(kPresetType));
    QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), kAppId);
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
}

void TestInstallTree::appStreamData()
{
    const QString path = installed(dataDir() + "/metainfo/" + kAppId + ".metainfo.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QString id, launchable, version;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("id"))
            id = reader.readElementText();
        else if (reader.name() == QLatin1String("launchable"))
            launchable = reader.readElementText();
        else if (reader.name() == QLatin1String("release"))
            version = reader.attributes().value(QLatin1String("version")).toString();
    }
    // Malformed XML also makes atEnd() true and ends the loop, so this tells a broken file from
    // one read to its end. A child element inside id or launchable counts as an error too.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(id, kAppId);
    QVERIFY(QFileInfo::exists(installed(dataDir() + "/applications/" + launchable)));
    QCOMPARE(version, QStringLiteral(KX_VERSION));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream)");
    // --no-net keeps the result independent of a network connection, and --strict makes lesser
    // findings fail as well.
    const Result result = run(
        validator,
        {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"), path});
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
}

void TestInstallTree::sceneFilesGetTheSceneType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("as saved") << "Live set.KX460" << kSceneType;
    QTest::newRow("lower case") << "live.kx460" << kSceneType;
    QTest::newRow("mixed case") << "live.Kx460" << kSceneType;
    // The counter-example: the scene type builds on XML but must not claim ordinary .xml files.
    QTest::newRow("other XML") << "live.xml"
                               << "application/xml";
}

void TestInstallTree::sceneFilesGetTheSceneType()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    // initTestCase() put the installed share folder first in XDG_DATA_DIRS.
    const QString database = installed(dataDir() + "/mime");
    // The function runs once per row, but the database is compiled only for the first. The flag is
    // set after success, so a missing or failing tool is met again in each row instead of letting
    // later rows go on without a database.
    static bool compiled = false;
    if (!compiled) {
        const QString updater =
            QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (updater.isEmpty())
            QSKIP("update-mime-database is not installed (Debian package shared-mime-info)");
        const Result result = run(updater, {database});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QVERIFY(QFileInfo::exists(database + "/mime.cache"));
        compiled = true;
    }
    QMimeDatabase mimes;
    // Matches by name alone, so the files in the rows need not exist.
    const QMimeType found = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QCOMPARE(found.name(), type);
    if (type == kSceneType) {
        // The parent type makes scene files acceptable to programs that open XML.
        QVERIFY(found.inherits(QStringLiteral("application/xml")));
        QCOMPARE(found.comment().isEmpty(), false);
    }
}

void TestInstallTree::installedEditorRunsWithInstalledDriver()
{
    // Run through the bin/ link, as the desktop file does; the driver
    // component, loaded from beside the program, starts the daemon from
    // beside itself (automatic start is on).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Values inherited from the surrounding test run must not reach the editor, or it might not
    // use the installed driver and daemon.
    env.remove(QStringLiteral("KX460_VDEV_AUTOSTART"));
    env.remove(QStringLiteral("KX460_DRIVER_LIBRARY"));
    // Only system folders, so a program of the build tree cannot be picked up by its bare name.
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("KX460_STARTUP_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(installed(binDir() + "/ctrldesk-kx460"), {});
    QVERIFY(editor.waitForStarted());

    QByteArray err;
    // Each read empties the pipe, so the text is gathered in err; a moment reported earlier, or
    // split over two reads, is still found on a later try.
    auto reported = [&](const char *moment) {
        err += editor.readAllStandardError();
        return err.contains(QByteArray("kx460-startup ") + moment);
    };
    // The window drew, and a control shows a value from the device.
    QTRY_VERIFY2_WITH_TIMEOUT(reported("first-frame") && reported("first-notification"),
                              qPrintable(err), 30000);

    const QString daemon = installed(appDir() + "/kx460-vdev");
    // Looks for a process running the installed file itself, so a daemon started from the build
    // tree does not count.
    QTRY_VERIFY_WITH_TIMEOUT(!processesRunning(daemon).isEmpty(), 10000);
    const Result clients =
        run(installed(binDir() + "/kx460-vdevctl"), {QStringLiteral("clients")}, 10000, env);
    QVERIFY2(clients.exitCode == 0, qPrintable(clients.output));

    editor.terminate();
    // The editor gets 5 s to close by itself and is then killed, so it is gone before the daemon
    // is told to quit.
    if (!editor.waitForFinished(5000)) {
        editor.kill();
        editor.waitForFinished();
    }
    const Result quit =
        run(installed(binDir() + "/kx460-vdevctl"), {QStringLiteral("quit")}, 10000, env);
    QCOMPARE(quit.exitCode, 0);
    // A successful quit command is not yet the end of the process, so this waits until /proc no
    // longer shows it.
    QTRY_VERIFY_WITH_TIMEOUT(processesRunning(daemon).isEmpty(), 10000);
}

QTEST_MAIN(TestInstallTree)

#include "tst_installtree.moc"
