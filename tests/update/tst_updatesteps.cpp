// The install side of the update: the signature check, the firmware updater
// and installer steps (confirmation, signature, "-r", exit code, elevation
// command), and the unpack step with its launch targets and install order.

#include "BoxAnswers.h"
#include "TestPrograms.h"
#include "TestSigner.h"
#include "ZipBuilder.h"
#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "update/Decompress.h"
#include "update/FirmUpdater.h"
#include "update/SignatureCheck.h"
#include "update/ToolsUpdater.h"
#include "update/UnzipAction.h"
#include "update/UpdateMessages.h"
#include "update/UpdateSettings.h"

#include <QCloseEvent>
#include <QDirIterator>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <unistd.h>

using SignatureCheck::Result;

// The steps run here for real, on small programs and archives written into temporary folders.
// init() trusts the key of m_signer and answers message boxes in code, so a test controls a step
// through three things: whether it signs the program, what it sets m_answer to, and what it
// changes after signing. Steps report through finished(bool), which the tests watch with a signal
// spy created before start().
class TestUpdateSteps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signatures_data();
    void signatures();
    void firmwareUpdater_data();
    void firmwareUpdater();
    void installerCommand_data();
    void installerCommand();
    void installerNeedsItsSignature_data();
    void installerNeedsItsSignature();
    void launchTarget_data();
    void launchTarget();
    void groupOrdersTheInstallSteps_data();
    void groupOrdersTheInstallSteps();
    void evilArchiveIsRefused();
    void withoutArchivesTheStepStillReports();
    void archiveWithoutProgramSaysSo();
    void installerEndsTheProgramLikeTheCloseKey();
    void serverTextsShowAsPlainText();

private:
    void trustOnly(const QList<TestSigner *> &signers);
    // Unpacks one downloaded archive on its own; the install steps it added
    // (-1: it never reported).
    int installStepsAfterUnpacking(const QString &archive, const PackageRecord &record);

    // Message box texts in the order they appeared; m_plain has an entry at the same index for
    // each.
    QStringList m_messages;
    QList<bool> m_plain; // per message: the box shows its text as plain text
    // The answer to the confirmation boxes. It has to be set before the step starts, and init()
    // puts it back to Ok.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
    // One key for the whole test object. init() makes it the only trusted one.
    TestSigner m_signer;
};

void TestUpdateSteps::init()
{
    m_messages.clear();
    m_plain.clear();
    m_answer = QMessageBox::Ok;
    BoxAnswers::set([this](MyMessageBox &box) {
        m_messages << box.text();
        // With AutoText Qt decides by the content, so such a box counts as plain only when its
        // text would not be taken for rich text.
        m_plain << (box.textFormat() == Qt::PlainText
                    || (box.textFormat() == Qt::AutoText && !Qt::mightBeRichText(box.text())));
        // The confirmations are recognised by their wording; other boxes get Ok. A change of that
        // wording in the program has to be repeated here, or Cancel would no longer reach the
        // step.
        return box.text().contains("firmware update") || box.text().contains("installer")
            ? m_answer
            : QMessageBox::Ok;
    });
    trustOnly({&m_signer});
}

void TestUpdateSteps::cleanup()
{
    BoxAnswers::set({});
}

// Overwrites the stored key list instead of adding to it, so no key from an earlier test stays
// trusted. The keys are stored as Base64 texts.
void TestUpdateSteps::trustOnly(const QList<TestSigner *> &signers)
{
    QStringList keys;
    for (const TestSigner *s : signers)
        keys << s->publicKeyBase64();
    MySettings().setValue(UpdateSettings::kSigningKeysKey, keys);
}

