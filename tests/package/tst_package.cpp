// The Debian package as a user gets it: scripts/package.sh builds it with
// dpkg-buildpackage, lintian finds nothing to complain of, and the files
// unpacked into a private root (dpkg -x) work from there: the desktop
// integration validates, the file types are known, the user service starts
// the virtual device on the first connection and keeps its state, and the
// editor draws its window and writes the packaged device.

#include "EndToEnd.h"
#include "ProgramRun.h"
#include "controls/FaderMapping.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Paths here are as the installed package has them. Tests put inRoot() in front to reach the
// unpacked copy, and compare the bare form with what the package's own files say.
const QString kAppDir = QStringLiteral("/usr/lib/ctrldesk-kx460");
const QString kAppId = QStringLiteral("com.varnak.CtrlDeskKX460");
const QString kRecord = QStringLiteral("/etc/xdg/Varnak/Varnak Quellmar USB Driver.conf");

using Result = EndToEnd::ProgramResult;

// The default environment is read anew at each call, so a qputenv() made by an earlier test
// reaches programs started later.
Result run(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return EndToEnd::runProgram(program, arguments, timeoutMs, env);
}

bool processRuns(const QString &executable)
{
    return !EndToEnd::processesRunning(executable).isEmpty();
}

} // namespace

// Qt Test runs the slots in the order declared, initTestCase() first and cleanupTestCase() last,
// and calls a test once for each row of its _data function. The package is built and unpacked
// once, and the tests share m_deb and m_root. If initTestCase() fails, none of the tests run.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void packageFields_data();
    void packageFields();
    void lintianFindsNothing();
    void filesInPackage_data();
    void filesInPackage();
    void driverRecordNamesThePackageFolder();
    void desktopIntegrationValidates_data();
    void desktopIntegrationValidates();
    void fileTypesAreKnown_data();
    void fileTypesAreKnown();
    void userServiceStartsOnFirstConnection();
    void editorRunsFromThePackage();

private:
    // Plain joining, so the path has to start with a slash: "/usr/bin" becomes "<root>/usr/bin".
    // QTemporaryDir::filePath() would not do, as it takes relative names only.
    QString inRoot(const QString &path) const { return m_root.path() + path; }
    QString field(const QString &name);

    // Both folders are deleted with the test object, so daemons started from m_root should have
    // ended by then.
    QTemporaryDir m_out;
    QTemporaryDir m_root;
    QString m_deb;
};

void TestPackage::initTestCase()
{
    QVERIFY(m_out.isValid() && m_root.isValid());
    // The tools are looked up before the build, so a missing one shows at once and not after
    // minutes of compiling.
    for (const char *tool :
         {"dpkg-buildpackage", "lintian", "desktop-file-validate", "appstreamcli",
          "update-mime-database", "systemd-socket-activate", "xdotool"}) {
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: scripts/setup-deps.sh installs it")
                                .arg(QString::fromLatin1(tool))));
    }
    const QString script = qEnvironmentVariable("KX460_SOURCE_DIR") + "/scripts/package.sh";
    // The limit is 1500000 ms, or 25 minutes, as this is a full package build. On failure only the
    // last 6000 characters are shown, since a build's error stands near its end.
    const Result built = run(script, {m_out.path()}, 1500000);
    QVERIFY2(built.exitCode == 0, qPrintable(built.output.right(6000)));

    // The output ends in a newline, which would otherwise become part of the file name below.
    const QString arch =
        run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output.trimmed();
    // The name must match exactly: version 1.2 on amd64 gives ctrldesk-kx460_1.2_amd64.deb. If it
    // is not there, the next check lists the files that were built.
    m_deb = m_out.filePath(QStringLiteral("ctrldesk-kx460_%1_%2.deb").arg(KX_VERSION, arch));
    QVERIFY2(QFileInfo::exists(m_deb),
             qPrintable(QDir(m_out.path()).entryList(QDir::Files).join(' ')));
    // Option -x only unpacks: no maintainer scripts or triggers run and no dependencies are looked
    // at. That is why fileTypesAreKnown() has to compile the MIME database itself.
    const Result unpacked =
        run(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_deb, m_root.path()});
    QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.output));
}

// Asks the daemon on the default socket to quit, as the editor test may leave one running from the
// private root. The result is ignored, because there may be none to answer.
void TestPackage::cleanupTestCase()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    run(inRoot(QStringLiteral("/usr/bin/kx460-vdevctl")), {QStringLiteral("quit")}, 10000, env);
}

