/*
 * Runs a private sway in a temporary folder and drives it from a test. Starting it writes a
 * config, launches the compositor, waits for its sockets and then points this process's
 * environment at them, so swaymsg and later child programs reach this instance. Window queries
 * take a fresh tree from swaymsg on each call and flatten it into a list. Absolute pointer moves
 * and buttons also go through swaymsg, while relative motion goes over a pipe to a helper process,
 * which has to be started after the compositor.
 */
#include "HeadlessSway.h"

#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

namespace {

// sway will not run as root; the test then runs it as nobody.
constexpr uid_t kUnprivileged = 65534;

// Walks the tree depth first and appends a node before its children. `floating` is handed down, so
// a window tiled inside a floating container also counts as floating. Nodes without an app_id,
// such as outputs and workspaces, add nothing themselves but are still searched.
void collectViews(const QJsonObject &node, bool floating, QList<HeadlessSway::View> &views)
{
    if (node.contains(QLatin1String("app_id")) && !node.value(QLatin1String("app_id")).isNull()) {
        const QJsonObject r = node.value(QLatin1String("rect")).toObject();
        views.append(
            {node.value(QLatin1String("app_id")).toString(),
             QRect(r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
                   r.value(QLatin1String("width")).toInt(),
                   r.value(QLatin1String("height")).toInt()),
             node.value(QLatin1String("focused")).toBool(), floating});
    }
    for (const QJsonValue child : node.value(QLatin1String("nodes")).toArray())
        collectViews(child.toObject(), floating, views);
    for (const QJsonValue child : node.value(QLatin1String("floating_nodes")).toArray())
        collectViews(child.toObject(), true, views);
}

} // namespace

// A failed check returns from here at once, possibly with sway already running; stop(), also
// called by the destructor, ends it.
void HeadlessSway::start(const QStringList &configLines)
{
    const QString sway = QStandardPaths::findExecutable(QStringLiteral("sway"));
    QVERIFY2(!sway.isEmpty(), "sway is not installed (scripts/setup-deps.sh installs it)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("swaymsg")).isEmpty(),
             "swaymsg is not installed (Debian package sway)");
    QVERIFY2(QFileInfo::exists(EndToEnd::binary(QStringLiteral("virtual-pointer"))),
             "virtual-pointer is not built");

    // Outside the sandbox's private folders, which nobody else may enter.
    m_home =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kx460-sway-XXXXXX"));
    QVERIFY(m_home->isValid());
    const QString config = m_home->filePath(QStringLiteral("config"));
    {
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QStringList fixed = {
            QStringLiteral("xwayland disable"),
            QStringLiteral("output HEADLESS-1 resolution 1600x1200 position 0 0")};
        file.write((fixed + configLines).join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    const bool root = ::geteuid() == 0;
    // QTemporaryDir makes a folder that only its owner may enter, so as root both it and the
    // config are handed to the user sway will run as.
    if (root) {
        QVERIFY(::chown(QFile::encodeName(m_home->path()).constData(), kUnprivileged, kUnprivileged)
                == 0);
        QVERIFY(::chown(QFile::encodeName(config).constData(), kUnprivileged, kUnprivileged) == 0);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // sway creates its Wayland and IPC sockets in its runtime folder; making that m_home is what
    // lets the wait below find them.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->path());
    env.insert(QStringLiteral("HOME"), m_home->path());
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_sway.setProcessEnvironment(env);
    m_sway.setProcessChannelMode(QProcess::MergedChannels);
    // The log goes to the test's own runtime folder, not to m_home, which is deleted with this
    // object.
    m_sway.setStandardOutputFile(
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("sway.log")));
    const QStringList swayArguments = {QStringLiteral("-c"), config};
    // setpriv replaces itself with sway, so m_sway is the compositor itself in both cases and
    // stop() signals the right process.
    if (root)
        m_sway.start(QStringLiteral("setpriv"),
                     QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                 QStringLiteral("--clear-groups"), sway}
                         + swayArguments);
    else
        m_sway.start(sway, swayArguments);
    QVERIFY(m_sway.waitForStarted());

    const QDir home(m_home->path());
    QString ipc;
    // Also ends when sway exits, so a bad config fails at once instead of after 10 seconds.
    // QDir::System is needed because sockets are not listed as plain files. `ipc` is filled in by
    // the condition itself, once a Wayland socket exists.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_sway.state() == QProcess::NotRunning
            || (!home.entryList({QStringLiteral("wayland-?")}, QDir::System).isEmpty()
                && !(ipc =
                         home.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System).value(0))
                        .isEmpty()),
        10000);
    QVERIFY2(m_sway.state() == QProcess::Running, "sway ended at once (see sway.log)");
    m_waylandDisplay =
        home.filePath(home.entryList({QStringLiteral("wayland-?")}, QDir::System).first());
    // Must be set before the first message(), since swaymsg finds the compositor through it. A
    // socket file can exist before sway answers on it, hence the retries.
    qputenv("SWAYSOCK", QFile::encodeName(home.filePath(ipc)));
    QTRY_VERIFY_WITH_TIMEOUT(
        !message({QStringLiteral("-t"), QStringLiteral("get_outputs")}).isNull(), 10000);

    // What the test starts from here on is a Wayland client of this sway only.
    qunsetenv("DISPLAY");
    // A full path, so clients find the socket although this process keeps its own XDG_RUNTIME_DIR.
    qputenv("WAYLAND_DISPLAY", QFile::encodeName(m_waylandDisplay));
    qputenv("QT_QPA_PLATFORM", "wayland");
}

