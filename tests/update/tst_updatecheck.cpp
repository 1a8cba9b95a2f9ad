// Whole update checks against an HTTP server on 127.0.0.1 started by the
// test: the answers without packages, Cancel while fetching, and full runs
// through the dialog, the downloads, the unpacking and the signed firmware
// updaters, whose order follows the packages' group.

#include "BoxAnswers.h"
#include "LoopbackServers.h"
#include "TestPrograms.h"
#include "TestSigner.h"
#include "ZipBuilder.h"
#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "update/ConfirmUpdate.h"
#include "update/ConfirmUpdateDlg.h"
#include "update/Decompress.h"
#include "update/HostCheck.h"
#include "update/MyTableWidget.h"
#include "update/UpdateMessages.h"
#include "update/UpdateSettings.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the three firmware parts the same version. The hexadecimal digits correspond to the ver
// attribute of the documents: 0x01020000 equals ver="01020000" and is older than "01030000".
InstalledVersions firmwareAt(uint32_t value)
{
    InstalledVersions v;
    v[InstalledVersions::Boot] = value;
    v[InstalledVersions::Main] = value;
    v[InstalledVersions::Sub] = value;
    return v;
}

} // namespace

// A test publishes a document and, where needed, firmware archives under m_root, points the
// settings at a server and lets ConfirmUpdate go through the whole check. serveDocument() and
// serveFirmware() prepare the files, and runCheck() waits for the finish signal. The packed
// updaters are small shell scripts that append their name to m_log, so the log shows which of them
// ran and in what order. Message boxes are recorded in m_messages, and a hook set by the test
// takes the place of the user in the update dialog.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutNewerPackages_data();
    void withoutNewerPackages();
    void cancelWhileFetchingEndsSilently();
    void oversizedDocumentIsAConnectionError_data();
    void oversizedDocumentIsAConnectionError();
    void unansweredHostCheckEndsInTime();
    void hostCheckAsksTheAddressesPort_data();
    void hostCheckAsksTheAddressesPort();
    void groupDecidesWhatIsInstalledFirst();
    void unsignedUpdaterIsNotStarted();
    void archiveReachingOutsideIsRefused();

private:
    void serveDocument(const QByteArray &body);
    // A firmware archive whose updater appends `name` to the install log.
    void serveFirmware(const QString &file, const QString &name, bool sign);
    QByteArray firmwareUpdater(const QString &name) const;
    bool runCheck(ConfirmUpdate &check, const InstalledVersions &versions, int timeoutMs = 30000);

    // Holds what the server offers and also the install log. Declared before m_http, so it is
    // removed only after the server is gone.
    QTemporaryDir m_root;
    QTemporaryDir m_downloads;
    PythonServer m_http;
    // Its public key goes into the settings in init(), which is why archives signed with it are
    // accepted.
    TestSigner m_signer;
    QStringList m_messages;
    QString m_log;
};

void TestUpdateCheck::initTestCase()
{
    QVERIFY2(m_http.startHttp(m_root.path()), m_http.log().constData());
    // Only the path is set; the file appears when an updater script first writes to it.
    m_log = m_root.filePath("install.log");
}

void TestUpdateCheck::init()
{
    m_messages.clear();
    BoxAnswers::set([this](MyMessageBox &box) {
        m_messages << box.text();
        return QMessageBox::Ok;
    });
    MySettings settings;
    // Written again before every test, because several tests point the key at a server of their
    // own. The same holds for the download folder.
    settings.setValue(UpdateSettings::kServerKey, m_http.url());
    settings.setValue(UpdateSettings::kSigningKeysKey, QStringList{m_signer.publicKeyBase64()});
    settings.setValue(PreferenceKeys::kDownload, m_downloads.path());
    // The scripts append, so an old log would mix the runs of two tests.
    QFile::remove(m_log);
}

void TestUpdateCheck::cleanup()
{
    BoxAnswers::set({});
    // The hooks set by the tests refer to their locals. Qt Test calls cleanup() even after a
    // failed check, so they are removed here and not at the end of each test.
    ConfirmUpdate::setDialogHook({});
    HostCheck::setConnectHook({});
}