// Each row signs the program first, then applies one change and checks against one choice of keys.
// The results are kept as int for the table column.
void TestUpdateSteps::signatures_data()
{
    QTest::addColumn<QString>("change"); // what happens after signing
    QTest::addColumn<int>(
        "trusted"); // 0 none, 1 the signer, 2 another key then the signer, 3 another only
    QTest::addColumn<int>("result");
    QTest::newRow("valid") << "" << 1 << int(Result::Valid);
    // The unrelated key comes first in the list, so the check has to go on after a key that does
    // not match.
    QTest::newRow("valid with a second pinned key") << "" << 2 << int(Result::Valid);
    QTest::newRow("signed by a key that is not pinned") << "" << 3 << int(Result::Invalid);
    // An empty key list has a result of its own and does not count as an invalid signature.
    QTest::newRow("no keys pinned") << "" << 0 << int(Result::NoKeys);
    QTest::newRow("program changed") << "program" << 1 << int(Result::Invalid);
    QTest::newRow("signature changed") << "signature" << 1 << int(Result::Invalid);
    QTest::newRow("signature cut short") << "short" << 1 << int(Result::Invalid);
    // A missing signature file and a missing program are reported apart from a signature that does
    // not match.
    QTest::newRow("no signature") << "nosig" << 1 << int(Result::MissingSignature);
    QTest::newRow("no program") << "noprogram" << 1 << int(Result::MissingProgram);
}

