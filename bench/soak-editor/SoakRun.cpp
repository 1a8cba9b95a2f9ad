/*
 * Runs the real editor, a virtual device and 24 remote clients together for a number of minutes,
 * then judges whether memory stayed flat and whether confirmed writes survived. run() calls
 * setUp(), which starts the sandbox, device, editor and clients in that order because each step
 * leans on the one before. The clients live on two worker threads and are driven by queued calls,
 * while this thread pumps events in wait() so that the editor's output and its end are noticed.
 * printRow() collects counters and latencies once a minute, and printFigures() judges them
 * afterwards. The two final checks compare a fresh device dump with what the clients were told and
 * what they wrote.
 */
#include "SoakRun.h"

#include "FaultDriver.h"
#include "OscClient.h"
#include "PageClient.h"
#include "RemoteLogin.h"
#include "SoakScenes.h"

#include "EndToEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Also the number of mix 1 faders written, one per page. Channels 0 to 15 go to the pages and
// channels 0 to 7 of mix 2 to the OSC clients.
constexpr int kPages = 16;
constexpr int kOscClients = 8;
constexpr int kSignals = 8;
// After the load and the faults stop, before anything is compared.
constexpr int kSettleMs = 4000;

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(std::lround(p * double(values.size() - 1))))];
}

// A negative reading comes out as exactly -1.0. Dividing it would print as about zero and look
// like a real figure.
double megabytes(qint64 kb)
{
    return kb < 0 ? -1.0 : double(kb) / 1024.0;
}

// The least-squares slope of `values` against their index.
double slope(const std::vector<double> &values)
{
    const size_t n = values.size();
    if (n < 2)
        return 0.0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sx += double(i);
        sy += values[i];
        sxx += double(i) * double(i);
        sxy += double(i) * values[i];
    }
    // This is zero only when the indices do not spread, which two or more points rule out. For 10,
    // 12, 14 the sums are sx 3, sy 36, sxx 5 and sxy 40, so d is 6 and the slope (3 * 40 - 3 * 36)
    // / 6 = 2 per step.
    const double d = double(n) * sxx - sx * sx;
    return d == 0 ? 0.0 : (double(n) * sxy - sx * sy) / d;
}

// Binding to port 0 lets the system choose a free port. The probe closes on return, which leaves
// the number for the editor to bind later.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The device's parameters from "kx460-vdevctl dump" ("id channel value text").
QHash<QPair<int, int>, int> parseDump(const QString &dump)
{
    // Keyed by id and channel, the same pair a RemoteParam carries. A null or empty dump gives an
    // empty hash, which both final checks take as a failed dump.
    QHash<QPair<int, int>, int> values;
    for (const QString &line : dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Shorter lines are skipped, and the text after the third word is ignored. A line "12 3
        // -60 x" becomes the value -60 under (12, 3).
        if (words.size() >= 3)
            values.insert({words[0].toInt(), words[1].toInt()}, words[2].toInt());
    }
    return values;
}

// What a client reads for a device value.
int clientValue(const RemoteParam &param, int deviceValue)
{
    // Mute is inverted between the two sides: a device value of 0 is read by clients as 1. Solo
    // folds every non-zero device value to 1, and other kinds pass unchanged.
    switch (param.kind) {
    case RemoteParam::Kind::Mute:
        return deviceValue == 0 ? 1 : 0;
    case RemoteParam::Kind::Solo:
        return deviceValue != 0 ? 1 : 0;
    default:
        return deviceValue;
    }
}

} // namespace

SoakRun::SoakRun(Options options) : m_options(std::move(options)) {}

SoakRun::~SoakRun()
{
    // Needed when setUp() failed halfway. After a full run it finds the client lists empty and the
    // processes ended, so a second call does no harm.
    tearDown();
}

QString SoakRun::binary(const QString &name) const
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Runs the control tool once and returns what it printed. A null string means that it failed,
// timed out or exited with an error, so callers must test isNull() and not isEmpty().
QString SoakRun::vdevctl(const QStringList &arguments) const
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(binary(QStringLiteral("kx460-vdevctl")), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        // Reached after a timeout as well as after a bad exit. The process has to be gone before
        // the QProcess object is destroyed at the end of this function.
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    // Success is never a null text, even without output.
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return output.isNull() ? QStringLiteral("") : output;
}