void TestUpdateCheck::serveDocument(const QByteArray &body)
{
    // QTemporaryDir::filePath() wants a relative name, so mid(1) drops the leading slash of the
    // path.
    const QString path = m_root.filePath(QString::fromLatin1(UpdateSettings::kDocumentPath).mid(1));
    // A null body removes the document a previous row left behind, so that the server answers 404.
    // An empty body that is not null would still be written as a file.
    if (body.isNull())
        QFile::remove(path);
    else
        writeFile(path, body);
}

// Called with -r as its first argument the script logs its name and exits with 1; called in any
// other way it exits with 0 and leaves no trace. Exit code 1 counts as done here:
// groupDecidesWhatIsInstalledFirst() finds no action left after it.
QByteArray TestUpdateCheck::firmwareUpdater(const QString &name) const
{
    // arg() with two strings fills both markers in one pass, so a percent sign in the log's path
    // is not taken for a marker. The single quotes let that path contain spaces.
    return QStringLiteral("#!/bin/sh\n[ \"$1\" = -r ] || exit 0\necho %1 >> '%2'\nexit 1\n")
        .arg(name, m_log)
        .toUtf8();
}

void TestUpdateCheck::serveFirmware(const QString &file, const QString &name, bool sign)
{
    // The same bytes are packed and signed; a script built differently for the signature would not
    // match it.
    const QByteArray program = firmwareUpdater(name);
    ZipBuilder zip;
    // The archive also holds a text file and a second .exe in a subfolder. Neither is a script
    // that logs, so an entry in the log can only come from updater.exe.
    zip.add("readme.txt", "read me").add("updater.exe", program);
    // Without signing, the .sig entry is missing altogether, which is a different case from a
    // wrong signature.
    if (sign)
        zip.add("updater.exe.sig", m_signer.sign(program));
    zip.add("tools/helper.exe", "not this one");
    // A failing QVERIFY returns from this helper only. The test is marked as failed, but its
    // caller goes on.
    QVERIFY(QDir().mkpath(QFileInfo(m_root.filePath(file)).path()));
    QVERIFY(zip.write(m_root.filePath(file)));
}

// True only if finish came within the time limit and came exactly once; a second signal in the 100
// ms afterwards makes it false.
bool TestUpdateCheck::runCheck(ConfirmUpdate &check, const InstalledVersions &versions,
                               int timeoutMs)
{
    // Set up before check() is called, since a check may finish inside that call.
    QSignalSpy finish(&check, &ConfirmUpdate::finish);
    check.check(versions);
    if (finish.isEmpty() && !finish.wait(timeoutMs))
        return false;
    // finish() comes once.
    QTest::qWait(100);
    return finish.size() == 1;
}

void TestUpdateCheck::withoutNewerPackages_data()
{
    QTest::addColumn<QByteArray>("document"); // null: the server has none
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("message");
    // The server was reached, so a missing document means there is nothing newer. Compare the last
    // row, where no server answers and the connection error is shown.
    QTest::newRow("404 is not a connection error")
        << QByteArray() << true << UpdateMessages::latestVersion();
    // The offered version equals the installed 0x01020000, and equal does not count as newer.
    QTest::newRow("only equal versions") << QByteArray(
        "<r><os type=\"linux64\"><updater type=\"firmware\" key=\"Main\" ver=\"01020000\">"
        "<file>x.zip</file></updater></os></r>")
                                         << true << UpdateMessages::latestVersion();
    QTest::newRow("not a document") << QByteArray("<<<") << true << UpdateMessages::latestVersion();
    // Version 01030000 is newer, so the check goes on to the download address. That is a bare file
    // name without a host to look up, which ends in the connection error.
    QTest::newRow("download host not found") << QByteArray(
        "<r><os type=\"linux64\"><updater type=\"firmware\" key=\"Main\" ver=\"01030000\">"
        "<file>no-host.zip</file></updater></os></r>")
                                             << true << UpdateMessages::internetError();
    QTest::newRow("nothing listening") << QByteArray() << false << UpdateMessages::internetError();
}