// With a single field named, dpkg-deb prints the value without the field's name. A field that is
// absent gives an empty string, which matches none of the patterns in packageFields_data().
QString TestPackage::field(const QString &name)
{
    return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, name}).output.trimmed();
}

void TestPackage::packageFields_data()
{
    QTest::addColumn<QString>("name");
    // A regular expression that is searched for anywhere in the field, so it needs ^ and $ where
    // the whole value counts. The escaped "\\(>= " asks for a minimum version, so a bare library
    // name in Depends does not pass.
    QTest::addColumn<QString>("expected");
    QTest::newRow("package") << "Package"
                             << "^ctrldesk-kx460$";
    // Open at the end, so for 1.2 a version such as 1.2-1 would match as well.
    QTest::newRow("version") << "Version" << QStringLiteral("^%1$").arg(KX_VERSION);
    // Libraries come from the programs' own links (shlibs), not a hand list.
    QTest::newRow("widgets from shlibs") << "Depends"
                                         << "libqt6widgets6 \\(>= ";
    QTest::newRow("curl from shlibs") << "Depends"
                                      << "libcurl4 \\(>= ";
    QTest::newRow("OSC from shlibs") << "Depends"
                                     << "liblo7 \\(>= ";
    // What no link names: the fonts the editor draws with, the X platform.
    QTest::newRow("fonts") << "Depends"
                           << "fonts-dejavu-extra";
    QTest::newRow("platform plug-in") << "Depends"
                                      << "qt6-qpa-plugins";
}

void TestPackage::packageFields()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString value = field(name);
    QVERIFY2(value.contains(QRegularExpression(expected)), qPrintable(name + ": " + value));
}

void TestPackage::lintianFindsNothing()
{
    // The exit code covers only errors and warnings. Options -I and --pedantic add the info and
    // pedantic tags to the output without making lintian fail, and a display limit of 0 shows
    // every tag.
    const Result result = run(QStringLiteral("lintian"),
                              {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                               QStringLiteral("--tag-display-limit"), QStringLiteral("0"),
                               QStringLiteral("-I"), QStringLiteral("--pedantic"), m_deb},
                              600000);
    QStringList tags;
    for (const QString &line : result.output.split('\n')) {
        // Picks out tag lines of the four severities, such as "I: ctrldesk-kx460: some-tag". Note
        // lines, which begin with "N:", are left out. One hit fails the test even when the exit
        // code is 0.
        if (line.contains(QRegularExpression(QStringLiteral("^[EWIP]: "))))
            tags << line;
    }
    QVERIFY2(result.exitCode == 0 && tags.isEmpty(), qPrintable(result.output));
}

void TestPackage::filesInPackage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("linkTo"); // empty: a file or folder of its own
    const QString presets = QStringLiteral("/usr/share/PLX3 Presets/Quellmar Media Technologies/");
    QTest::newRow("editor") << kAppDir + "/ctrldesk-kx460" << QString();
    QTest::newRow("driver component") << kAppDir + "/libkx460mixer.so" << QString();
    QTest::newRow("virtual device") << kAppDir + "/kx460-vdev" << QString();
    QTest::newRow("control panel") << kAppDir + "/vqusb_cp" << QString();
    QTest::newRow("channel strip plug-in") << kAppDir + "/fx/libkxfx_chstrip.so" << QString();
    QTest::newRow("hall plug-in") << kAppDir + "/fx/libkxfx_orbz_hall.so" << QString();
    QTest::newRow("manual") << kAppDir + "/KX460_OperationManual.pdf" << QString();
    QTest::newRow("factory preset") << presets + "ORB-Z Hall/Concert Hall.plxpreset" << QString();
    // The link is relative to /usr/bin, so it leads to the right program both when installed and
    // inside the private root. An absolute link would lead out of the root.
    QTest::newRow("editor command") << "/usr/bin/ctrldesk-kx460"
                                    << "../lib/ctrldesk-kx460/ctrldesk-kx460";
    QTest::newRow("daemon command") << "/usr/bin/kx460-vdev"
                                    << "../lib/ctrldesk-kx460/kx460-vdev";
    QTest::newRow("device command line") << "/usr/bin/kx460-vdevctl" << QString();
    QTest::newRow("sister program") << "/usr/bin/kx460-peer" << QString();
    QTest::newRow("socket unit") << "/usr/lib/systemd/user/kx460-vdev.socket" << QString();
    QTest::newRow("service unit") << "/usr/lib/systemd/user/kx460-vdev.service" << QString();
    QTest::newRow("desktop file") << "/usr/share/applications/" + kAppId + ".desktop" << QString();
    QTest::newRow("metainfo") << "/usr/share/metainfo/" + kAppId + ".metainfo.xml" << QString();
    QTest::newRow("file types") << "/usr/share/mime/packages/" + kAppId + ".xml" << QString();
    QTest::newRow("icon") << "/usr/share/icons/hicolor/128x128/apps/" + kAppId + ".png"
                          << QString();
    QTest::newRow("manual page") << "/usr/share/man/man1/kx460-vdevctl.1.gz" << QString();
    QTest::newRow("copyright") << "/usr/share/doc/ctrldesk-kx460/copyright" << QString();
}