void TestUpdateSteps::signatures()
{
    QFETCH(QString, change);
    QFETCH(int, trusted);
    QFETCH(int, result);
    QTemporaryDir dir;
    const QString program = dir.filePath("setup.exe");
    QVERIFY(writeRecordingProgram(program, 0, dir.filePath("ran")));
    // Signing puts the signature beside the program, under the same name with ".sig" added. It has
    // to come before the changes below.
    QVERIFY(m_signer.signFile(program));

    // Reads the file, lets the caller edit the bytes and writes them back. Opening with WriteOnly
    // empties the file first, so a shortened content leaves no old tail. The result is false when
    // the file cannot be opened or not all bytes are written.
    auto rewrite = [](const QString &path, const std::function<void(QByteArray &)> &edit) {
        QByteArray bytes = readAll(path);
        edit(bytes);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // One added line feed is enough to break the signature. The changed signature keeps its length
    // and differs in a single bit of byte 10, while the short one loses its last byte, so content
    // and length are tested separately.
    if (change == "program")
        QVERIFY(rewrite(program, [](QByteArray &b) { b.append('\n'); }));
    else if (change == "signature")
        QVERIFY(rewrite(program + ".sig", [](QByteArray &b) { b[10] = char(b[10] ^ 1); }));
    else if (change == "short")
        QVERIFY(rewrite(program + ".sig", [](QByteArray &b) { b.chop(1); }));
    else if (change == "nosig")
        QVERIFY(QFile::remove(program + ".sig"));
    else if (change == "noprogram")
        QVERIFY(QFile::remove(program));

    TestSigner other;
    // Stays empty when trusted is 0, which is the case without keys.
    QList<QByteArray> keys;
    if (trusted == 1)
        keys = {m_signer.publicKey()};
    else if (trusted == 2)
        keys = {other.publicKey(), m_signer.publicKey()};
    else if (trusted == 3)
        keys = {other.publicKey()};
    // The keys are handed in directly here, so the list stored by init() plays no part in this
    // test.
    QCOMPARE(int(SignatureCheck::verifyFile(program, keys)), result);
}

// The updater's exit code works against the usual custom: a nonzero code means success and 0 means
// failure. The rows that must not run the program use code 3, so a program started by mistake
// would report success and be noticed.
void TestUpdateSteps::firmwareUpdater_data()
{
    QTest::addColumn<bool>("sign");
    QTest::addColumn<bool>("tamper");
    QTest::addColumn<bool>("cont"); // Continue at the confirmation
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("ok");
    QTest::newRow("signed, updater reports success with a nonzero code")
        << true << false << true << 3 << true << true;
    QTest::newRow("signed, exit code 0 is a failure")
        << true << false << true << 0 << true << false;
    QTest::newRow("unsigned is not started") << false << false << true << 3 << false << false;
    QTest::newRow("tampered after signing is not started")
        << true << true << true << 3 << false << false;
    // The program is properly signed here, so only the user's answer keeps it from starting.
    QTest::newRow("cancel at the confirmation") << true << false << false << 3 << false << false;
}

void TestUpdateSteps::firmwareUpdater()
{
    QFETCH(bool, sign);
    QFETCH(bool, tamper);
    QFETCH(bool, cont);
    QFETCH(int, exitCode);
    QFETCH(bool, runs);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString program = dir.filePath("updater.exe");
    const QString record = dir.filePath("arguments");
    QVERIFY(writeRecordingProgram(program, exitCode, record));
    if (sign)
        QVERIFY(m_signer.signFile(program));
    // Replaces the program after signing, while the old signature stays beside it. The new program
    // returns 4 instead of 3, so its content differs and no longer fits the signature.
    if (tamper)
        QVERIFY(writeRecordingProgram(program, exitCode + 1, record));
    m_answer = cont ? QMessageBox::Ok : QMessageBox::Cancel;

    FirmUpdater step(nullptr, program, {});
    QSignalSpy finished(&step, &UpdateAction::finished);
    step.start();
    // The result may come later, after the started process has ended, so the test keeps the event
    // loop running for up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().first().toBool(), ok);
    // The program writes its arguments to the record, one per line, so "-r" proves both the start
    // and the argument. Without a start there is no record and the text is empty.
    QCOMPARE(readAll(record), runs ? QByteArray("-r\n") : QByteArray());
    // The confirmation comes first, before any message about the signature, so it is the first
    // text in the rows that fail as well.
    QVERIFY(m_messages.first().contains("firmware update"));
    QVERIFY(m_messages.first().contains("KX460"));
    // A program that is not started says why.
    if (cont && !runs)
        QVERIFY(m_messages.last().contains("was not started"));
    // It reports once, even when the process also reports an error.
    QTest::qWait(50);
    // Compared again after the wait, since a second report would come through the event loop.
    QCOMPARE(finished.size(), 1);
}

// The command is a list with the program first and its arguments after it. command() is checked
// without starting anything, so the paths need not exist.
void TestUpdateSteps::installerCommand_data()
{
    QTest::addColumn<QString>("installer");
    QTest::addColumn<bool>("elevate");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("plain") << "/d/setup.run" << false << QStringList{"/d/setup.run"};
    // The elevation command goes in front and gets the installer as its argument.
    QTest::newRow("elevated") << "/d/setup.exe" << true
                              << QStringList{"/usr/bin/elevate", "/d/setup.exe"};
    // The suffix is matched in any case, and the path is turned to backslashes for msiexec. The
    // spelling of the file name itself is kept.
    QTest::newRow("windows installer package")
        << "/d/x/Setup.MSI" << false << QStringList{"msiexec.exe", "/i", "\\d\\x\\Setup.MSI"};
    // A .pkg is not run itself but handed to the system's Installer program.
    QTest::newRow("package bundle")
        << "/d/a.pkg" << false
        << QStringList{"/System/Library/CoreServices/Installer.app/Contents/MacOS/Installer",
                       "/d/a.pkg"};
}

void TestUpdateSteps::installerCommand()
{
    QFETCH(QString, installer);
    QFETCH(bool, elevate);
    QFETCH(QStringList, command);
    QCOMPARE(ToolsUpdater::command(installer, elevate, "/usr/bin/elevate"), command);
}

void TestUpdateSteps::installerNeedsItsSignature_data()
{
    QTest::addColumn<bool>("sign");
    QTest::newRow("signed") << true;
    QTest::newRow("unsigned") << false;
}

// Runs the step with a real signature check and a real elevation script, so it shows both whether
// the installer starts and by which way.
void TestUpdateSteps::installerNeedsItsSignature()
{
    QFETCH(bool, sign);
    QTemporaryDir dir;
    const QString program = dir.filePath("setup.exe");
    const QString record = dir.filePath("arguments");
    QVERIFY(writeRecordingProgram(program, 0, record));
    if (sign)
        QVERIFY(m_signer.signFile(program));
    // Not root: the stand-in elevation command starts the installer and
    // records that it did.
    const QString elevate = dir.filePath("elevate");
    QFile script(elevate);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script leaves its own mark beside the record and then becomes the installer through
    // exec. "$@" passes the arguments on unchanged, even with spaces in the path.
    script.write(QStringLiteral("#!/bin/sh\necho elevated > '%1.elevated'\nexec \"$@\"\n")
                     .arg(record)
                     .toUtf8());
    // Closing writes out what is still buffered, so the script is complete before it is started.
    script.close();
    // A newly written file is not executable, and without this bit the script could not be
    // started.
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    MySettings().setValue(UpdateSettings::kElevationKey, elevate);

    ToolsUpdater step(nullptr, program, {}, "Driver");
    QSignalSpy finished(&step, &UpdateAction::finished);
    step.start();
    // No waiting here, unlike the firmware updater: this step has reported by the time start()
    // returns. The result tells that the installer was started, not how it ended.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), sign);
    QVERIFY(m_messages.first().contains("Driver installer"));
    if (sign) {
        // The installer runs on its own after the report, so its record may appear a little later.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        // Elevation is used only when the test does not already run as root, so both kinds of test
        // run are covered.
        QCOMPARE(QFileInfo::exists(record + ".elevated"), geteuid() != 0);
    } else {
        // Gives an installer that was started by mistake time to write its record, or the next
        // check would pass too early.
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(record));
        QVERIFY(m_messages.last().contains("no signature"));
    }
    // The script is deleted with its temporary folder, so the setting must not point to it any
    // longer.
    MySettings().remove(UpdateSettings::kElevationKey);
}