void TestUpdateCheck::withoutNewerPackages()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, serverUp);
    QFETCH(QString, message);
    serveDocument(document);
    // Replaces the address from init() with a port where nothing listens; the next init() puts it
    // back.
    if (!serverUp)
        MySettings().setValue(UpdateSettings::kServerKey,
                              QStringLiteral("http://127.0.0.1:%1").arg(freeLoopbackPort()));
    ConfirmUpdate check(nullptr);
    QVERIFY(runCheck(check, firmwareAt(0x01020000)));
    QCOMPARE(m_messages, QStringList{message});
    QVERIFY(check.busyDialog()->isHidden());
}

void TestUpdateCheck::cancelWhileFetchingEndsSilently()
{
    StallingServer stalling;
    QVERIFY(stalling.start());
    MySettings().setValue(UpdateSettings::kServerKey, stalling.url(QString()));
    ConfirmUpdate check(nullptr);
    QSignalSpy finish(&check, &ConfirmUpdate::finish);
    check.check(firmwareAt(0));
    // check() returns while the request is still running, so the state and the busy dialog can be
    // examined straight away.
    QVERIFY(check.isFetching());
    QVERIFY(check.busyDialog()->isVisible());
    QCOMPARE(check.busyDialog()->labelText(), QStringLiteral("Checking new software..."));
    QTRY_COMPARE_WITH_TIMEOUT(stalling.connections(), 1, 10000);
    // A second check while the first fetches does nothing.
    check.check(firmwareAt(0));
    QTest::qWait(200);
    // The 200 ms before this give a wrongly started second request time to show up as a
    // connection.
    QCOMPARE(stalling.connections(), 1);

    QPushButton *cancel = check.busyDialog()->findChild<QPushButton *>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // No waiting between the click and this line: finish is emitted while the click is handled.
    QCOMPARE(finish.size(), 1);
    QTest::qWait(200);
    // The aborted request may still report its end later; that must not lead to a second finish.
    QCOMPARE(finish.size(), 1);
    QVERIFY(!check.isFetching());
    QVERIFY(check.busyDialog()->isHidden());
    QVERIFY(m_messages.isEmpty());
}

void TestUpdateCheck::oversizedDocumentIsAConnectionError_data()
{
    QTest::addColumn<bool>("announced"); // the size is in the header
    QTest::newRow("endless body") << false;
    QTest::newRow("announced 2 MiB") << true;
}

// With the size announced, the header alone shows that the document is too large: 2097152 bytes
// are 2 MiB. In the other row no size is given, so only counting the received bytes can end the
// transfer.
void TestUpdateCheck::oversizedDocumentIsAConnectionError()
{
    QFETCH(bool, announced);
    ScriptedHttpServer server;
    QVERIFY(server.start());
    const QByteArray path(UpdateSettings::kDocumentPath);
    // A body that is a valid start of a document and never ends.
    server.endless(path,
                   announced ? "HTTP/1.1 200 OK\r\nContent-Length: 2097152\r\n\r\n<r>"
                             : "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<r>");
    MySettings().setValue(UpdateSettings::kServerKey, server.url(QString()));
    ConfirmUpdate check(nullptr);
    // The server never closes the body, so a finish within 20 s means the check broke off by
    // itself.
    QVERIFY(runCheck(check, firmwareAt(0), 20000));
    QCOMPARE(m_messages, QStringList{UpdateMessages::internetError()});
    QVERIFY(!check.isFetching());
    // Stopped near the cap, not after the whole flood.
    QVERIFY(server.endlessBytes() < 16 << 20);
}

void TestUpdateCheck::unansweredHostCheckEndsInTime()
{
    // The offered version is newer than the installed one, so the check gets as far as asking for
    // the download host.
    serveDocument(
        "<r><os type=\"linux64\"><updater type=\"firmware\" key=\"Main\" ver=\"01030000\">"
        "<file>ftp://update.example/fw/main.zip</file></updater></os></r>");
    // A lookup that never answers: neither hostFound() nor an error comes.
    QStringList asked;
    // Replaces the connection attempt and does nothing but note the host. The socket stays silent,
    // and only the time limit can end the wait.
    HostCheck::setConnectHook(
        [&asked](QTcpSocket &, const QString &host, quint16) { asked << host; });
    // Set by the dialog hook, which rejects in case it is called; the final check proves that it
    // was not.
    bool dialogShown = false;
    ConfirmUpdate::setDialogHook([&dialogShown](ConfirmUpdateDlg &) {
        dialogShown = true;
        return int(QDialog::Rejected);
    });
    // The second argument limits the host check to 300 ms, well below the 10 s that runCheck()
    // waits.
    ConfirmUpdate check(nullptr, std::chrono::milliseconds(300));
    QVERIFY(runCheck(check, firmwareAt(0x01020000), 10000));
    QCOMPARE(asked, QStringList{"update.example"});
    QCOMPARE(m_messages, QStringList{UpdateMessages::internetError()});
    QVERIFY(!dialogShown);
}

