// The editor's memory while the update meets servers that never stop sending:
// an endless update document, and an endless package download (cancelled
// after the run time, or stopped by the free-space limit). Prints the
// resident size before, its peak and after each, and what the server sent.
// Usage: bench_transfer_memory [seconds per run, default 5]. Never fails.

#include "BoxAnswers.h"
#include "LoopbackServers.h"
#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "update/ConfirmUpdate.h"
#include "update/Downloader.h"
#include "update/InstalledVersions.h"
#include "update/UpdateSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').value(0).toDouble()
                / 1024.0;
    }
    return -1;
}

// Runs the event loop until `done` or `seconds` passed, sampling the peak.
double runWhile(const std::function<bool()> &done, int seconds)
{
    double peak = statusMb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < qint64(seconds) * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        peak = qMax(peak, statusMb("VmRSS"));
    }
    return peak;
}

void print(const char *what, double before, double peak, qint64 sent, const QString &end)
{
    std::printf("%-28s RSS before %7.1f MB  peak %7.1f MB  after %7.1f MB  server sent %8.1f "
                "MB  end: %s\n",
                what, before, peak, statusMb("VmRSS"), double(sent) / 1e6, qPrintable(end));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QString lastMessage;
    BoxAnswers::set([&lastMessage](MyMessageBox &box) {
        lastMessage = box.text().left(40);
        return QMessageBox::Ok;
    });

    ScriptedHttpServer server;
    if (!server.start()) {
        std::printf("no loopback server: nothing measured\n");
        return 0;
    }
    server.endless(UpdateSettings::kDocumentPath,
                   "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<r>");
    server.endless("/pkg/endless.zip", "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n\r\n");
    MySettings().setValue(UpdateSettings::kServerKey, server.url(QString()));

    {
        ConfirmUpdate check(nullptr);
        QSignalSpy finish(&check, &ConfirmUpdate::finish);
        const double before = statusMb("VmRSS");
        const qint64 sentBefore = server.endlessBytes();
        check.check(InstalledVersions());
        const double peak = runWhile([&] { return !finish.isEmpty(); }, seconds);
        const bool ended = !finish.isEmpty();
        if (!ended)
            check.busyDialog()->cancel();
        print("endless update document", before, peak, server.endlessBytes() - sentBefore,
              ended ? lastMessage : QStringLiteral("still running, cancelled"));
    }
    {
        QTemporaryDir folder;
        lastMessage.clear();
        Downloader downloader(nullptr, true);
        QSignalSpy finished(&downloader, &Downloader::finished);
        const double before = statusMb("VmRSS");
        const qint64 sentBefore = server.endlessBytes();
        downloader.download(server.url("/pkg/endless.zip"), folder.path());
        const double peak = runWhile([&] { return !finished.isEmpty(); }, seconds);
        const bool ended = !finished.isEmpty();
        if (!ended)
            downloader.canceled();
        runWhile([&] { return !finished.isEmpty(); }, 5);
        print("endless package download", before, peak, server.endlessBytes() - sentBefore,
              ended ? lastMessage : QStringLiteral("cancelled after the run time"));
    }
    return 0;
}