// Waits without blocking the event loop. The editor's readyRead and finished handlers run from
// here, so replacing this with a plain sleep would leave m_editorState and m_editorEnded stale.
// The lower bound of 1 covers the clock passing ms between the loop test and the subtraction.
void SoakRun::wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        int(std::max<qint64>(1, ms - clock.elapsed())));
}

// Polls about every 50 ms with events running between the tries. The condition is tested before
// the clock, so one that already holds returns at once, and a slow condition can stretch the wait
// past timeoutMs.
bool SoakRun::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        wait(50);
    }
    return true;
}

int SoakRun::run()
{
    QString problem;
    if (!setUp(&problem)) {
        std::printf("kx460-bench-soak-editor: %s; no figures\n", qPrintable(problem));
        // Taken before the destructor tears things down, so that the picture still shows what was
        // on the screen when the start failed.
        takeScreenshot();
        return 0;
    }
    std::printf("kx460-bench-soak-editor: %d minute(s) of the editor under Xvfb against "
                "kx460-vdev: %d test signals, %d phone pages (%d writes/s each), %d OSC clients "
                "writing %.0f/s each, a scene recall every %d s, unplug/plug every %d s, a sister "
                "program taking the device every %d s\n",
                m_options.minutes, kSignals, kPages, PageClient::kWritesPerSecond, kOscClients,
                m_options.oscRate, FaultDriver::kRecallMs / 1000, FaultDriver::kUnplugMs / 1000,
                FaultDriver::kPeerMs / 1000);
    std::printf("goal: the editor's and the daemon's memory, descriptors and threads flat after "
                "the first minute; nothing lost (the device ends with every last confirmed "
                "write)\n");
    std::printf("pairing token the clients present: %s\n\n",
                qPrintable(RemoteLogin::tokenSource()));
    std::printf("     | editor             | daemon            | pages (per second) "
                "    | OSC clients (per second)|\n");
    std::printf(" min |  RSS MB   fds  thr |  RSS MB  fds  thr | writes      in  p99 ms | "
                "writes      in  p99 ms | errors\n");
    // Output to a pipe or a file is usually buffered in blocks. Flushing lets someone follow a
    // long run row by row.
    std::fflush(stdout);
    // The baseline row. It has no predecessor, so its rates are 0, and it sets the time and the
    // totals from which row 1 is worked out.
    printRow(0);

    FaultDriver faults(&m_tally, QCoreApplication::applicationDirPath(), m_editor.processId(),
                       EndToEnd::mainWindow().rect.topLeft(),
                       {SoakScenes::kSentinelA, SoakScenes::kSentinelB},
                       [this] { return sentinelSeen(); });
    faults.start();
    QElapsedTimer clock;
    clock.start();
    int minute = 0;
    while (minute < m_options.minutes && !m_editorEnded) {
        // The editor's finished handler runs inside this wait and sets m_editorEnded, which ends
        // the loop within about 200 ms.
        wait(200);
        // Due times count from the start of the clock, not from the last row, so lateness does not
        // add up: row 3 is due at 180000 ms even if row 2 came late.
        if (clock.elapsed() >= qint64(minute + 1) * 60000)
            printRow(++minute);
    }
    // The order matters: first no new faults, then no new writes, then a pause in which the last
    // changes can reach the clients. Comparing earlier would count values still on their way as
    // differences.
    faults.stop();
    setClientsWriting(false);
    wait(kSettleMs);
    // Only true when the editor ended early. If it ended during the eighth minute, minute is 7 and
    // this adds row 8; its rates are still right because printRow() divides by the time that
    // really passed.
    if (minute < m_options.minutes)
        printRow(minute + 1);

    printFigures();
    if (!m_editorEnded) {
        // The views are compared first because checkFinalWrites() sends new writes, which would
        // change the values under comparison.
        const int differ = checkViews();
        const int lost = checkFinalWrites();
        if (differ < 0 || lost < 0)
            std::printf("nothing lost: not checked, kx460-vdevctl dump failed\n");
        else if (differ == 0 && lost == 0)
            std::printf("nothing lost: yes\n");
        else
            std::printf("nothing lost: NO (%d values shown differ from the device, %d confirmed "
                        "writes not on it)\n",
                        differ, lost);
    } else {
        std::printf("nothing lost: not checked, the editor ended during the run\n");
    }
    // Has to come before tearDown(), which closes the editor.
    takeScreenshot();
    tearDown();
    return 0;
}

