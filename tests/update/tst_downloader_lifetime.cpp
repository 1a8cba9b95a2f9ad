// Built with AddressSanitizer: a downloader destroyed while its FTP transfer
// runs (the window closing during a download) must stop and join the
// transfer before the file it writes into goes. Freed memory is filled, so a
// write into a file that is gone crashes even inside uninstrumented Qt code.

#include "BoxAnswers.h"
#include "LoopbackServers.h"
#include "TestPrograms.h"
#include "app/MyMessageBox.h"
#include "update/Downloader.h"

#include <QProgressDialog>

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The name AddressSanitizer looks for, reserved as it is.
extern "C" const char *__asan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    // Qt and the platform keep allocations until the process ends: leaks are
    // not this test's question.
    return "detect_leaks=0:max_free_fill_size=4096:free_fill_byte=190";
}

class TestDownloaderLifetime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void destroyedDuringTransfer_data();
    void destroyedDuringTransfer();

private:
    QTemporaryDir m_root;
    QTemporaryDir m_target;
};

void TestDownloaderLifetime::initTestCase()
{
    BoxAnswers::set([](MyMessageBox &) { return QMessageBox::Ok; });
    // A sparse file: served fast, it keeps the worker writing. Its size stays
    // well under the free space the downloader insists on, so the test does
    // not depend on a roomy disk.
    QFile big(m_root.filePath("big.zip"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(512) << 20));
}

void TestDownloaderLifetime::destroyedDuringTransfer_data()
{
    QTest::addColumn<int>("bytesPerSecond"); // 0: as fast as it goes
    QTest::newRow("streaming server") << 0;
    QTest::newRow("stalled server") << 4;
}

void TestDownloaderLifetime::destroyedDuringTransfer()
{
    QFETCH(int, bytesPerSecond);
    PythonServer ftp;
    QVERIFY2(ftp.startFtp(m_root.path(), bytesPerSecond), ftp.log().constData());
    for (int round = 0; round < 5; ++round) {
        auto downloader = std::make_unique<Downloader>(nullptr, true);
        downloader->download(ftp.ftpUrl("/big.zip"), m_target.path());
        // Until the data flows (the stalled server sends its first bytes).
        QTRY_VERIFY_WITH_TIMEOUT(Downloader::sharedProgress()->value() > 0, 10000);
        QTest::qWait(20 * round);
        QElapsedTimer timer;
        timer.start();
        downloader.reset();
        // The worker is joined, promptly even when the server sends nothing.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        // Whatever came afterwards, nothing is written once it is gone.
        QTest::qWait(50);
        for (const QFileInfo &file :
             QDir(m_target.path()).entryInfoList(QDir::Files | QDir::Hidden))
            QFile::remove(file.filePath());
    }
}

QTEST_MAIN(TestDownloaderLifetime)
#include "tst_downloader_lifetime.moc"
