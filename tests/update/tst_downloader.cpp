// The downloader against servers on 127.0.0.1 that the test starts itself:
// HTTP and FTP transfers, errors, the shared progress dialog and its Cancel,
// the stall time-out, the FTP port, and what happens to a file that exists.

#include "BoxAnswers.h"
#include "LoopbackServers.h"
#include "ScriptedSaveAs.h"
#include "TestPrograms.h"
#include "app/MyMessageBox.h"
#include "update/Downloader.h"
#include "update/FreeSpace.h"
#include "update/ShowPDF.h"
#include "update/UpdateMessages.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Test functions start with an empty message record and an empty answer queue, which init()
// connects to the message boxes. Most of them call fetch(), which runs one transfer and returns
// the paths carried by the finished signal, then compare those paths, the recorded messages and
// what is left in the target folder. The HTTP and FTP servers started in initTestCase() are shared
// and serve m_root; servers that stall, drip or follow a script are local to the test that needs
// them. Downloaders are locals too, so the shared progress dialog must be gone when cleanup()
// looks for it.
class TestDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void httpSavesTheFile();
    void emptyAddressReportsAtOnce();
    void httpErrorStatusShowsTheNetworkWarning();
    void twoDownloadsShareOneDialogAndCancelStopsBoth();
    void stalledTransferTimesOut();
    void ftpUsesTheAddressesPort();
    void ftpMissingFileSaysSoAndLeavesNothing();
    void existingFile_data();
    void existingFile();
    void autoRenameNeverOverwrites();
    void failedTransferLeavesTheOldFile_data();
    void failedTransferLeavesTheOldFile();
    void downloadsStopAtTheFreeSpace_data();
    void downloadsStopAtTheFreeSpace();
    void drippingFtpServerIsStopped();
    void namesThatSaveNothingSayWhy_data();
    void namesThatSaveNothingSayWhy();
    void releaseNotesOpenFromTheTemporaryFolder_data();
    void releaseNotesOpenFromTheTemporaryFolder();

private:
    // Runs one download to its end; the saved paths.
    QStringList fetch(Downloader &downloader, const QString &url, const QString &folder);

    // Becomes TMPDIR for the whole process, so temporary folders created later by the tests lie
    // inside it.
    QTemporaryDir m_temp;
    // Declared before the servers, so it is destroyed after them: members go in reverse order, and
    // the folder outlives the processes that serve it.
    QTemporaryDir m_root; // what the servers serve
    PythonServer m_http;
    PythonServer m_ftp;
    // Texts of the message boxes in the order they were shown; tests compare the whole list to
    // prove that no extra box came up.
    QStringList m_messages;
    // Replies for the coming boxes, taken from the front. Once the queue is empty a box gets Ok,
    // so a test queues only the replies that matter.
    QList<QMessageBox::StandardButton> m_answers;
};

void TestDownloader::initTestCase()
{
    // Release notes go to the temporary folder: this test's own.
    QVERIFY(m_temp.isValid());
    // QDir::tempPath() reads TMPDIR on Unix, so this has to come before anything in a test asks
    // for the temporary folder.
    qputenv("TMPDIR", m_temp.path().toLocal8Bit());
    // The size matters to several tests: the progress values 300000 and 300001 and the 100000
    // bytes of room in downloadsStopAtTheFreeSpace() are chosen against it.
    writeFile(m_root.filePath("pkg/firmware.zip"), QByteArray(300000, 'z'));
    writeFile(m_root.filePath("notes.pdf"), "%PDF-1.4 notes");
    QVERIFY2(m_http.startHttp(m_root.path()), m_http.log().constData());
    QVERIFY2(m_ftp.startFtp(m_root.path()), m_ftp.log().constData());
}

void TestDownloader::init()
{
    m_messages.clear();
    m_answers.clear();
    // The hook captures this and stays installed until cleanup() replaces it with an empty one.
    // Each box it answers uses up one queued reply.
    BoxAnswers::set([this](MyMessageBox &box) {
        m_messages << box.text();
        return m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
    });
}

