// The device socket serves one user only: the driver component refuses a
// daemon that runs under another user id, and the daemon refuses a client of
// another user, even where the socket's file mode would let it in. Needs root
// to create a temporary second user (CI runs as root); skipped otherwise.

#include "DriverClient.h"
#include "VdevDaemon.h"
#include "platform/UserAccount.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kxdriver;

namespace {

// Exit codes of the probe child.
constexpr int kProbeClosedUnanswered = 0;
constexpr int kProbeAnswered = 1;
constexpr int kProbeNoConnect = 2;
constexpr int kProbeTimedOut = 3;

void becomeUser(uid_t uid, gid_t gid)
{
    if (uid == ::geteuid())
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        ::_exit(kProbeNoConnect);
}

// Connects to `path` as `uid`, says hello and tells how the daemon took it.
int probeAs(uid_t uid, gid_t gid, const QString &path)
{
    const QByteArray socketPath = QFile::encodeName(path);
    // length 10: type 1 (hello), sequence 1, role 0 (driver), pid 0
    const char hello[14] = {10, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Only system calls from here: the parent has threads.
        becomeUser(uid, gid);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()) + 1);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            ::_exit(kProbeNoConnect);
        [[maybe_unused]] ssize_t sent = ::send(fd, hello, sizeof hello, MSG_NOSIGNAL);
        // Well inside the hello deadline, so a close here is a refusal.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1500) <= 0)
            ::_exit(kProbeTimedOut);
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::_exit(n > 0 ? kProbeAnswered : kProbeClosedUnanswered);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class TestVdevPeerUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void driverRefusesADaemonOfAnotherUser();
    void daemonRefusesAClientOfAnotherUser();

private:
    // A folder both users can reach, for a socket that its mode does not guard.
    bool makeSharedFolder(QTemporaryDir &dir);

    QString m_user;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

void TestVdevPeerUser::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root to create a temporary second user; skipped");
    m_user = QStringLiteral("kx460peer%1").arg(::getpid());
    QProcess add;
    add.start(QStringLiteral("useradd"),
              {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", m_user});
    QVERIFY(add.waitForFinished(30000));
    if (add.exitCode() != 0) {
        const QByteArray why = add.readAllStandardError();
        m_user.clear();
        QFAIL(qPrintable(QStringLiteral("useradd failed: %1").arg(QString::fromLocal8Bit(why))));
    }
    const auto account = kxplatform::userNamed(m_user.toStdString());
    QVERIFY(account);
    m_uid = account->uid;
    m_gid = account->gid;
    QVERIFY(m_uid != 0);
}

void TestVdevPeerUser::cleanupTestCase()
{
    if (m_user.isEmpty())
        return;
    QProcess del;
    del.start(QStringLiteral("userdel"), {m_user});
    QVERIFY(del.waitForFinished(30000));
    QCOMPARE(del.exitCode(), 0);
    QVERIFY(!kxplatform::userNamed(m_user.toStdString()));
}

bool TestVdevPeerUser::makeSharedFolder(QTemporaryDir &dir)
{
    return dir.isValid() && ::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0;
}

void TestVdevPeerUser::driverRefusesADaemonOfAnotherUser()
{
    QTemporaryDir dir(QStringLiteral("/tmp/kx460-peeruser-XXXXXX"));
    QVERIFY(makeSharedFolder(dir));
    const QString path = dir.filePath(QStringLiteral("other.sock"));

    QProcess daemon;
    daemon.setStandardErrorFile(QProcess::nullDevice()); // one refusal line per reconnection
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    daemon.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    });
    daemon.start(VdevDaemon::binary(QStringLiteral("kx460-vdev")), {"--socket", path});
    QVERIFY(daemon.waitForStarted());
    QTRY_VERIFY(QFileInfo::exists(path));
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, m_uid);
    // It serves its own user.
    QCOMPARE(probeAs(m_uid, m_gid, path), kProbeAnswered);

    // This process (root, so the socket's mode does not stop it) refuses it.
    qputenv("KX460_VDEV_SOCKET", QFile::encodeName(path));
    {
        DriverClient client(1000);
        QVERIFY(client.isValid());
        QVERIFY(client.initializeStatus() < 0);
        QVERIFY(client.device()->IsDeviceMissing() != 0);
        QCOMPARE(client.memory()->SetParam(16, 0, 10, 0, 0, 1), kErrNoService);
    }
    const CtlRun ctl = runCtl({"clients"});
    QVERIFY(ctl.exitCode != 0);

    daemon.terminate();
    QVERIFY(daemon.waitForFinished(10000));
}

void TestVdevPeerUser::daemonRefusesAClientOfAnotherUser()
{
    QTemporaryDir dir(QStringLiteral("/tmp/kx460-peeruser-XXXXXX"));
    QVERIFY(makeSharedFolder(dir));
    const QString path = dir.filePath(QStringLiteral("own.sock"));
    qputenv("KX460_VDEV_SOCKET", QFile::encodeName(path));
    VdevDaemon daemon;
    QVERIFY(daemon.start());
    // Open the socket's mode to everyone: only the user check remains.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);

    QCOMPARE(probeAs(::geteuid(), ::getegid(), path), kProbeAnswered);
    QCOMPARE(probeAs(m_uid, m_gid, path), kProbeClosedUnanswered);
    // The daemon goes on serving its own user.
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.initializeStatus(), kOk);
    QCOMPARE(client.device()->IsDeviceMissing(), 0);
}

QTEST_GUILESS_MAIN(TestVdevPeerUser)
#include "tst_vdevpeeruser.moc"