void TestUpdateCheck::hostCheckAsksTheAddressesPort_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("port");
    QTest::newRow("ftp") << "ftp://update.example/fw/main.zip" << 21;
    QTest::newRow("ftp, port named") << "ftp://update.example:2121/fw/main.zip" << 2121;
    // QUrl turns the scheme into lower case, so capitals lead to the same default port.
    QTest::newRow("ftp in capitals") << "FTP://update.example/fw/main.zip" << 21;
    QTest::newRow("http") << "http://update.example/fw/main.zip" << 80;
    QTest::newRow("https") << "https://update.example/fw/main.zip" << 443;
    QTest::newRow("https, port named") << "https://update.example:8443/fw/main.zip" << 8443;
}

void TestUpdateCheck::hostCheckAsksTheAddressesPort()
{
    QFETCH(QString, url);
    QFETCH(int, port);
    QList<int> asked;
    HostCheck::setConnectHook(
        [&asked](QTcpSocket &, const QString &, quint16 askedPort) { asked << askedPort; });
    HostCheck check;
    // The hook takes the place of the connection, so no network is needed for update.example. The
    // port is noted before check() returns, which is why it can be compared without waiting.
    QVERIFY(check.check(QUrl(url)));
    QCOMPARE(asked, QList<int>{port});
}