bool SoakRun::setUp(QString *error)
{
    // Stops at the first failure. The sandbox comes first because it sets the environment
    // variables that the device and the editor inherit when they are started.
    if (!m_sandbox.create(error) || !m_sandbox.startDisplay(error) || !startDevice(error))
        return false;
    // A fader in mix 4, while the clients write to mixes 1 and 2. A change here therefore does not
    // come from their writes and can show which scene is loaded.
    const QString sentinel =
        QStringLiteral("/mix/4/input/%1/fader").arg(RemoteAddressBook::channelKey(0));
    // Collects the faders the clients will write: 16 in mix 1 for the pages and 8 in mix 2 for the
    // OSC clients. No two clients share one, which lets checkFinalWrites() hold each device value
    // against a single writer.
    QList<SoakScenes::Fader> writers;
    for (int i = 0; i < kPages; ++i) {
        const RemoteParam &param = m_book.at(m_book.find(
            QStringLiteral("/mix/1/input/%1/fader").arg(RemoteAddressBook::channelKey(i))));
        writers.append({param.id, param.channel});
    }
    for (int i = 0; i < kOscClients; ++i) {
        const RemoteParam &param = m_book.at(m_book.find(
            QStringLiteral("/mix/2/input/%1/fader").arg(RemoteAddressBook::channelKey(i))));
        writers.append({param.id, param.channel});
    }
    const RemoteParam &sentinelParam = m_book.at(m_book.find(sentinel));
    const QString sceneFile = m_sandbox.filePath(QStringLiteral("soak.KX460"));
    if (!SoakScenes::make(writers, {sentinelParam.id, sentinelParam.channel}, sceneFile, error))
        return false;
    const char *kinds[] = {"sine -12", "noise -18", "program", "sine -6"};
    for (int channel = 0; channel < kSignals; ++channel) {
        QStringList arguments{QStringLiteral("signal"), QString::number(channel)};
        // The kinds repeat every four channels, and the split turns a kind into separate
        // arguments. Channel 5 takes entry 1 and runs "signal 5 noise -18".
        arguments << QString::fromLatin1(kinds[channel % 4]).split(QLatin1Char(' '));
        if (vdevctl(arguments).isNull()) {
            *error = QStringLiteral("kx460-vdevctl signal %1 failed").arg(channel);
            return false;
        }
    }
    if (!startEditor(error))
        return false;
    startClients();
    const bool connected = waitUntil(
        [this] {
            return std::all_of(m_pages.begin(), m_pages.end(),
                               [](PageClient *page) { return page->isOpen(); })
                && std::all_of(m_oscClients.begin(), m_oscClients.end(),
                               [](OscClient *client) { return client->isSubscribed(); });
        },
        15000);
    // Recorded as an error but not fatal: the soak goes on with the clients that did connect.
    if (!connected)
        m_tally.error(QStringLiteral("not every client connected within 15 s"));
    // The scenes reach the editor as a file handed to a second start, before
    // any client writes (the editor would ask to save the changes first).
    QProcess second;
    second.setStandardOutputFile(QProcess::nullDevice());
    second.setStandardErrorFile(QProcess::nullDevice());
    second.start(binary(QStringLiteral("ctrldesk-kx460")), {sceneFile});
    // The outcome of this second process is not judged. What counts is the sentinel value arriving
    // at the first page, which is tested next and shows that the scene went all the way through.
    second.waitForFinished(15000);
    if (!waitUntil([this] { return sentinelSeen() == SoakScenes::kSentinelA; }, 10000)) {
        *error = QStringLiteral("the editor did not open the soak's scene file");
        return false;
    }
    // Kept until the scene is open, so that the run starts from known values.
    setClientsWriting(true);
    return true;
}