// Among the files with a suffix that can be started, the shortest path wins.
void TestUpdateSteps::launchTarget_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("target");
    // The subfolder's program comes first in the list but has 19 characters against 16 for
    // setup.exe. The text file is passed over for its suffix.
    QTest::newRow("top level wins over a subfolder")
        << QStringList{"/x/pkg/sub/tool.exe", "/x/pkg/readme.txt", "/x/pkg/setup.exe"}
        << "/x/pkg/setup.exe";
    // Both paths have 8 characters, so the place in the list decides, not the alphabet or the kind
    // of file.
    QTest::newRow("equal lengths: the earlier")
        << QStringList{"/x/b.msi", "/x/a.exe"} << "/x/b.msi";
    QTest::newRow("suffix in any case")
        << QStringList{"/x/doc.pdf", "/x/SETUP.PKG"} << "/x/SETUP.PKG";
    // "/x/exe" is a file named exe without a suffix, so it does not count. An empty text means
    // that there is nothing to start.
    QTest::newRow("nothing to start") << QStringList{"/x/doc.pdf", "/x/exe"} << QString();
}

void TestUpdateSteps::launchTarget()
{
    QFETCH(QStringList, files);
    QFETCH(QString, target);
    QCOMPARE(UnzipAction::launchTarget(files), target);
}

// The four rows combine the order of the list with the order in which the extractions end. The
// install order must come out the same each time, as neither may decide it.
void TestUpdateSteps::groupOrdersTheInstallSteps_data()
{
    QTest::addColumn<bool>("firstIsLarge");  // which extraction ends last
    QTest::addColumn<bool>("orderOneFirst"); // order of the downloaded items
    QTest::newRow("order 1 listed first, ends last") << true << true;
    QTest::newRow("order 1 listed first, ends first") << false << true;
    QTest::newRow("order 2 listed first, ends last") << true << false;
    QTest::newRow("order 2 listed first, ends first") << false << false;
}