void TestDownloader::cleanup()
{
    BoxAnswers::set({});
    FreeSpace::setProbe({});
    // The test's downloaders have been destroyed by now, so a dialog still there would mean that
    // one of them did not give up its share.
    QVERIFY(!Downloader::sharedProgress());
}

// An empty list is the normal answer of a failed or cancelled transfer. A time-out therefore
// returns a marker text instead, so that a test expecting an empty list fails when no signal came
// at all.
QStringList TestDownloader::fetch(Downloader &downloader, const QString &url, const QString &folder)
{
    // The spy has to exist before download() is called, because the signal can be emitted inside
    // that call.
    QSignalSpy finished(&downloader, &Downloader::finished);
    downloader.download(url, folder);
    // FTP may end inside download(), before the transfer starts.
    if (finished.isEmpty() && !finished.wait(20000))
        return {"<no answer>"};
    return finished.first().first().toStringList();
}

void TestDownloader::httpSavesTheFile()
{
    QTemporaryDir target;
    // With true as the second argument the downloader takes part in the shared progress dialog;
    // autoRenameNeverOverwrites() passes false and finds no dialog.
    Downloader downloader(nullptr, true);
    // The folder is given with a trailing slash here and without one in other tests. The saved
    // path must come out the same, with no doubled slash.
    const QStringList saved =
        fetch(downloader, m_http.url("/pkg/firmware.zip"), target.path() + "/");
    QCOMPARE(saved, QStringList{target.filePath("firmware.zip")});
    QCOMPARE(readAll(saved.first()), QByteArray(300000, 'z'));
    // QTemporaryFile creates files that only their owner can read. The finished download must be
    // readable by other users, like any ordinary file.
    QVERIFY(QFileInfo(saved.first()).permissions() & QFile::ReadOther);
    QVERIFY(m_messages.isEmpty());
    // The shared bar counted the file against 1 plus its size.
    QCOMPARE(Downloader::sharedProgress()->maximum(), 300001);
    // The value ends one short of the maximum. A QProgressDialog with autoReset on resets itself
    // when the value reaches the maximum, which the extra 1 prevents.
    QCOMPARE(Downloader::sharedProgress()->value(), 300000);
}

void TestDownloader::emptyAddressReportsAtOnce()
{
    Downloader downloader(nullptr, true);
    QSignalSpy finished(&downloader, &Downloader::finished);
    downloader.download(QString(), QDir::tempPath());
    // No event loop has run since download(), so the count of 1 proves the signal was emitted
    // inside the call.
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().toStringList().isEmpty());
}

void TestDownloader::httpErrorStatusShowsTheNetworkWarning()
{
    QTemporaryDir target;
    Downloader downloader(nullptr, true);
    // The server is up but has no such file, so this is an HTTP error status and not a failed
    // connection. The error page must not be saved under the requested name either.
    QCOMPARE(fetch(downloader, m_http.url("/pkg/missing.zip"), target.path()), QStringList());
    QCOMPARE(m_messages, QStringList{UpdateMessages::networkError()});
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList());
}

void TestDownloader::twoDownloadsShareOneDialogAndCancelStopsBoth()
{
    StallingServer stalling;
    QVERIFY(stalling.start());
    QTemporaryDir target;
    // Held by pointer so that the test can destroy the two one after the other and look at the
    // dialog in between.
    auto first = std::make_unique<Downloader>(nullptr, true);
    auto second = std::make_unique<Downloader>(nullptr, true);
    QSignalSpy firstDone(first.get(), &Downloader::finished);
    QSignalSpy secondDone(second.get(), &Downloader::finished);
    first->download(stalling.url("/a.zip"), target.path());
    QProgressDialog *dialog = Downloader::sharedProgress();
    QVERIFY(dialog);
    second->download(stalling.url("/b.zip"), target.path());
    // The same pointer as before: the second download joins the existing dialog instead of opening
    // its own.
    QCOMPARE(Downloader::sharedProgress(), dialog);
    QTRY_COMPARE_WITH_TIMEOUT(stalling.connections(), 2, 10000);
    // Both announced 1000 bytes and got 3.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->value(), 6, 10000);
    // One plus the announced sizes of both files: 1 + 1000 + 1000 = 2001. The value adds up in the
    // same way, 3 + 3 = 6.
    QCOMPARE(dialog->maximum(), 2001);

    // The dialog's Cancel button.
    QPushButton *cancel = dialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    // A real click rather than a call to cancel(), so the button's connection to both downloads is
    // tested as well.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firstDone.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(secondDone.size(), 1, 10000);
    QVERIFY(firstDone.first().first().toStringList().isEmpty());
    QVERIFY(secondDone.first().first().toStringList().isEmpty());
    // Cancel was the user's own choice, so unlike a failure it brings up no warning.
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList());

    // The dialog stays until its last user goes.
    first.reset();
    QCOMPARE(Downloader::sharedProgress(), dialog);
    second.reset();
    QVERIFY(!Downloader::sharedProgress());
}