void TestPackage::filesInPackage()
{
    QFETCH(QString, path);
    QFETCH(QString, linkTo);
    const QFileInfo info(inRoot(path));
    // exists() follows links and is false for one that dangles. The second test lets such a link
    // through to the checks below, which then tell what is wrong with it.
    QVERIFY2(info.exists() || info.isSymLink(), qPrintable(path));
    if (linkTo.isEmpty()) {
        QVERIFY2(!info.isSymLink(), qPrintable(path));
    } else {
        QVERIFY(info.isSymLink());
        // symLinkTarget() gives an absolute path, so the expected one is built the same way:
        // "<root>/usr/bin/../lib/ctrldesk-kx460/kx460-vdev" is cleaned to
        // "<root>/usr/lib/ctrldesk-kx460/kx460-vdev".
        QCOMPARE(QFile::symLinkTarget(inRoot(path)),
                 QDir::cleanPath(info.absolutePath() + '/' + linkTo));
    }
}

void TestPackage::driverRecordNamesThePackageFolder()
{
    // /etc/xdg links to the record the package keeps in its own folder.
    const QString link = inRoot(kRecord);
    QVERIFY(QFileInfo(link).isSymLink());
    // This link is absolute, so its target is a path of the installed system. It needs inRoot()
    // before the record can be read from the unpacked files.
    const QString target = QFileInfo(link).symLinkTarget();
    QVERIFY2(target.startsWith(kAppDir + '/'), qPrintable(target));
    QSettings record(inRoot(target), QSettings::IniFormat);
    // The final slash is part of the expected value. A record that is missing or has no Path gives
    // an empty string and fails here.
    QCOMPARE(record.value(QStringLiteral("Path")).toString(), kAppDir + '/');
}

void TestPackage::desktopIntegrationValidates_data()
{
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop file") << "desktop-file-validate"
                                  << QStringList{
                                         inRoot("/usr/share/applications/" + kAppId + ".desktop")};
    // Option --no-net keeps the result independent of the network, and --strict makes issues below
    // the level of an error fail too.
    QTest::newRow("AppStream data")
        << "appstreamcli"
        << QStringList{"validate", "--no-net", "--strict",
                       inRoot("/usr/share/metainfo/" + kAppId + ".metainfo.xml")};
}

void TestPackage::desktopIntegrationValidates()
{
    QFETCH(QString, validator);
    QFETCH(QStringList, arguments);
    const Result result = run(validator, arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    // desktop-file-validate exits with 0 when it has only warnings or hints, so its output must be
    // empty as well.
    if (validator == QLatin1String("desktop-file-validate"))
        QVERIFY2(result.output.trimmed().isEmpty(), qPrintable(result.output));
}

void TestPackage::fileTypesAreKnown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    // The extension is in upper case and the content is XML, so the packaged type has to win over
    // the general XML type.
    QTest::newRow("scene file") << "Live set.KX460"
                                << QByteArray("<?xml version=\"1.0\"?><KX460File/>")
                                << "application/x-kx460-scene";
    // The length is given because the content holds zero bytes: without it the array would end
    // after "PLX3".
    QTest::newRow("effect preset")
        << "Warm.plxpreset" << QByteArray("PLX3\0\0\0\1", 8) << "application/x-kx460-effect-preset";
    // With no extension in the name, only the content can lead to the type.
    QTest::newRow("preset without its extension")
        << "Warm" << QByteArray("PLX3\0\0\0\1", 8) << "application/x-kx460-effect-preset";
}

