/*
 * Builds a throwaway world for a benchmark under one temporary directory: folders, a display and
 * one running kx460-vdev that the programs under test share. Control normally enters through
 * open(), which checks the binaries, settles the display and then starts the device, in that
 * order, because environment() turns m_display and m_prefix into the variables its own child
 * processes receive. A caller asks environment() for a named set of fresh folders, passes it to
 * startEditor(), and afterwards calls stop() and removeFolders(). The destructor takes down the
 * device before the display and then clears the leftover semaphores.
 */
#include "BenchSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace {

constexpr const char *kFolders[] = {"config", "data", "home", "cache", "run", "sysconfig"};

} // namespace

// The process id in the prefix keeps the semaphore names of two benchmarks running at once apart.
// The folders made here serve callers that pass no fresh name, since folder() creates nothing for
// them.
BenchSandbox::BenchSandbox()
    : m_prefix(QStringLiteral("bench.kx460.%1").arg(QCoreApplication::applicationPid()))
{
    const QDir root(m_root.path());
    for (const char *name : kFolders)
        root.mkpath(QLatin1String(name));
    // XDG_RUNTIME_DIR is expected to be accessible to its owner only, whatever the umask gave
    // mkpath().
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

BenchSandbox::~BenchSandbox()
{
    // Asking the device to quit needs its socket and the folders, which still exist here: m_root
    // is destroyed only after this body has run.
    if (m_vdev.state() != QProcess::NotRunning) {
        vdevctl({QStringLiteral("quit")});
        if (!m_vdev.waitForFinished(3000))
            stop(m_vdev);
    }
    stop(m_windowManager);
    stop(m_xvfb);
    // The arbitration's named semaphores outlive the programs (/dev/shm).
    const QDir shm(QStringLiteral("/dev/shm"));
    // On Linux a named semaphore is a file called "sem." plus its name. The pattern also covers
    // the longer prefixes that environment() gives to fresh folders.
    for (const QString &name : shm.entryList({"sem." + m_prefix + '*'}, QDir::Files | QDir::System))
        QFile::remove(shm.filePath(name));
}

// Needs a living QCoreApplication, from which Qt learns the program's directory.
QString BenchSandbox::binary(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool BenchSandbox::haveBinaries(const QStringList &names)
{
    for (const QString &name : names) {
        if (!QFileInfo::exists(binary(name))) {
            std::printf("%s is not built beside this program; no figures\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

void BenchSandbox::chooseDisplay(Display choice)
{
    // An empty m_display is what stands for offscreen throughout the class, so it is the state to
    // fall back on when no X display is found.
    m_display.clear();
    m_displayDescription = QStringLiteral("offscreen");
    if (choice == Display::Offscreen)
        return;
    const QString fromEnvironment = qEnvironmentVariable("DISPLAY");
    if (!fromEnvironment.isEmpty()) {
        m_display = fromEnvironment;
        m_displayDescription = QStringLiteral("X display %1 (DISPLAY)").arg(m_display);
        return;
    }
    if (startXvfb())
        return;
    std::printf("no DISPLAY and no Xvfb: the offscreen platform\n");
}

bool BenchSandbox::startXvfb()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return false;
    // -displayfd: the server picks a free display and writes its number. Wide
    // enough for the window at 200 % (1990 x 1136), which the editor would
    // otherwise step down to fit.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "2400x1300x24", "-nolisten", "tcp"});
    if (!m_xvfb.waitForStarted(5000))
        return false;
    // The number may arrive in pieces, so only the newline proves it complete: "99" and then "\n"
    // become ":99", while stopping at "9" would name another display. The loop also ends if the
    // server exits or 10 s pass.
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    while (!number.contains('\n') && waited.elapsed() < 10000
           && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(500);
        number += m_xvfb.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        stop(m_xvfb);
        return false;
    }
    m_display = ':' + QString::fromLatin1(number.trimmed());
    m_displayDescription = QStringLiteral("private Xvfb %1").arg(m_display);
    if (!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        // environment() reads m_display, so this must come after the assignment above, or the
        // window manager would be sent to the offscreen platform.
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.setStandardOutputFile(QProcess::nullDevice());
        m_windowManager.setStandardErrorFile(QProcess::nullDevice());
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        m_windowManager.waitForStarted(5000);
        QThread::msleep(300); // let it take the screen before the first window maps
        m_displayDescription += QStringLiteral(" with openbox");
    }
    return true;
}

// With a fresh name the path gains one level: "editor-1.5-0" and "config" give
// <root>/editor-1.5-0/config, created on demand. Without one it is <root>/config, made by the
// constructor.
QString BenchSandbox::folder(const QString &freshFolders, const char *name) const
{
    QDir root(m_root.path());
    if (!freshFolders.isEmpty()) {
        root.mkpath(freshFolders + '/' + QLatin1String(name));
        root.cd(freshFolders);
    }
    return root.filePath(QLatin1String(name));
}

QString BenchSandbox::runtimeDir(const QString &freshFolders) const
{
    // A fresh folder may have been created by this very call with default permissions, so they are
    // narrowed each time.
    const QString path = folder(freshFolders, "run");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QProcessEnvironment BenchSandbox::environment(const QString &freshFolders) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir(freshFolders));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder(freshFolders, "config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder(freshFolders, "data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder(freshFolders, "cache"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), folder(freshFolders, "sysconfig"));
    env.insert(QStringLiteral("HOME"), folder(freshFolders, "home"));
    // Always the socket in the root's run folder, even when XDG_RUNTIME_DIR points to a fresh one;
    // otherwise a program with fresh folders would not find the shared device.
    env.insert(QStringLiteral("KX460_VDEV_SOCKET"),
               QDir(m_root.path()).filePath(QStringLiteral("run/kx460-vdev.sock")));
    env.insert(QStringLiteral("KX460_VDEV_AUTOSTART"), QStringLiteral("0"));
    // For process 4242 this is "bench.kx460.4242", or "bench.kx460.4242.editor-1-0" with fresh
    // folders; removeFolders() relies on this form to find the semaphores of one run.
    env.insert(QStringLiteral("KX460_DEVICE_PREFIX"),
               freshFolders.isEmpty() ? m_prefix : m_prefix + '.' + freshFolders);
    if (m_display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
    } else {
        // An inherited QT_QPA_PLATFORM or WAYLAND_DISPLAY could draw Qt away from the X display
        // chosen here, so both are dropped.
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    return env;
}

void BenchSandbox::applyToThisProcess() const
{
    // Qt picks its platform when the QGuiApplication is constructed, so a call after that no
    // longer moves this process to another display.
    const QProcessEnvironment env = environment();
    for (const QString &key : env.keys())
        qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
    // Copying the keys can only set variables; one that environment() removed would keep its
    // inherited value unless it is unset here.
    if (m_display.isEmpty())
        qunsetenv("DISPLAY");
    else
        qunsetenv("QT_QPA_PLATFORM");
}

void BenchSandbox::removeFolders(const QString &freshFolders) const
{
    // An empty name would resolve to the root itself and delete the whole sandbox, the device's
    // socket included.
    if (!freshFolders.isEmpty())
        QDir(QDir(m_root.path()).filePath(freshFolders)).removeRecursively();
    const QDir shm(QStringLiteral("/dev/shm"));
    for (const QString &name :
         shm.entryList({"sem." + m_prefix + '.' + freshFolders + '*'}, QDir::Files | QDir::System))
        QFile::remove(shm.filePath(name));
}

void BenchSandbox::setPreference(const QString &key, const QVariant &value,
                                 const QString &freshFolders) const
{
    // The file is written at the latest when `settings` goes out of scope, so a program started
    // after this returns finds the value. The fresh name must be the one later given to
    // environment().
    QSettings settings(folder(freshFolders, "config")
                           + QStringLiteral("/Varnak/ctrlDesk KX460.conf"),
                       QSettings::IniFormat);
    settings.setValue(key, value);
}

bool BenchSandbox::startDevice()
{
    m_vdev.setProcessEnvironment(environment());
    m_vdev.setStandardOutputFile(QProcess::nullDevice());
    m_vdev.start(binary(QStringLiteral("kx460-vdev")), {});
    if (!m_vdev.waitForStarted(5000)) {
        std::printf("kx460-vdev does not start; no figures\n");
        return false;
    }
    // A started process need not be listening yet, so a harmless query is repeated until it
    // succeeds. The 10 s are checked between tries only, and a single try may itself take up to 10
    // s.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (!vdevctl({QStringLiteral("clients")}).isNull())
            return true;
        QThread::msleep(50);
    }
    std::printf("kx460-vdev does not answer; no figures\n");
    return false;
}

// Blocks until the tool ends. A failed start, a timeout, a crash and a non-zero exit code all give
// the same null string; after a timeout the QProcess destructor kills the tool.
QString BenchSandbox::vdevctl(const QStringList &arguments) const
{
    QProcess ctl;
    ctl.setProcessEnvironment(environment());
    ctl.start(binary(QStringLiteral("kx460-vdevctl")), arguments);
    if (!ctl.waitForFinished(10000) || ctl.exitStatus() != QProcess::NormalExit
        || ctl.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(ctl.readAllStandardOutput());
}

// Standard error is left as a pipe because the trace is read from there by the caller. True means
// only that the process was launched, not that a window is up.
bool BenchSandbox::startEditor(QProcess &editor, const QProcessEnvironment &environment,
                               const QStringList &arguments) const
{
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("KX460_STARTUP_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("kx460.state.info=true;kx460.remote.info=true"));
    editor.setProcessEnvironment(env);
    editor.setStandardOutputFile(QProcess::nullDevice());
    editor.start(binary(QStringLiteral("ctrldesk-kx460")), arguments);
    return editor.waitForStarted(5000);
}

// Does nothing for a process that never started or has already ended, so callers need not check.
// Otherwise it can block for up to 6 s, 3 s for each way of ending it.
void BenchSandbox::stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

bool BenchSandbox::open(const QStringList &binaries, bool offscreen)
{
    if (!isValid() || !haveBinaries(binaries))
        return false;
    // The display must be settled before startDevice(), which hands the device the environment as
    // it stands at that moment.
    chooseDisplay(offscreen ? Display::Offscreen : Display::FromEnvironment);
    return startDevice();
}

int BenchSandbox::countArgument(int fallback)
{
    // toInt() gives 0 for text that is no number, so options are passed over: "--offscreen 20"
    // yields 20, while "0" or "-5" leaves the fallback. The first positive number wins.
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        if (argument.toInt() > 0)
            return argument.toInt();
    return fallback;
}

bool BenchSandbox::offscreenArgument()
{
    return QCoreApplication::arguments().mid(1).contains(QLatin1String("--offscreen"));
}