void HeadlessSway::startPointer()
{
    m_pointer.start(EndToEnd::binary(QStringLiteral("virtual-pointer")), {});
    QVERIFY(m_pointer.waitForStarted());
    // If the helper dies early the wait ends too, and the comparison then fails on an empty line.
    QTRY_VERIFY_WITH_TIMEOUT(m_pointer.canReadLine() || m_pointer.state() != QProcess::Running,
                             10000);
    QCOMPARE(m_pointer.readLine().trimmed(), QByteArray("ready"));
}

void HeadlessSway::stop()
{
    // The pointer goes first, while its compositor still runs. Processes that are not running are
    // skipped, so a second call does no harm.
    for (QProcess *process : {&m_pointer, &m_sway}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished();
    }
}

QString HeadlessSway::message(const QStringList &arguments)
{
    return EndToEnd::run(QStringLiteral("swaymsg"), arguments);
}

QList<HeadlessSway::View> HeadlessSway::views()
{
    // When swaymsg fails, the null text parses to an empty document and the list comes back empty.
    QList<View> found;
    const QJsonDocument tree = QJsonDocument::fromJson(
        message({QStringLiteral("-t"), QStringLiteral("get_tree")}).toUtf8());
    collectViews(tree.object(), false, found);
    return found;
}

HeadlessSway::View HeadlessSway::view(const QString &appId, const QSize &size)
{
    // The first match in tree order wins. QSize::isEmpty() is true as soon as one side is zero or
    // less, so 800x0 matches any size just as the default does.
    for (const View &candidate : views())
        if (candidate.appId == appId && (size.isEmpty() || candidate.rect.size() == size))
            return candidate;
    return {};
}

QString HeadlessSway::focusedAppId()
{
    for (const View &candidate : views())
        if (candidate.focused)
            return candidate.appId;
    return {};
}

void HeadlessSway::pointerTo(const QPoint &point)
{
    QVERIFY(
        !message({QStringLiteral("seat"), QStringLiteral("-"), QStringLiteral("cursor"),
                  QStringLiteral("set"), QString::number(point.x()), QString::number(point.y())})
             .isNull());
}

void HeadlessSway::press()
{
    QVERIFY(!message({QStringLiteral("seat"), QStringLiteral("-"), QStringLiteral("cursor"),
                      QStringLiteral("press"), QStringLiteral("button1")})
                 .isNull());
}

void HeadlessSway::release()
{
    QVERIFY(!message({QStringLiteral("seat"), QStringLiteral("-"), QStringLiteral("cursor"),
                      QStringLiteral("release"), QStringLiteral("button1")})
                 .isNull());
}

void HeadlessSway::click(const QPoint &point)
{
    // A failed check in one of these steps returns only from that step; the next ones still run.
    pointerTo(point);
    press();
    release();
}

void HeadlessSway::moveBy(int dx, int dy)
{
    QVERIFY(m_pointer.state() == QProcess::Running);
    // One line out, one line back: moveBy(5, -3) sends "motion 5 -3" and waits for "moved". Each
    // answer must be read before the next motion, or it would be taken for that motion's answer.
    m_pointer.write(QStringLiteral("motion %1 %2\n").arg(dx).arg(dy).toLatin1());
    QTRY_VERIFY_WITH_TIMEOUT(m_pointer.canReadLine(), 5000);
    QCOMPARE(m_pointer.readLine().trimmed(), QByteArray("moved"));
}
