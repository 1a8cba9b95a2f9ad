/*
 * Gives a soak run its own folders, device names and X display, so that it does not touch the
 * user's settings or a running device. create() must come first and startDisplay() second, and
 * both before any other program is started, because they pass their results on through this
 * process's environment. The destructor stops the display server.
 */
#include "SoakSandbox.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <unistd.h>

SoakSandbox::SoakSandbox() : m_dir(QDir::tempPath() + QStringLiteral("/kx460-soak.XXXXXX")) {}

SoakSandbox::~SoakSandbox()
{
    // Asks Xvfb to end and kills it after 3 s; the last wait lets the process be collected.
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(3000);
    }
    // The family's named signals live in /dev/shm under the private prefix.
    const QDir shm(QStringLiteral("/dev/shm"));
    for (const QString &name : shm.entryList({QStringLiteral("sem.") + m_prefix + QLatin1Char('*')},
                                             QDir::Files | QDir::System))
        QFile::remove(shm.filePath(name));
}

bool SoakSandbox::create(QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("cannot make a private folder: %1").arg(m_dir.errorString());
        return false;
    }
    const QDir root(m_dir.path());
    for (const char *name : {"run", "config", "data", "home", "sysconfig", "cache"}) {
        if (!root.mkpath(QString::fromLatin1(name))) {
            *error = QStringLiteral("cannot make %1 in %2").arg(QLatin1String(name), root.path());
            return false;
        }
    }
    // The XDG rules want the runtime folder to be open to its owner alone, and programs may refuse
    // one that is not.
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Process id and a random number together keep runs at the same time apart, for example
    // "soak.kx460.4321.77".
    m_prefix = QStringLiteral("soak.kx460.%1.%2")
                   .arg(::getpid())
                   .arg(QRandomGenerator::global()->bounded(100000));
    const auto set = [](const char *name, const QString &value) {
        qputenv(name, QFile::encodeName(value));
    };
    set("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("run")));
    set("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
    set("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
    set("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")));
    set("XDG_CONFIG_DIRS", root.filePath(QStringLiteral("sysconfig")));
    set("HOME", root.filePath(QStringLiteral("home")));
    set("KX460_VDEV_SOCKET", deviceSocket());
    set("KX460_DEVICE_PREFIX", m_prefix);
    set("KX460_VDEV_AUTOSTART", QStringLiteral("0"));
    return true;
}

bool SoakSandbox::startDisplay(QString *error)
{
    // Either variable could lead a Qt program away from the X display started here.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("WAYLAND_DISPLAY");
    for (int n = 100; n <= 400; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        // A socket or a lock file marks a number as taken: if :100 has either, :101 is tried.
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        m_xvfb.setStandardOutputFile(QProcess::nullDevice());
        m_xvfb.setStandardErrorFile(QProcess::nullDevice());
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
        // Gives up at once, since a program that cannot be started would fail for every other
        // number too.
        if (!m_xvfb.waitForStarted(5000)) {
            *error = QStringLiteral("Xvfb does not start (is it installed?)");
            return false;
        }
        // Allows up to 50 * 100 ms = 5 s for the socket to appear.
        for (int i = 0; i < 50 && !QFile::exists(socket); ++i)
            QThread::msleep(100);
        // The socket alone is not enough, as another server may have made it; our own process must
        // be running as well.
        if (m_xvfb.state() == QProcess::Running && QFile::exists(socket)) {
            qputenv("DISPLAY", QStringLiteral(":%1").arg(n).toLatin1());
            return true;
        }
        m_xvfb.waitForFinished(1000); // lost a race for that display: try the next
    }
    *error = QStringLiteral("no free X display for Xvfb");
    return false;
}