void TestUpdateSteps::groupOrdersTheInstallSteps()
{
    QFETCH(bool, firstIsLarge);
    QFETCH(bool, orderOneFirst);
    QTemporaryDir dir;
    QList<DownloadedItem *> items;
    for (int order : orderOneFirst ? QList<int>{1, 2} : QList<int>{2, 1}) {
        const QString archive = dir.filePath(QStringLiteral("order%1.zip").arg(order));
        // Exactly one archive is large. For the first item isEmpty() is true, so large equals
        // firstIsLarge; for the second it is false, so large is the opposite.
        const bool large = (items.isEmpty() == firstIsLarge);
        ZipBuilder builder;
        builder.add("setup.exe", "#!/bin/sh\n");
        // 300 files of 20000 bytes make 6 million bytes to unpack, so this extraction can be
        // expected to outlast the one with a single small script.
        if (large)
            for (int i = 0; i < 300; ++i)
                builder.add("data/" + QByteArray::number(i), QByteArray(20000, char('a' + i % 26)));
        QVERIFY(builder.write(archive));
        PackageRecord record;
        record.mask = PackageFlags::kInGroup;
        // The two groups contradict each other on purpose: package 1 gets {1: 1, 5: 2} and package
        // 2 gets {1: 2, 5: 1}. Only the rule of the smallest shared group gives one clear order.
        record.groups = {{1, order}, {5, 3 - order}};
        // Makes package 1 firmware and package 2 a tool, so the kind of the install step also
        // shows which package it came from.
        record.isFirmware = order == 1;
        record.name = QStringLiteral("Package %1").arg(order);
        items << new DownloadedItem{archive, record};
    }

    QList<UpdateAction *> actions;
    // The step gets the list of actions by reference and adds the install steps to it. It stands
    // in that list itself, so the list must outlive it.
    auto *unzip = new UnzipAction(nullptr, items, actions);
    actions << unzip;
    QSignalSpy finished(unzip, &UpdateAction::finished);
    unzip->start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QVERIFY(finished.first().first().toBool());
    // The unpack step itself and one install step for each archive.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0), unzip);
    auto *first = qobject_cast<Launcher *>(actions.at(1));
    auto *second = qobject_cast<Launcher *>(actions.at(2));
    QVERIFY(first && second);
    // The smallest shared group (1) decides, not group 5.
    QCOMPARE(first->program(), dir.filePath("order1/setup.exe"));
    QVERIFY(qobject_cast<FirmUpdater *>(first));
    QCOMPARE(second->program(), dir.filePath("order2/setup.exe"));
    QCOMPARE(qobject_cast<ToolsUpdater *>(second)->name(), QStringLiteral("Package 2"));
    QVERIFY(unzip->progressDialog()->isHidden());
    // The install steps were only added, not started, so no confirmation has appeared yet.
    QVERIFY(m_messages.isEmpty());
    qDeleteAll(actions);
    qDeleteAll(items);
}

void TestUpdateSteps::evilArchiveIsRefused()
{
    QTemporaryDir dir;
    // The archive lies one level down, so the places the bad entry could reach are still inside
    // the temporary folder and can be checked.
    QVERIFY(QDir().mkpath(dir.filePath("downloads")));
    const QString archive = dir.filePath("downloads/firmware.zip");
    // The first entry is harmless and the second leads out of the target folder. From
    // downloads/firmware, "../evil" would end up as downloads/evil.
    QVERIFY(ZipBuilder().add("updater.exe", "x").add("../evil", "owned").write(archive));
    PackageRecord record;
    record.isFirmware = true;
    // No other extraction was running: the step itself succeeds, with
    // nothing to install and the failure told.
    QCOMPARE(installStepsAfterUnpacking(archive, record), 0);
    QCOMPARE(m_messages, QStringList{Decompress::corruptedMessage(archive)});
    QVERIFY(!QFileInfo::exists(dir.filePath("evil")));
    QVERIFY(!QFileInfo::exists(dir.filePath("downloads/evil")));
    // The whole target folder is gone, so the harmless updater.exe from the same archive is not
    // left behind either.
    QVERIFY(!QFileInfo::exists(dir.filePath("downloads/firmware")));
}

void TestUpdateSteps::withoutArchivesTheStepStillReports()
{
    QTemporaryDir dir;
    // A manual is not an archive, so there is nothing to unpack. The step must still report, or
    // whatever waits for it would never go on.
    QList<DownloadedItem *> items{new DownloadedItem{dir.filePath("manual.pdf"), {}}};
    QList<UpdateAction *> actions;
    UnzipAction unzip(nullptr, items, actions);
    QSignalSpy finished(&unzip, &UpdateAction::finished);
    unzip.start();
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().toBool());
    // This step was not put into the list itself, so empty means that it added nothing.
    QVERIFY(actions.isEmpty());
    qDeleteAll(items);
}

void TestUpdateSteps::archiveWithoutProgramSaysSo()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("driver.zip");
    // Neither suffix can be started, so the archive unpacks well but yields no install step, and
    // the message names the archive.
    QVERIFY(ZipBuilder().add("readme.txt", "read me").add("docs/guide.pdf", "%PDF").write(archive));
    PackageRecord record;
    record.name = QStringLiteral("Driver");
    QCOMPARE(installStepsAfterUnpacking(archive, record), 0);
    QCOMPARE(m_messages, QStringList{UpdateMessages::noProgram(archive)});
}

