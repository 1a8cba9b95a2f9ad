// The setup page's Control Panel button: it starts "vqusb_cp" from the folder
// the driver's installation records in the system-scope settings (the test's
// own XDG_CONFIG_DIRS), and otherwise only says that it could not.

#include "SetupViewFixture.h"
#include "app/ControlPanelLauncher.h"
#include "app/SetupView.h"
#include "app/SharedFonts.h"
#include "controls/PushButtonController.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A stand-in program that records how it was started.
void writeStandIn(const QString &path, const QString &marker, bool executable)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script writes its own path and its number of arguments to the marker, for example
    // "/tmp/x/vqusb_cp 0". Only %1 is filled in by arg(); the %s are left for the shell's printf.
    file.write(
        QStringLiteral("#!/bin/sh\nprintf '%s %s\\n' \"$0\" \"$#\" > '%1'\n").arg(marker).toUtf8());
    file.close();
    // Without the execute right the file is there but cannot be started, which is the case of the
    // "not executable" row.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

// Opens the settings by the launcher's own organisation and application names, so that what a test
// stores here is what the button looks up.
std::unique_ptr<QSettings> driverSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                       QLatin1String(ControlPanelLauncher::kOrganisation),
                                       QLatin1String(ControlPanelLauncher::kApplication));
}

} // namespace

class TestControlPanelButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsTheRecordedProgram_data();
    void startsTheRecordedProgram();

private:
    // Lives for the whole run and holds the marker and the decoy, while each row gets a fresh
    // folder for the program.
    QTemporaryDir m_dir;
};

void TestControlPanelButton::initTestCase()
{
    SharedFonts::create(96);
    QVERIFY(m_dir.isValid());
    // The system-scope settings must be the sandbox's, never the machine's.
    const QString sandbox = qEnvironmentVariable("KX460_TEST_SANDBOX");
    QVERIFY2(!sandbox.isEmpty(), "run through tests/run-isolated.sh");
    // Has to pass before any row runs, since each row clears these settings. When initTestCase
    // fails, Qt Test does not run the test functions.
    QVERIFY(driverSettings()->fileName().startsWith(sandbox));

    // A program of the same name on the search path must never be the one
    // started.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("decoy")));
    // Has a marker of its own, so a start through the search path can be told from the right one.
    writeStandIn(m_dir.filePath(QStringLiteral("decoy/vqusb_cp")),
                 m_dir.filePath(QStringLiteral("decoy.started")), true);
    // The decoy's folder goes in front of the old path, so a lookup by bare name would find it
    // first.
    qputenv(
        "PATH",
        (m_dir.filePath(QStringLiteral("decoy")) + QLatin1Char(':') + qEnvironmentVariable("PATH"))
            .toLocal8Bit());
}

void TestControlPanelButton::startsTheRecordedProgram_data()
{
    QTest::addColumn<QString>("recorded"); // "-": no value; "%1": the test's folder
    QTest::addColumn<bool>("install");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("started");

    QTest::newRow("recorded folder holds the program") << "%1/" << true << true << true;
    QTest::newRow("no recorded folder") << "-" << false << false << false;
    // Here the key exists with an empty value, while the "-" row leaves it out altogether; both
    // must end with the message.
    QTest::newRow("empty recorded folder") << "" << false << false << false;
    QTest::newRow("program missing") << "%1/" << false << false << false;
    QTest::newRow("program not executable") << "%1/" << true << false << false;
    // The program is installed and executable here, yet must not start: the recorded text has to
    // bring its own trailing slash.
    QTest::newRow("folder without its separator") << "%1" << true << true << false;
}

void TestControlPanelButton::startsTheRecordedProgram()
{
    QFETCH(QString, recorded);
    QFETCH(bool, install);
    QFETCH(bool, executable);
    QFETCH(bool, started);

    QTemporaryDir folder;
    const QString marker = m_dir.filePath(QStringLiteral("started"));
    // All rows share the marker, so one left by an earlier row would look like a start.
    QFile::remove(marker);
    if (install)
        writeStandIn(folder.filePath(QStringLiteral("vqusb_cp")), marker, executable);
    {
        const std::unique_ptr<QSettings> settings = driverSettings();
        // Removes the path recorded by the row before, without which the "-" row would still find
        // one.
        settings->clear();
        if (recorded != QLatin1String("-"))
            settings->setValue(QLatin1String(ControlPanelLauncher::kPathKey),
                               recorded.contains(QLatin1String("%1")) ? recorded.arg(folder.path())
                                                                      : recorded);
        // Writes the value to the file now, so that another settings object can read it when the
        // button is clicked.
        settings->sync();
        QCOMPARE(settings->status(), QSettings::NoError);
    }

    SetupViewFixture f;
    SetupView view(nullptr, f.setup.get());
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.show();
    // Must exist before the click, as the failure message is expected by the time the click
    // returns.
    BoxRecorder boxes;
    QTest::mouseClick(view.controlPanelButton(), Qt::LeftButton);

    if (started) {
        // The program runs as a process of its own, so its marker appears some time after the
        // click.
        QTRY_VERIFY(QFile::exists(marker));
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Started as the recorded folder's program, with no arguments.
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(),
                 folder.filePath(QStringLiteral("vqusb_cp")) + QStringLiteral(" 0"));
        QCOMPARE(boxes.texts, QStringList());
    } else {
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Could not start Control Panel.")});
        QVERIFY(!QFile::exists(marker));
    }
    // Holds for every row: even when the recorded program cannot be started, the search path is no
    // fallback.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("decoy.started"))));
}

QTEST_MAIN(TestControlPanelButton)
#include "tst_controlpanelbutton.moc"