bool SoakRun::startDevice(QString *error)
{
    for (const char *name :
         {"ctrldesk-kx460", "kx460-vdev", "kx460-vdevctl", "kx460-peer", "libkx460mixer.so"}) {
        // Checked up front so that an incomplete build is reported by the name of the missing
        // piece and not as a timeout later on.
        if (!QFile::exists(binary(QString::fromLatin1(name)))) {
            *error = QStringLiteral("%1 is not built").arg(QLatin1String(name));
            return false;
        }
    }
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(binary(QStringLiteral("kx460-vdev")), {});
    // A started process need not be answering yet, so the control tool is tried until it gets a
    // reply. An empty reply counts too, since vdevctl() returns null only on failure.
    if (!m_daemon.waitForStarted(5000)
        || !waitUntil([this] { return !vdevctl({QStringLiteral("clients")}).isNull(); }, 10000)) {
        *error = QStringLiteral("kx460-vdev does not answer");
        return false;
    }
    return true;
}

bool SoakRun::startEditor(QString *error)
{
    // Both ports must be chosen before the settings are written, as the clients later connect to
    // these same numbers.
    m_oscPort = freeUdpPort();
    m_httpPort = freeTcpPort();
    {
        // The inner block matters: leaving it destroys the settings object, which writes the
        // values to disk before the editor starts and reads them.
        QSettings settings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
        settings.setValue(QStringLiteral("RemoteControl"), true);
        settings.setValue(QStringLiteral("RemoteOscPort"), m_oscPort);
        settings.setValue(QStringLiteral("RemoteHttpPort"), m_httpPort);
    }
    // Starts from this process's environment so that the sandbox's variables, DISPLAY among them,
    // carry over to the editor.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kx460.state.info=true"));
    m_editor.setProcessEnvironment(environment);
    m_editor.setStandardOutputFile(QProcess::nullDevice());
    // Connected before the start so that no early output or early end is missed. Standard error is
    // read, not discarded, because readiness is judged from it.
    QObject::connect(&m_editor, &QProcess::readyReadStandardError, [this] { readEditorOutput(); });
    QObject::connect(&m_editor, &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
        // Already set when tearDown() is closing the editor on purpose, so a wanted end is not
        // counted as an error.
        if (m_editorEnded)
            return;
        m_editorEnded = true;
        m_tally.error(status == QProcess::CrashExit
                          ? QStringLiteral("the editor crashed")
                          : QStringLiteral("the editor ended with %1").arg(code));
    });
    m_editor.start(binary(QStringLiteral("ctrldesk-kx460")), {});
    if (!m_editor.waitForStarted(10000)) {
        *error = QStringLiteral("the editor does not start");
        return false;
    }
    const bool ready = waitUntil(
        [this] {
            // Both conditions are needed: the editor's latest state line must match exactly, and
            // its HTTP port must accept a connection. The probe closes when the function returns,
            // so it leaves no connection behind.
            if (m_editorState != QLatin1String("mask=none blind=0"))
                return false;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_httpPort);
            return probe.waitForConnected(200);
        },
        30000);
    if (!ready) {
        *error = QStringLiteral("the editor is not ready with its remote service within 30 s "
                                "(last state \"%1\")")
                     .arg(m_editorState);
        return false;
    }
    return true;
}

// Builds the clients here, moves them to their threads and only then starts those. Each kind
// shares one thread. Clients get no parent object, since Qt does not move an object that has one;
// tearDown() deletes them.
void SoakRun::startClients()
{
    for (int i = 0; i < kPages; ++i) {
        auto *page = new PageClient(
            i, QStringLiteral("/mix/1/input/%1/fader").arg(RemoteAddressBook::channelKey(i)),
            m_httpPort, &m_tally);
        page->moveToThread(&m_pageThread);
        m_pages.push_back(page);
        m_clients.push_back(page);
    }
    for (int i = 0; i < kOscClients; ++i) {
        auto *client = new OscClient(
            i, QStringLiteral("/mix/2/input/%1/fader").arg(RemoteAddressBook::channelKey(i)),
            m_oscPort, m_options.oscRate, &m_tally);
        client->moveToThread(&m_oscThread);
        m_oscClients.push_back(client);
        m_clients.push_back(client);
    }
    m_pageThread.start();
    m_oscThread.start();
    // Queued, so that start runs in the client's own thread, where its sockets and timers have to
    // live. The methods are found by name at run time, so renaming one breaks this without a
    // compile error.
    for (SoakClient *client : m_clients)
        QMetaObject::invokeMethod(client, "start", Qt::QueuedConnection);
}