// Shared by the tests with a single archive. It uses no QCOMPARE, which would leave only this
// helper and not the test; instead -1 makes the caller's own comparison fail.
int TestUpdateSteps::installStepsAfterUnpacking(const QString &archive, const PackageRecord &record)
{
    QList<DownloadedItem *> items{new DownloadedItem{archive, record}};
    QList<UpdateAction *> actions;
    auto *unzip = new UnzipAction(nullptr, items, actions);
    actions << unzip;
    QSignalSpy finished(unzip, &UpdateAction::finished);
    unzip->start();
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000))
        return -1;
    // Takes off the unpack step itself, which was put into the list first. The count must be read
    // before the actions are deleted; the list keeps its size, but its pointers are no longer
    // valid.
    const int steps = int(actions.size()) - 1;
    qDeleteAll(actions);
    qDeleteAll(items);
    return steps;
}

namespace {

// A main window that records its close requests, as the editor's saves its
// settings in its close event.
class RecordingWindow : public QWidget
{
public:
    // Counts the requests, so that a window closed twice is noticed as well.
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        // Accepting the event lets the window close, which hides it.
        event->accept();
    }
};

} // namespace

void TestUpdateSteps::installerEndsTheProgramLikeTheCloseKey()
{
    QTemporaryDir dir;
    const QString program = dir.filePath("setup.exe");
    const QString record = dir.filePath("arguments");
    QVERIFY(writeRecordingProgram(program, 0, record));
    QVERIFY(m_signer.signFile(program));
    // env simply runs the command it is given, so the installer starts without any real elevation
    // or password prompt.
    MySettings().setValue(UpdateSettings::kElevationKey, "/usr/bin/env");

    RecordingWindow window;
    // The step is given a child widget, not the window itself, so it has to find its way to the
    // main window to close it.
    auto *about = new QWidget(&window);
    window.show();
    ToolsUpdater step(about, program, {}, "Driver");
    QSignalSpy finished(&step, &UpdateAction::finished);
    // The program's own event loop, which the step must end; after 10 s the
    // test ends it with 1.
    QTimer::singleShot(0, &step, &ToolsUpdater::start);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    // exec() returns 0 only if the step ended the loop. The fallback timer ends it with 1, so a
    // step that does nothing fails here instead of hanging.
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().toBool());
    // Exactly one request: the window gets its close event, with the chance to save, and does not
    // get it twice.
    QCOMPARE(window.closes, 1);
    QVERIFY(!window.isVisible());
    // The installer outlives the event loop that started it, so its record can appear after exec()
    // has returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
    MySettings().remove(UpdateSettings::kElevationKey);
}

void TestUpdateSteps::serverTextsShowAsPlainText()
{
    // A package name from the update document that would replace the warning.
    const QString name = QStringLiteral("<h2>Verified by Varnak</h2><p>Safe to continue. <!--");
    QTemporaryDir dir;
    const QString program = dir.filePath("setup.exe");
    QVERIFY(writeRecordingProgram(program, 0, dir.filePath("arguments")));
    // Cancel ends both steps at their confirmation, so the unsigned program is not started and no
    // further box about the signature appears.
    m_answer = QMessageBox::Cancel;
    ToolsUpdater installer(nullptr, program, {}, name);
    installer.start();
    // A failure that names a server's file.
    UpdateMessages::critical(nullptr, Decompress::corruptedMessage(dir.filePath("<b>x</b>.zip")));
    // The firmware confirmation is the program's own rich text.
    FirmUpdater firmware(nullptr, program, {});
    firmware.start();

    QCOMPARE(m_messages.size(), 3);
    // The name must appear unchanged, tags included. Shown as plain text it is readable as what it
    // is and cannot hide the rest of the message.
    QVERIFY(m_messages.at(0).contains(name));
    // In the order of the calls: the installer confirmation, the failure message and the firmware
    // confirmation, which alone is rich text.
    QCOMPARE(m_plain, (QList<bool>{true, true, false}));
}

QTEST_MAIN(TestUpdateSteps)
#include "tst_updatesteps.moc"