void TestPackage::fileTypesAreKnown()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    // The function runs once per row, but the database needs compiling only once. The flag is set
    // after success, so a failed attempt is repeated for the next row.
    static bool compiled = false;
    if (!compiled) {
        const Result result = run(QStringLiteral("update-mime-database"),
                                  {inRoot(QStringLiteral("/usr/share/mime"))});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // The packaged types first; the system's for what they build on.
        qputenv("XDG_DATA_DIRS",
                (inRoot(QStringLiteral("/usr/share")) + ":/usr/share").toLocal8Bit());
        compiled = true;
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out the buffered bytes, which mimeTypeForFile() then reads from the disk.
    file.close();
    QCOMPARE(QMimeDatabase().mimeTypeForFile(file.fileName()).name(), type);
}

void TestPackage::userServiceStartsOnFirstConnection()
{
    // The service manager's part is played by systemd-socket-activate, with
    // the command line of the packaged service unit.
    QSettings unit(inRoot(QStringLiteral("/usr/lib/systemd/user/kx460-vdev.service")),
                   QSettings::IniFormat);
    // Unit files are close enough to INI for QSettings: section and key form the name. The command
    // is split at each space, so an argument containing a space would come apart, and a comma in
    // the line would make QSettings read a list.
    QStringList command = unit.value(QStringLiteral("Service/ExecStart")).toString().split(' ');
    QSettings socketUnit(inRoot(QStringLiteral("/usr/lib/systemd/user/kx460-vdev.socket")),
                         QSettings::IniFormat);
    QCOMPARE(socketUnit.value(QStringLiteral("Socket/ListenStream")).toString(),
             QStringLiteral("%t/kx460-vdev.sock"));
    QCOMPARE(socketUnit.value(QStringLiteral("Socket/SocketMode")).toString(),
             QStringLiteral("0600"));
    QCOMPARE(command.value(0), kAppDir + "/kx460-vdev");
    QTemporaryDir runtime;
    QTemporaryDir state;
    // Open to the owner only, as a real XDG_RUNTIME_DIR has to be.
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // takeFirst() also removes the program from the list, so only its arguments remain in command
    // for the loop and the start below.
    const QString daemon = inRoot(command.takeFirst());
    for (QString &argument : command) {
        // systemd would replace these specifiers itself. Here the test does, with its own
        // temporary folders, so the user's real state and socket stay untouched.
        argument.replace(QLatin1String("%S"), state.path());
        argument.replace(QLatin1String("%t"), runtime.path());
    }
    QDir(state.path()).mkpath(QStringLiteral("kx460-vdev")); // StateDirectory=
    const QString socket = runtime.filePath(QStringLiteral("kx460-vdev.sock"));
    const QString ctl = inRoot(QStringLiteral("/usr/bin/kx460-vdevctl"));

    // Two full runs over the same folders: the first sets 50 and quits, the second must read 50
    // back from a new process.
    for (int start = 0; start < 2; ++start) {
        QProcess manager;
        manager.setProcessChannelMode(QProcess::ForwardedChannels);
        // Without --accept the tool listens, waits for a connection and then turns into the
        // daemon, handing it the listening socket. The manager process therefore ends when the
        // daemon quits, which waitForFinished() relies on below.
        manager.start(QStringLiteral("systemd-socket-activate"),
                      QStringList{QStringLiteral("-l"), socket, daemon} + command);
        QVERIFY(manager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 5000);
        // Nothing runs until a client connects.
        QTest::qWait(200);
        QVERIFY(!processRuns(daemon));
        if (start == 0) {
            // This is the first connection, so the call both starts the daemon and is answered by
            // it.
            const Result set = run(ctl, {"--socket", socket, "set", "16", "0", "50"}, 10000);
            QVERIFY2(set.exitCode == 0, qPrintable(set.output));
        } else {
            // The state the first daemon kept in the state folder is back.
            const Result get = run(ctl, {"--socket", socket, "get", "16", "0"}, 10000);
            QVERIFY2(get.exitCode == 0, qPrintable(get.output));
            QCOMPARE(get.output.trimmed().section(' ', 0, 0), QStringLiteral("50"));
        }
        QVERIFY(processRuns(daemon));
        const Result quit = run(ctl, {"--socket", socket, "quit"}, 10000);
        QVERIFY2(quit.exitCode == 0, qPrintable(quit.output));
        QVERIFY(manager.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(daemon), 5000);
        // Checked after the process has gone, so the file is what a finished daemon leaves behind.
        QVERIFY(QFileInfo::exists(state.filePath(QStringLiteral("kx460-vdev/device.state"))));
    }
}