void TestDownloader::stalledTransferTimesOut()
{
    StallingServer stalling;
    QVERIFY(stalling.start());
    QTemporaryDir target;
    // The third argument shortens the stall window to 400 ms. fetch() waits up to 20 s, so an
    // empty list here means the downloader gave up by itself.
    Downloader downloader(nullptr, true, std::chrono::milliseconds(400));
    QCOMPARE(fetch(downloader, stalling.url("/slow.zip"), target.path()), QStringList());
    QCOMPARE(m_messages, QStringList{UpdateMessages::networkError()});
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList());
}

void TestDownloader::ftpUsesTheAddressesPort()
{
    QTemporaryDir target;
    Downloader downloader(nullptr, true);
    // A scheme in capitals is FTP all the same.
    const QString url = QStringLiteral("FTP://127.0.0.1:%1/pkg/firmware.zip").arg(m_ftp.port());
    const QStringList saved = fetch(downloader, url, target.path());
    // The port is the one the test's server reported, so a downloader that ignored it and used the
    // standard FTP port would not reach this file.
    QCOMPARE(saved, QStringList{target.filePath("firmware.zip")});
    QCOMPARE(readAll(saved.first()), QByteArray(300000, 'z'));
    QVERIFY(m_messages.isEmpty());
    // FTP feeds the same shared bar as HTTP, up to the full file size.
    QCOMPARE(Downloader::sharedProgress()->value(), 300000);
}

void TestDownloader::ftpMissingFileSaysSoAndLeavesNothing()
{
    QTemporaryDir target;
    Downloader downloader(nullptr, true);
    QCOMPARE(fetch(downloader, m_ftp.ftpUrl("/pkg/missing.zip"), target.path()), QStringList());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(!m_messages.first().isEmpty());
    // The exact text is left open. It only has to exist and to differ from the general connection
    // error, since the server was reached and the file was what failed.
    QVERIFY(m_messages.first() != UpdateMessages::internetError());
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList());
}

void TestDownloader::existingFile_data()
{
    QTest::addColumn<bool>("ftp");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typed"); // the save dialog's answer
    QTest::addColumn<QString>("saved"); // file name saved, empty: nothing
    QTest::addColumn<bool>("replaced"); // the old file now holds the new data
    // Two protocols with four answers each give eight rows; the prefix keeps their names unique.
    for (bool ftp : {false, true}) {
        const char *p = ftp ? "ftp: " : "http: ";
        QTest::newRow(QByteArray(p) + "yes replaces") << ftp << int(QMessageBox::Yes) << ""
                                                      << "firmware.zip" << true;
        // Typing "other" saves "other.zip": the missing suffix is added to the typed name, while
        // the old firmware.zip keeps its content.
        QTest::newRow(QByteArray(p) + "no asks for a name, suffix added")
            << ftp << int(QMessageBox::No) << "other"
            << "other.zip" << false;
        QTest::newRow(QByteArray(p) + "no, then no name") << ftp << int(QMessageBox::No) << ""
                                                          << "" << false;
        QTest::newRow(QByteArray(p) + "cancel saves nothing")
            << ftp << int(QMessageBox::Cancel) << ""
            << "" << false;
    }
}