// Two checks in a row: the first may install only Sub, and the second, with Sub up to date,
// installs Main.
void TestUpdateCheck::groupDecidesWhatIsInstalledFirst()
{
    // Main must wait for Sub (group 1: Sub order 1, Main order 2), though
    // Main is listed first.
    serveDocument(
        QStringLiteral(
            "<r><os type=\"linux64\">"
            "<updater type=\"firmware\" key=\"Main\" ver=\"01030000\"><file>%1/main.zip</file>"
            "<flag><group><no>1</no><order>2</order></group></flag></updater>"
            "<updater type=\"firmware\" key=\"Sub\" ver=\"01030000\"><file>%1/sub.zip</file>"
            "<flag><group><no>1</no><order>1</order></group></flag></updater>"
            "</os></r>")
            .arg(m_http.url("/fw"))
            .toUtf8());
    serveFirmware("fw/main.zip", "Main", true);
    serveFirmware("fw/sub.zip", "Sub", true);

    QStringList shown;
    // Runs in place of the dialog's own event loop. It reads the table as offered, starts the
    // update as the user would and returns the result the dialog then holds.
    ConfirmUpdate::setDialogHook([&shown](ConfirmUpdateDlg &dialog) {
        MyTableWidget *table = dialog.table();
        // Each row becomes "name:download:update" with the check states as numbers: 0 is
        // Qt::Unchecked, 2 is Qt::Checked. "Main:0:0" is thus listed but not selected.
        for (int row = 0; row < table->rowCount(); ++row)
            shown << table->item(row, ConfirmUpdateDlg::NameColumn)->data(Qt::UserRole).toString()
                    + ":"
                    + QString::number(
                         table->item(row, ConfirmUpdateDlg::DownloadColumn)->checkState())
                    + ":"
                    + QString::number(
                         table->item(row, ConfirmUpdateDlg::UpdateColumn)->checkState());
        dialog.onStart();
        return dialog.result();
    });

    ConfirmUpdate check(nullptr);
    QVERIFY(runCheck(check, firmwareAt(0x01020000)));
    QCOMPARE(shown, (QStringList{"Main:0:0", "Sub:2:2"}));
    // Main is missing from the log because its boxes were unchecked, not because it failed.
    QCOMPARE(readAll(m_log), QByteArray("Sub\n"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains("firmware update"));
    QVERIFY(QFileInfo::exists(m_downloads.filePath("sub.zip")));
    // An unselected package is not even downloaded.
    QVERIFY(!QFileInfo::exists(m_downloads.filePath("main.zip")));
    // The archive is unpacked into a folder named after it, beside the archive: sub.zip goes to
    // sub/.
    QVERIFY(QFileInfo::exists(m_downloads.filePath("sub/updater.exe")));
    QVERIFY(check.actions().isEmpty());

    // With Sub updated, the screen opened again offers Main for installing.
    shown.clear();
    m_messages.clear();
    // Sub now has the offered version 0x01030000 and drops out of the list. Main has nothing left
    // to wait for and comes up selected.
    InstalledVersions after = firmwareAt(0x01020000);
    after[InstalledVersions::Sub] = 0x01030000;
    QVERIFY(runCheck(check, after));
    QCOMPARE(shown, QStringList{"Main:2:2"});
    // The log is not cleared between the two checks, so it shows both runs in order.
    QCOMPARE(readAll(m_log), QByteArray("Sub\nMain\n"));
}

void TestUpdateCheck::unsignedUpdaterIsNotStarted()
{
    serveDocument(
        QStringLiteral(
            "<r><os type=\"linux64\"><updater type=\"firmware\" key=\"Boot\" ver=\"01030000\">"
            "<file>%1</file></updater></os></r>")
            .arg(m_http.url("/fw/boot.zip"))
            .toUtf8());
    // The archive is complete apart from the signature, so nothing else can be the reason for the
    // refusal.
    serveFirmware("fw/boot.zip", "Boot", false);
    ConfirmUpdate::setDialogHook([](ConfirmUpdateDlg &dialog) {
        dialog.onStart();
        return dialog.result();
    });
    ConfirmUpdate check(nullptr);
    QVERIFY(runCheck(check, firmwareAt(0x01020000)));
    // init() removed the log, so reading nothing means that no updater wrote to it.
    QCOMPARE(readAll(m_log), QByteArray());
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(m_messages.last().contains("updater.exe was not started: it has no signature."));
    // The failed step stays until the next check.
    QCOMPARE(check.actions().size(), 1);
}

void TestUpdateCheck::archiveReachingOutsideIsRefused()
{
    // The downloads go one folder down, so "../evil" from the extraction
    // folder would land beside the archive's folder.
    QTemporaryDir downloads;
    const QString folder = downloads.filePath("inner");
    QVERIFY(QDir().mkpath(folder));
    // Overrides the download folder from init() for this test only.
    MySettings().setValue(PreferenceKeys::kDownload, folder);
    serveDocument(
        QStringLiteral(
            "<r><os type=\"linux64\"><updater type=\"firmware\" key=\"Boot\" ver=\"01030000\">"
            "<file>%1</file></updater></os></r>")
            .arg(m_http.url("/fw/evil.zip"))
            .toUtf8());
    const QByteArray program = firmwareUpdater("Boot");
    QVERIFY(QDir().mkpath(m_root.filePath("fw")));
    // The updater carries a valid signature, so the refusal must come from the two entries that
    // climb out of the folder.
    QVERIFY(ZipBuilder()
                .add("updater.exe", program)
                .add("updater.exe.sig", m_signer.sign(program))
                .add("../evil", "written outside")
                .add("../../evil2", "written further out")
                .write(m_root.filePath("fw/evil.zip")));
    ConfirmUpdate::setDialogHook([](ConfirmUpdateDlg &dialog) {
        dialog.onStart();
        return dialog.result();
    });

    ConfirmUpdate check(nullptr);
    QVERIFY(runCheck(check, firmwareAt(0x01020000)));
    const QString archive = QDir(folder).filePath("evil.zip");
    // The archive's own path appears in the message. It is the only box, so the check ended before
    // any updater was offered for starting.
    QCOMPARE(m_messages, QStringList{Decompress::corruptedMessage(archive)});
    QCOMPARE(readAll(m_log), QByteArray());
    // Only the downloaded archive: no extraction folder, nothing beside it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"evil.zip"});
    // "../../evil2" climbs two levels from the extraction folder and would end up here, beside
    // "inner".
    QCOMPARE(QDir(downloads.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"inner"});
    // Unlike a missing signature, which leaves its step in the list, a refused archive leaves no
    // action behind.
    QVERIFY(check.actions().isEmpty());
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