void TestPackage::editorRunsFromThePackage()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    // Started through its command, as the desktop file does: the driver
    // component beside the editor starts the packaged daemon from beside
    // itself, as it does where no user service manager runs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Taken out so that settings of the test run do not reach the editor, which has to find its
    // parts by itself.
    env.remove(QStringLiteral("KX460_VDEV_AUTOSTART"));
    env.remove(QStringLiteral("KX460_DRIVER_LIBRARY"));
    env.remove(QStringLiteral("KX460_BIN_DIR"));
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("KX460_STARTUP_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kx460.state.info=true"));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(inRoot(QStringLiteral("/usr/bin/ctrldesk-kx460")), {});
    QVERIFY(editor.waitForStarted());
    QByteArray err;
    // Each read hands over only new bytes, so they are collected in err. Otherwise a message split
    // over two reads, or read while waiting for another one, would be lost.
    auto said = [&](const QByteArray &text) {
        err += editor.readAllStandardError();
        return err.contains(text);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(said("kx460-startup first-frame")
                                  && said("kx460-startup first-notification"),
                              qPrintable(QString::fromLocal8Bit(err)), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(processRuns(inRoot(kAppDir + "/kx460-vdev")), 10000);
    // The assignment yields all text collected so far, so the latest state counts and earlier ones
    // may differ.
    QTRY_COMPARE_WITH_TIMEOUT(EndToEnd::lastStateIn(err += editor.readAllStandardError()),
                              QStringLiteral("mask=none blind=0"), 15000);

    const QString ctl = inRoot(QStringLiteral("/usr/bin/kx460-vdevctl"));
    // No --socket is given, but the environment is the editor's, so both look for the device in
    // the same place.
    QCOMPARE(run(ctl, {"set", "16", "0", "50"}, 10000, env).exitCode, 0);
    QRect window;
    // The assignment is repeated on each try until the main window has a size. The rectangle is
    // then used for all pointer positions, so the window must not move afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(!(window = EndToEnd::mainWindow().rect).isEmpty(), 15000);
    // Dragging ANLG 1's fader knob up raises the fader on the device.
    auto faderValue = [&] {
        // The first word of the answer is the value. A failed call gives 0, which satisfies
        // neither the wait for 50 nor the one for more than 50.
        return run(ctl, {"get", "16", "0"}, 10000, env).output.trimmed().section(' ', 0, 0).toInt();
    };
    const QPoint strip = window.topLeft() + QPoint(2, 29 + 17); // mixer origin, name bar
    QTRY_VERIFY_WITH_TIMEOUT(faderValue() == 50, 5000);
    // The knob of ANLG 1's fader ((32, 300) to (47, 462) of its strip) for 50,
    // grabbed in its middle and dragged up.
    const int knobHeight = QImage(QStringLiteral(":/images/kx_fdr_silver.png")).height();
    QVERIFY(knobHeight > 0);
    // Rows 300 to 462 make 163 pixels. The knob's top can travel only 163 minus its own height: a
    // knob 23 high would leave 140.
    const int knobTop = 300
        + FaderMapping::positionOfValue(FaderMapping::flip(50, 0, 127, true), 0, 127,
                                        163 - knobHeight);
    // Column 39 is the middle of 32 to 47, and half the knob's height is added to its top edge.
    const QPoint grab = strip + QPoint(39, knobTop + knobHeight / 2);
    QTest::qWait(300); // the editor has drawn the device's 50
    EndToEnd::movePointer(grab);
    EndToEnd::xdotool({"mousedown", "1"});
    // Screen y grows downward, so subtracting moves up: eight steps of 5 pixels, 40 in all, with
    // the button held.
    for (int step = 1; step <= 8; ++step)
        EndToEnd::movePointer(grab - QPoint(0, 5 * step));
    EndToEnd::xdotool({"mouseup", "1"});
    // Only the direction is checked, not an exact value.
    QTRY_VERIFY_WITH_TIMEOUT(faderValue() > 50, 5000);
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    EndToEnd::grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("package-editor.png"),
                         window);

    editor.terminate();
    // If the editor does not end within 10 seconds it is killed, and waited for so that the
    // QProcess is not destroyed while its program runs.
    if (!editor.waitForFinished(10000)) {
        editor.kill();
        editor.waitForFinished();
    }
}

QTEST_MAIN(TestPackage)

#include "tst_package.moc"