void TestDownloader::existingFile()
{
    QFETCH(bool, ftp);
    QFETCH(int, answer);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, replaced);
    QTemporaryDir target;
    writeFile(target.filePath("firmware.zip"), "old");
    m_answers << QMessageBox::StandardButton(answer);
    // The downloader gets a shared pointer and the test keeps its own, to read the recorded
    // suggestions after the transfer.
    auto saveAs = std::make_shared<ScriptedSaveAs>();
    saveAs->answers << (typed.isEmpty() ? QString() : target.filePath(typed));

    Downloader downloader(nullptr, true);
    downloader.setSaveAsDialog(saveAs);
    const QString url = ftp ? m_ftp.ftpUrl("/pkg/firmware.zip") : m_http.url("/pkg/firmware.zip");
    const QStringList files = fetch(downloader, url, target.path());
    // Exactly one question in every row. The typed name is not taken in the target folder, so it
    // raises no second one.
    QCOMPARE(m_messages, QStringList{"firmware.zip already exists.\nDo you want to overwrite it?"});
    QCOMPARE(files, saved.isEmpty() ? QStringList() : QStringList{target.filePath(saved)});
    QCOMPARE(readAll(target.filePath("firmware.zip")),
             replaced ? QByteArray(300000, 'z') : QByteArray("old"));
    // The save dialog opens only after No, and then proposes the path that is already taken. After
    // Yes or Cancel it must not have been asked.
    QCOMPARE(saveAs->suggestions,
             answer == QMessageBox::No ? QStringList{target.filePath("firmware.zip")}
                                       : QStringList());
    // After Yes the first path is firmware.zip itself, after No it is the new name; either way it
    // must hold the complete data.
    if (!saved.isEmpty())
        QCOMPARE(readAll(files.first()), QByteArray(300000, 'z'));
}

void TestDownloader::autoRenameNeverOverwrites()
{
    QTemporaryDir target;
    writeFile(target.filePath("notes.pdf"), "old");
    writeFile(target.filePath("notes1.pdf"), "older");
    Downloader downloader(nullptr, false);
    downloader.setAutoRename(true);
    // notes.pdf and notes1.pdf are taken, so the next free number gives notes2.pdf. The number
    // goes before the suffix, and no question is asked.
    QCOMPARE(fetch(downloader, m_http.url("/notes.pdf"), target.path()),
             QStringList{target.filePath("notes2.pdf")});
    QCOMPARE(readAll(target.filePath("notes.pdf")), QByteArray("old"));
    QCOMPARE(readAll(target.filePath("notes2.pdf")), QByteArray("%PDF-1.4 notes"));
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!Downloader::sharedProgress());
}

// Everything in a folder, hidden files (a transfer's temporary) included.
static QStringList everythingIn(const QString &folder)
{
    // Without QDir::Hidden, names starting with a dot would be left out; AllEntries also lists
    // folders, so a leftover folder shows up too.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void TestDownloader::failedTransferLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("url"); // %1: a port where nothing listens
    QTest::addColumn<bool>("serverDown");
    // The free port is chosen only when the row runs, so the address carries a place marker until
    // then.
    QTest::newRow("ftp, server down") << "ftp://127.0.0.1:%1/pkg/firmware.zip" << true;
    // The folder is missing, but the last part of the address is still firmware.zip. The overwrite
    // question therefore comes up before the transfer fails. initTestCase() has already run when
    // the rows are built, so the server's address is known.
    QTest::newRow("ftp, file missing") << m_ftp.ftpUrl("/pkg/missing/firmware.zip") << false;
}

void TestDownloader::failedTransferLeavesTheOldFile()
{
    QFETCH(QString, url);
    QFETCH(bool, serverDown);
    // Only this row has a marker to fill; QString::arg() prints a warning when it finds none.
    if (serverDown)
        url = url.arg(freeLoopbackPort());
    QTemporaryDir target;
    writeFile(target.filePath("firmware.zip"), "old");
    m_answers << QMessageBox::Yes; // overwrite
    Downloader downloader(nullptr, true);
    QCOMPARE(fetch(downloader, url, target.path()), QStringList());
    // The question takes the queued Yes, the failure box gets the default Ok. Agreeing to
    // overwrite must not cost the old file when the new one never arrives.
    QCOMPARE(m_messages.size(), 2); // the question, then the failure
    QCOMPARE(readAll(target.filePath("firmware.zip")), QByteArray("old"));
    QCOMPARE(everythingIn(target.path()), QStringList{"firmware.zip"});
}