// Returns before the clients have acted on it. The pause that follows in run() also covers that
// delay.
void SoakRun::setClientsWriting(bool on)
{
    for (SoakClient *client : m_clients)
        QMetaObject::invokeMethod(client, "setWriting", Qt::QueuedConnection, Q_ARG(bool, on));
}

void SoakRun::readEditorOutput()
{
    // A read can end in the middle of a line, so the rest is kept for the next call. "ab\ncd"
    // handles "ab" now and leaves "cd" waiting for its newline.
    m_editorPartial += m_editor.readAllStandardError();
    qsizetype end;
    QFile log(m_options.editorLog);
    // The file is opened anew for each batch and appended to. If it cannot be opened the lines are
    // still parsed, because readiness depends on them.
    const bool logging =
        !m_options.editorLog.isEmpty() && log.open(QIODevice::WriteOnly | QIODevice::Append);
    while ((end = m_editorPartial.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(m_editorPartial.left(end)).trimmed();
        m_editorPartial.remove(0, end + 1);
        if (logging)
            log.write(line.toLocal8Bit() + '\n');
        const qsizetype state = line.indexOf(QLatin1String("kx460-state mask="));
        if (state >= 0) {
            // sizeof counts the closing zero byte, so the offset is 13 - 1 = 12 characters.
            // "kx460-state mask=none blind=0" leaves "mask=none blind=0", the form startEditor()
            // waits for.
            m_editorState = line.mid(state + int(sizeof "kx460-state ") - 1);
            continue;
        }
        if (line.isEmpty() || line.contains(QLatin1String("kx460-state")))
            continue;
        // Counts every remaining line, while the list below keeps at most eight samples of up to
        // 160 characters, so a noisy editor cannot flood the report.
        ++m_editorLineCount;
        if (m_editorLines.size() < 8 && !m_editorLines.contains(line))
            m_editorLines << line.left(160);
    }
}

// Reads the scene marker from the first page's view. Returns -1 when there are no pages or that
// page has not been told the value yet, which must stay distinct from both sentinel values.
int SoakRun::sentinelSeen() const
{
    if (m_pages.empty())
        return -1;
    const QString sentinel =
        QStringLiteral("/mix/4/input/%1/fader").arg(RemoteAddressBook::channelKey(0));
    return m_pages.front()->seen().value(sentinel, -1);
}

void SoakRun::printRow(int minute)
{
    // Serves two uses at once: the percentile is for this row's batch alone, while the samples are
    // also appended to the list from which printFigures() takes the whole run's figures.
    const auto p99 = [](SoakTally::Protocol &figures, std::vector<double> &all) {
        const std::vector<double> latencies = figures.takeLatencies();
        all.insert(all.end(), latencies.begin(), latencies.end());
        return percentile(latencies, 0.99);
    };
    Row row{minute,
            ProcessFigures::of(m_editorEnded ? 0 : m_editor.processId()),
            ProcessFigures::of(m_daemon.processId()),
            m_tally.pages.writes.load(),
            m_tally.pages.received.load(),
            p99(m_tally.pages, m_pageLatencies),
            m_tally.osc.writes.load(),
            m_tally.osc.received.load(),
            p99(m_tally.osc, m_oscLatencies),
            m_tally.errorCount()};
    const qint64 now = SoakTally::nowMs();
    // Uses the measured time rather than a nominal minute. Totals of 3000 and then 4200 writes
    // over 60.2 s give 1200 / 60.2, shown as 20 a second.
    const double seconds = m_lastRowMs > 0 ? double(now - m_lastRowMs) / 1000.0 : 0.0;
    m_lastRowMs = now;
    // Points into m_rows, so the new row may be appended only after printing: push_back can move
    // the rows and would leave this pointer dangling.
    const Row *previous = m_rows.empty() ? nullptr : &m_rows.back();
    const auto perSecond = [&](long Row::*count) {
        return previous && seconds > 0 ? double(row.*count - previous->*count) / seconds : 0.0;
    };
    std::printf("%4d | %7.1f %5d %4d | %7.1f %4d %4d | %6.0f %7.0f %7.2f | %6.0f %7.0f %7.2f | "
                "%6ld\n",
                minute, megabytes(row.editor.rssKb), row.editor.descriptors, row.editor.threads,
                megabytes(row.daemon.rssKb), row.daemon.descriptors, row.daemon.threads,
                perSecond(&Row::pageWrites), perSecond(&Row::pageIn), row.pageP99,
                perSecond(&Row::oscWrites), perSecond(&Row::oscIn), row.oscP99, row.errors);
    std::fflush(stdout);
    m_rows.push_back(row);
}

void SoakRun::printFigures()
{
    std::printf("\n");
    // Flatness: the last row against the row after the first minute, and the
    // trend over every row from there on.
    if (m_rows.size() >= 3) {
        // Row 0 is left out because memory still grows while the editor warms up. Three rows are
        // the least that give both a reference after minute 1 and a later row to compare.
        const Row &first = m_rows[1];
        const Row &last = m_rows.back();
        // The field argument picks one number from a row. Rows are about a minute apart, so the
        // slope per row reads as a change per minute.
        const auto trend = [this](auto field) {
            std::vector<double> values;
            for (size_t i = 1; i < m_rows.size(); ++i)
                values.push_back(field(m_rows[i]));
            return slope(values);
        };
        const auto verdict = [](bool flat) { return flat ? "flat" : "NOT flat"; };
        const auto process = [&](const char *name, auto figures) {
            const ProcessFigures a = figures(first);
            const ProcessFigures b = figures(last);
            const double growth = megabytes(b.rssKb) - megabytes(a.rssKb);
            // The larger limit applies: from 300 MB, 5 % allows 15 MB, while from 40 MB it would
            // allow just 2, so the 4 MB floor takes over. Only growth can fail; shrinking counts
            // as flat, as it does for descriptors and threads.
            const bool rssFlat = growth <= std::max(4.0, 0.05 * megabytes(a.rssKb));
            std::printf("%s after minute 1: RSS %+.1f MB (%+.2f MB/min) %s; descriptors %+d "
                        "(%+.2f/min) %s; threads %+d (%+.2f/min) %s\n",
                        name, growth,
                        trend([&](const Row &r) { return megabytes(figures(r).rssKb); }),
                        verdict(rssFlat), b.descriptors - a.descriptors,
                        trend([&](const Row &r) { return double(figures(r).descriptors); }),
                        verdict(b.descriptors - a.descriptors <= 2), b.threads - a.threads,
                        trend([&](const Row &r) { return double(figures(r).threads); }),
                        verdict(b.threads - a.threads <= 1));
        };
        process("editor", [](const Row &r) { return r.editor; });
        process("daemon", [](const Row &r) { return r.daemon; });
        std::printf("(flat: RSS within 4 MB or 5 %%, descriptors within 2, threads within 1 of "
                    "minute 1)\n");
    } else {
        std::printf("flatness: needs a run of 2 minutes or more\n");
    }
    // The counts are read live, while the latency lists hold what printRow() has gathered, so
    // timings that arrive after the last row are not in the percentiles.
    const auto protocol = [](const char *name, const SoakTally::Protocol &figures,
                             const std::vector<double> &latencies) {
        std::printf("%s: %ld writes, %ld of them timed: %ld echoed (write-to-echo median %.2f "
                    "ms, p99 %.2f ms, max %.2f ms), %ld dropped without a word; %ld messages "
                    "received\n",
                    name, figures.writes.load(), figures.timed.load(), figures.echoes.load(),
                    percentile(latencies, 0.5), percentile(latencies, 0.99),
                    percentile(latencies, 1.0), figures.unanswered.load(), figures.received.load());
    };
    protocol("pages", m_tally.pages, m_pageLatencies);
    protocol("OSC clients", m_tally.osc, m_oscLatencies);
    std::printf("refusals while a fault was on (expected): %ld; page reconnects: %ld\n",
                m_tally.expectedRefusals.load(), m_tally.reconnects.load());
    std::printf("faults: %ld scene recalls (%ld seen by the clients), %ld unplug/plug rounds, %ld "
                "sister-program rounds\n",
                m_tally.recalls.load(), m_tally.recallsSeen.load(), m_tally.unplugRounds.load(),
                m_tally.peerRounds.load());
    std::printf("editor output: %d line(s) besides its state lines%s\n", m_editorLineCount,
                m_editorLines.isEmpty() ? "" : ", among them:");
    for (const QString &line : std::as_const(m_editorLines))
        std::printf("  %s\n", qPrintable(line));
    std::printf("errors: %ld\n", m_tally.errorCount());
    const QString summary = m_tally.errorSummary();
    if (!summary.isEmpty())
        std::printf("%s\n", qPrintable(summary));
    std::fflush(stdout);
}

// Compares every value a client has been told, not just the one it writes. One wrong device value
// seen by several clients counts once for each of them, so the result can exceed the number of
// parameters affected.
int SoakRun::checkViews()
{
    // What the clients were last told against what the device holds.
    const QHash<QPair<int, int>, int> device = parseDump(vdevctl({QStringLiteral("dump")}));
    if (device.isEmpty()) {
        std::printf("clients' views against the device: kx460-vdevctl dump failed\n");
        return -1;
    }
    QStringList differences;
    int compared = 0;
    const auto compare = [&](const QString &who, const QHash<QString, int> &seen) {
        for (auto it = seen.begin(); it != seen.end(); ++it) {
            const int index = m_book.find(it.key());
            // Addresses the book does not know, and parameters absent from the dump, have nothing
            // to be compared with. They are skipped without being counted.
            if (index < 0)
                continue;
            const RemoteParam &param = m_book.at(index);
            const auto held = device.constFind({param.id, param.channel});
            if (held == device.constEnd())
                continue;
            ++compared;
            // The device value is translated first; a mute held as 0 must have been shown as 1.
            // Comparing raw values would report every mute as different.
            const int expected = clientValue(param, *held);
            if (expected != it.value())
                differences << QStringLiteral("%1 %2: shown %3, device %4")
                                   .arg(who, it.key())
                                   .arg(it.value())
                                   .arg(expected);
        }
    };
    for (const SoakClient *client : m_clients)
        compare(QStringLiteral("client writing %1,").arg(client->address()), client->seen());
    std::printf("clients' views against the device: %d values compared, %lld differ%s\n", compared,
                qlonglong(differences.size()), differences.isEmpty() ? "" : ":");
    // Prints ten at most to keep the report short; the returned count still covers them all.
    for (const QString &line : differences.mid(0, 10))
        std::printf("  %s\n", qPrintable(line));
    return int(differences.size());
}

int SoakRun::checkFinalWrites()
{
    // One more timed write from every client, then the device against each
    // writer's last confirmed write.
    for (SoakClient *client : m_clients)
        QMetaObject::invokeMethod(client, "writeOnce", Qt::QueuedConnection);
    // The writes are only queued above. Without this pause the next check could find no client
    // waiting simply because none had sent yet.
    wait(300);
    // The result is ignored on purpose: clients still waiting after the echo limit plus a second
    // are listed as unanswered below.
    waitUntil(
        [this] {
            return std::none_of(m_pages.begin(), m_pages.end(),
                                [](PageClient *page) { return page->waiting(); })
                && std::none_of(m_oscClients.begin(), m_oscClients.end(),
                                [](OscClient *client) { return client->waiting(); });
        },
        int(EchoClock::kEchoLimitMs) + 1000);
    wait(500);
    const QHash<QPair<int, int>, int> device = parseDump(vdevctl({QStringLiteral("dump")}));
    QStringList lost;
    QStringList unanswered;
    int checked = 0;
    QStringList echoMissing;
    const auto check = [&](const QString &address, int confirmed, int lastSent, bool recalled,
                           bool waiting) {
        // The written addresses are all faders, which read the same on both sides, so the values
        // are compared without clientValue().
        const RemoteParam &param = m_book.at(m_book.find(address));
        const int held = device.value({param.id, param.channel}, -1);
        if (waiting)
            unanswered << address;
        if (recalled) // the last thing reported there was a recall, not a write
            return;
        ++checked;
        // With 500 confirmed and 510 sent last, a device at 500 is fine, 510 means that only the
        // echo is missing, and 480 is a lost write. The test against lastSent has to come before
        // the plain mismatch, or the middle case would count as lost.
        if (confirmed < 0)
            lost << QStringLiteral("%1: no write confirmed (device %2)").arg(address).arg(held);
        else if (held != confirmed && held == lastSent)
            echoMissing << address; // a later write arrived, only its echo did not
        else if (held != confirmed)
            lost << QStringLiteral("%1: device %2, last confirmed %3")
                        .arg(address)
                        .arg(held)
                        .arg(confirmed);
    };
    for (const SoakClient *client : m_clients)
        check(client->address(), client->lastConfirmed(), client->lastSent(),
              client->recalledSince(), client->waiting());
    const int writers = int(m_clients.size());
    if (!unanswered.isEmpty())
        std::printf("final writes without an echo within 5 s: %lld of %d (%s)\n",
                    qlonglong(unanswered.size()), writers,
                    qPrintable(unanswered.join(QLatin1String(", "))));
    // Tested after the unanswered list is printed, because that list comes from the clients and
    // holds without a dump. The losses worked out from an empty dump are meaningless and are
    // dropped here.
    if (device.isEmpty()) {
        std::printf("last confirmed writes on the device: kx460-vdevctl dump failed\n");
        return -1;
    }
    std::printf("last confirmed writes on the device: %d of %d writers checked, %lld missing%s\n",
                checked, writers, qlonglong(lost.size()), lost.isEmpty() ? "" : ":");
    for (const QString &line : std::as_const(lost))
        std::printf("  %s\n", qPrintable(line));
    if (!echoMissing.isEmpty())
        std::printf("  (%lld writer(s) hold their later, unconfirmed last write instead: the "
                    "write arrived, its echo did not: %s)\n",
                    qlonglong(echoMissing.size()),
                    qPrintable(echoMissing.join(QLatin1String(", "))));
    if (checked < writers)
        std::printf("  (%d writer(s) were last told of a scene recall, their final write never "
                    "confirmed: the views check covers them)\n",
                    writers - checked);
    // Writers whose echo alone is missing are reported but not counted, so they do not turn the
    // verdict to NO.
    return int(lost.size());
}

void SoakRun::takeScreenshot()
{
    if (m_options.screenshot.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // The same size as the screen SoakSandbox::startDisplay() asks Xvfb for, so the whole screen
    // is taken.
    EndToEnd::grabScreen(m_options.screenshot, QRect(0, 0, 1600, 1200));
    std::printf("screen at the end: %s\n", qPrintable(m_options.screenshot));
    std::fflush(stdout);
}

// Works from the outside in: clients, their threads, the editor, then the device it talks to. The
// display goes last, since m_sandbox is declared before the processes and is therefore destroyed
// after them.
void SoakRun::tearDown()
{
    const auto inThread = [](QObject *object, auto call) {
        // A client must be stopped and deleted in its own thread while that runs, and the blocking
        // call makes sure this is done before the thread is told to quit. With no thread running,
        // a blocking call would never return, so the work is done directly.
        if (object->thread()->isRunning())
            QMetaObject::invokeMethod(object, call, Qt::BlockingQueuedConnection);
        else
            call();
    };
    for (SoakClient *client : m_clients)
        inThread(client, [client] {
            client->stop();
            delete client;
        });
    // All three lists hold the same, now deleted, objects. Clearing them also makes a repeated
    // tearDown() skip this part.
    m_clients.clear();
    m_pages.clear();
    m_oscClients.clear();
    for (QThread *thread : {&m_pageThread, &m_oscThread}) {
        thread->quit();
        thread->wait(5000);
    }
    if (m_editor.state() != QProcess::NotRunning) {
        // Set before the editor is asked to end, so that the finished handler does not record this
        // as an error.
        m_editorEnded = true;
        m_editor.terminate();
        if (!m_editor.waitForFinished(10000))
            m_editor.kill();
        m_editor.waitForFinished(3000);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        // Asks the device to quit through its control tool and kills it only if it is still there
        // after 5 s.
        vdevctl({QStringLiteral("quit")});
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}