void TestDownloader::downloadsStopAtTheFreeSpace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("http file larger than the room") << "http";
    QTest::newRow("ftp file larger than the room") << "ftp";
    QTest::newRow("http endless body") << "endless";
}

void TestDownloader::downloadsStopAtTheFreeSpace()
{
    QFETCH(QString, kind);
    ScriptedHttpServer endless;
    QVERIFY(endless.start());
    // The header names no Content-Length, so the size cannot be checked in advance. The limit has
    // to be applied while the data comes in.
    endless.endless("/endless.zip", "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n\r\n");
    // Room for 100 000 bytes beside the reserve; the file has 300 000.
    QStringList asked;
    // The probe stands in for the real disk and gives the same answer each time. It also notes the
    // paths, so that the test can tell it was really consulted.
    FreeSpace::setProbe([&asked](const QString &path) {
        asked << path;
        return FreeSpace::kReserveBytes + 100000;
    });
    QTemporaryDir target;
    writeFile(target.filePath("firmware.zip"), "old");
    m_answers << QMessageBox::Yes; // overwrite, where asked before the transfer
    const QString url = kind == "http" ? m_http.url("/pkg/firmware.zip")
        : kind == "ftp"                ? m_ftp.ftpUrl("/pkg/firmware.zip")
                                       : endless.url("/endless.zip");
    Downloader downloader(nullptr, true);
    QCOMPARE(fetch(downloader, url, target.path()), QStringList());
    // Only the last message is compared because the number differs: the two firmware.zip rows ask
    // about overwriting first, while endless.zip does not exist yet and asks nothing.
    QCOMPARE(m_messages.last(), UpdateMessages::diskFull());
    QVERIFY(!asked.isEmpty());
    QCOMPARE(readAll(target.filePath("firmware.zip")), QByteArray("old"));
    QCOMPARE(everythingIn(target.path()), QStringList{"firmware.zip"});
    // 64 << 20 is 64 MiB, far more than the 100000 bytes of room, but a bound that an unstopped
    // flood would pass.
    if (kind == "endless")
        QVERIFY(endless.endlessBytes() < 64 << 20);
}

void TestDownloader::drippingFtpServerIsStopped()
{
    // 200 bytes a second report progress well within the stall window (here
    // 3 s) but are far below the minimum rate over it.
    PythonServer dripping;
    // At 200 bytes a second the 300000 bytes would take 1500 s, and a 3 s window sees about 600 of
    // them. A check for silence alone would let this run on past the 20 s that fetch() waits.
    QVERIFY2(dripping.startFtp(m_root.path(), 200), dripping.log().constData());
    QTemporaryDir target;
    Downloader downloader(nullptr, true, std::chrono::milliseconds(3000));
    QCOMPARE(fetch(downloader, dripping.ftpUrl("/pkg/firmware.zip"), target.path()), QStringList());
    QCOMPARE(m_messages, QStringList{UpdateMessages::networkError()});
    QCOMPARE(everythingIn(target.path()), QStringList());
}

void TestDownloader::namesThatSaveNothingSayWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message"); // %1: the address
    // The message is built around a literal %1, because the server's address is put in only when
    // the row runs.
    QTest::newRow("http: folder address") << "http"
                                          << "/pkg/" << UpdateMessages::noFileName("%1");
    QTest::newRow("ftp: folder address") << "ftp"
                                         << "/pkg/" << UpdateMessages::noFileName("%1");
    // The requested path ends in "get", yet the message names .profile: the file name is taken
    // from where the redirect leads.
    QTest::newRow("http: redirect to a dot-file")
        << "redirect"
        << "/get" << UpdateMessages::hiddenFileName(".profile");
    QTest::newRow("ftp: dot-file") << "ftp"
                                   << "/.profile" << UpdateMessages::hiddenFileName(".profile");
}

void TestDownloader::namesThatSaveNothingSayWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, message);
    // Serves the FTP row. The file really exists, so the refusal is due to its name and not to a
    // failed transfer.
    writeFile(m_root.filePath(".profile"), "echo hello");
    ScriptedHttpServer redirecting;
    QVERIFY(redirecting.start());
    redirecting.answer("/get",
                       "HTTP/1.1 302 Found\r\nLocation: /.profile\r\nContent-Length: "
                       "0\r\nConnection: close\r\n\r\n");
    // Content-Length matches the 10 bytes of "echo hello", so the answer is complete and valid.
    redirecting.answer("/.profile",
                       "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: "
                       "close\r\n\r\necho hello");
    const QString url = kind == "http" ? m_http.url(path)
        : kind == "ftp"                ? m_ftp.ftpUrl(path)
                                       : redirecting.url(path);
    QTemporaryDir target;
    Downloader downloader(nullptr, true);
    QCOMPARE(fetch(downloader, url, target.path()), QStringList());
    // Only the folder rows carry a marker for the address; the dot-file messages are already
    // final.
    QCOMPARE(m_messages, QStringList{message.contains("%1") ? message.arg(url) : message});
    QCOMPARE(everythingIn(target.path()), QStringList());
}

void TestDownloader::releaseNotesOpenFromTheTemporaryFolder_data()
{
    QTest::addColumn<QString>("path"); // on the server; empty: no address
    QTest::addColumn<bool>("opens");   // what the desktop's opener answers
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("opened"); // the opener was asked
    QTest::addColumn<bool>("warned");
    QTest::newRow("pdf opened") << "/notes.pdf" << true << true << true << false;
    // The file is fetched and handed over, but the opener answers false: the step fails and,
    // unlike the two rows below, shows a warning.
    QTest::newRow("viewer fails") << "/notes.pdf" << false << false << true << true;
    // The opener would answer true, but it must not even be asked about a file that is not a PDF.
    QTest::newRow("not a pdf") << "/pkg/firmware.zip" << true << false << false << false;
    QTest::newRow("no address") << "" << true << false << false << false;
}

void TestDownloader::releaseNotesOpenFromTheTemporaryFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(bool, ok);
    QFETCH(bool, opened);
    QFETCH(bool, warned);
    // A file of the same name in the temporary folder is never overwritten.
    const QString existing = QDir::temp().filePath(QFileInfo(path).fileName());
    if (!path.isEmpty())
        writeFile(existing, "old");
    QList<QUrl> asked;
    // The lambda refers to this function's locals, so it is replaced at the end, before they go
    // out of scope.
    ShowPDF::setOpener([&](const QUrl &url) {
        asked << url;
        return opens;
    });

    ShowPDF document(nullptr, path.isEmpty() ? QString() : m_http.url(path));
    QSignalSpy finished(&document, &UpdateAction::finished);
    document.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().first().toBool(), ok);
    QCOMPARE(asked.size(), opened ? 1 : 0);
    if (opened) {
        const QString saved = asked.first().toLocalFile();
        // The notes go into the same folder under another name, since notes.pdf is already there
        // with the content "old".
        QVERIFY(saved != existing);
        QCOMPARE(QFileInfo(saved).path(), QDir::tempPath());
        QCOMPARE(readAll(saved), QByteArray("%PDF-1.4 notes"));
        QFile::remove(saved);
    }
    if (!path.isEmpty())
        QCOMPARE(readAll(existing), QByteArray("old"));
    QCOMPARE(m_messages.size(), warned ? 1 : 0);
    // Only the start of the text is checked; what follows the opening quote is left open.
    if (warned)
        QVERIFY(m_messages.first().startsWith("Failed to load \""));
    ShowPDF::setOpener({});
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included below
// it; otherwise its meta-object code would be missing at link time.
QTEST_MAIN(TestDownloader)
#include "tst_downloader.moc"
