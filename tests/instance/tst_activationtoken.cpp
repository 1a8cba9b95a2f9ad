// The activation-token channel beside the scene-name socket: what the first
// instance keeps, what it refuses, what a second start sends, and that the
// scene-path message is not touched by it.

#include "app/ActivationTokenChannel.h"
#include "app/ActivationTokenReceiver.h"
#include "app/ActivationTokenSender.h"
#include "app/SceneNameReceiver.h"
#include "app/SceneNameSender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

constexpr char kToken[] = "53a0ff4423a7faaee5ee00ba67050ab5";

// Writes `message` as a second start would, then takes what comes back until
// the receiver (in this thread's event loop) closes.
QByteArray sendRaw(const QString &path, const QByteArray &message)
{
    QLocalSocket client;
    client.connectToServer(path);
    if (!client.waitForConnected(1000))
        return "(no connection)";
    client.write(message);
    QByteArray reply;
    const bool closed = QTest::qWaitFor(
        [&] {
            reply += client.readAll();
            return client.state() == QLocalSocket::UnconnectedState;
        },
        5000);
    return closed ? reply + client.readAll() : "(still open) " + reply;
}

// In a child process running as `uid`: connects to `path` with plain socket
// calls, sends a token and waits until the server closes. Returns the child,
// which exits with 0 once it was connected.
pid_t sendAsUser(const QString &path, uid_t uid)
{
    const QByteArray bytes = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (::setgid(uid) != 0 || ::setuid(uid) != 0)
        ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, bytes.constData(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        ::_exit(3);
    // The receiver may close before the token is out: only the connection counts.
    if (::send(fd, kToken, std::strlen(kToken), MSG_NOSIGNAL) < 0)
        ::_exit(0);
    char reply[64];
    while (::read(fd, reply, sizeof reply) > 0) {}
    ::_exit(0);
}

} // namespace

class TestActivationToken : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void receiverKeepsOnlyTokens_data();
    void receiverKeepsOnlyTokens();
    void tokenIsUsedOnce();
    void socketIsPrivate();
    void otherUserIsRefused();
    void senderForwardsToken();
    void senderSendsNothing_data();
    void senderSendsNothing();
    void senderTakesTokenFromEnvironment();
    void senderEndsAtLimit();
    void tokenThenPathReachTheFirstInstance();

private:
    QString scenePath() const { return m_dir->filePath(QStringLiteral("ctrlDesk_KX460")); }
    QString tokenPath() const { return ActivationTokenChannel::socketPathFor(scenePath()); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestActivationToken::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qunsetenv(ActivationTokenChannel::kEnvironmentVariable);
}

void TestActivationToken::cleanup()
{
    qunsetenv(ActivationTokenChannel::kEnvironmentVariable);
}

void TestActivationToken::receiverKeepsOnlyTokens_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("kept");
    QTest::newRow("hex token") << QByteArray(kToken) << true;
    QTest::newRow("token with punctuation") << QByteArray("kwin-4/7_a.B:9") << true;
    QTest::newRow("at the size limit")
        << QByteArray(ActivationTokenChannel::kMaxTokenBytes, 'x') << true;
    QTest::newRow("one byte too long")
        << QByteArray(ActivationTokenChannel::kMaxTokenBytes + 1, 'x') << false;
    QTest::newRow("far too long") << QByteArray(100000, 'x') << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("space inside") << QByteArray("abc def") << false;
    QTest::newRow("line break") << QByteArray("abc\ndef") << false;
    QTest::newRow("control character") << QByteArray("abc\x01"
                                                     "def")
                                       << false;
    QTest::newRow("not ASCII") << QByteArray("t\xc3\xb6ken") << false;
}

void TestActivationToken::receiverKeepsOnlyTokens()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, kept);
    ActivationTokenReceiver receiver(nullptr, tokenPath());
    QVERIFY(receiver.isListening());
    QSignalSpy received(&receiver, &ActivationTokenReceiver::tokenReceived);
    QSignalSpy refused(&receiver, &ActivationTokenReceiver::refused);
    if (!kept)
        QTest::ignoreMessage(QtWarningMsg, "refused a message that is no activation token");

    // Whatever the message was, the sender hears the reply.
    QCOMPARE(sendRaw(tokenPath(), message), QByteArray("ctrlDesk_KX460"));
    QTRY_COMPARE(received.count() + refused.count(), 1);
    QCOMPARE(received.count(), kept ? 1 : 0);
    QCOMPARE(receiver.takeToken(), kept ? message : QByteArray());
}

void TestActivationToken::tokenIsUsedOnce()
{
    ActivationTokenReceiver receiver(nullptr, tokenPath());
    QSignalSpy received(&receiver, &ActivationTokenReceiver::tokenReceived);
    QCOMPARE(sendRaw(tokenPath(), "first"), QByteArray("ctrlDesk_KX460"));
    QCOMPARE(sendRaw(tokenPath(), "second"), QByteArray("ctrlDesk_KX460"));
    QTRY_COMPARE(received.count(), 2);
    // The later start's token replaces the earlier one, and each is used once.
    QCOMPARE(receiver.takeToken(), QByteArray("second"));
    QCOMPARE(receiver.takeToken(), QByteArray());
}

void TestActivationToken::socketIsPrivate()
{
    ActivationTokenReceiver receiver(nullptr, tokenPath());
    QVERIFY(receiver.isListening());
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(tokenPath()).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(int(st.st_mode & 077), 0);
}

// Even where the socket can be reached (a runtime folder opened up by
// mistake), a token from another user is not taken.
void TestActivationToken::otherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("connecting as another user needs root");
    ActivationTokenReceiver receiver(nullptr, tokenPath());
    QVERIFY(receiver.isListening());
    QSignalSpy received(&receiver, &ActivationTokenReceiver::tokenReceived);
    QSignalSpy refused(&receiver, &ActivationTokenReceiver::refused);
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(tokenPath()).constData(), 0777) == 0);
    QTest::ignoreMessage(QtWarningMsg, "refused an activation token from another user");

    const pid_t child = sendAsUser(tokenPath(), 65534);
    QVERIFY(child > 0);
    QVERIFY(refused.wait(5000));
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0); // it did connect
    QCOMPARE(received.count(), 0);
    QCOMPARE(receiver.takeToken(), QByteArray());
}

void TestActivationToken::senderForwardsToken()
{
    ActivationTokenReceiver receiver(nullptr, tokenPath());
    ActivationTokenSender::Options options;
    options.serverPath = tokenPath();
    options.token = QByteArray(kToken);
    ActivationTokenSender sender(options);
    QSignalSpy finished(&sender, &ActivationTokenSender::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(sender.sentToken(), QByteArray(kToken));
    QCOMPARE(receiver.takeToken(), QByteArray(kToken));
}

void TestActivationToken::senderSendsNothing_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("listening");
    QTest::newRow("no token") << QByteArray() << true;
    QTest::newRow("no token text") << QByteArray("two words") << true;
    // A first instance of a build without this channel.
    QTest::newRow("nobody listens") << QByteArray(kToken) << false;
}

void TestActivationToken::senderSendsNothing()
{
    QFETCH(QByteArray, token);
    QFETCH(bool, listening);
    QLocalServer server;
    if (listening)
        QVERIFY(server.listen(tokenPath()));
    QSignalSpy connections(&server, &QLocalServer::newConnection);
    if (!token.isEmpty() && listening)
        QTest::ignoreMessage(QtWarningMsg, "not forwarding an activation token that is no token");

    ActivationTokenSender::Options options;
    options.serverPath = tokenPath();
    options.token = token;
    ActivationTokenSender sender(options);
    QSignalSpy finished(&sender, &ActivationTokenSender::finished);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(finished.wait(5000));
    // At once, not at the limit.
    QVERIFY2(clock.elapsed() < ActivationTokenSender::kLimitMs,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(sender.sentToken(), QByteArray());
    QTest::qWait(50);
    QCOMPARE(connections.count(), 0);
}

void TestActivationToken::senderTakesTokenFromEnvironment()
{
    ActivationTokenReceiver receiver(nullptr, tokenPath());
    qputenv(ActivationTokenChannel::kEnvironmentVariable, kToken);
    ActivationTokenSender::Options options;
    options.serverPath = tokenPath();
    ActivationTokenSender sender(options);
    QSignalSpy finished(&sender, &ActivationTokenSender::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(sender.sentToken(), QByteArray(kToken));
    QCOMPARE(receiver.takeToken(), QByteArray(kToken));
    // Used: no program started from here inherits it.
    QVERIFY(!qEnvironmentVariableIsSet(ActivationTokenChannel::kEnvironmentVariable));
}

void TestActivationToken::senderEndsAtLimit()
{
    // A server that takes the token and never answers.
    QLocalServer silent;
    QVERIFY(silent.listen(tokenPath()));
    ActivationTokenSender::Options options;
    options.serverPath = tokenPath();
    options.token = QByteArray(kToken);
    options.limitMs = 300;
    ActivationTokenSender sender(options);
    QSignalSpy finished(&sender, &ActivationTokenSender::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(sender.sentToken(), QByteArray(kToken));
    QCOMPARE(finished.count(), 1);
}

// A second start's whole hand-over: the token on its own socket, then the path,
// as bare as ever, on the scene-name socket; the contact's raise uses the token.
void TestActivationToken::tokenThenPathReachTheFirstInstance()
{
    const QString scene = m_dir->filePath(QStringLiteral("Live Set (2).kx460"));
    {
        QFile file(scene);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QWidget window;
    SceneNameReceiver receiver(&window, scenePath());
    QVERIFY(receiver.isListening());
    QCOMPARE(receiver.tokenReceiver()->serverPath(), tokenPath());
    QSignalSpy loadScene(&receiver, &SceneNameReceiver::loadScene);
    QSignalSpy received(receiver.tokenReceiver(), &ActivationTokenReceiver::tokenReceived);

    ActivationTokenSender::Options tokenOptions;
    tokenOptions.serverPath = tokenPath();
    tokenOptions.token = QByteArray(kToken);
    ActivationTokenSender tokenSender(tokenOptions);
    QVERIFY(QSignalSpy(&tokenSender, &ActivationTokenSender::finished).wait(5000));
    QCOMPARE(received.count(), 1);

    // What goes on the scene-name socket is the path alone.
    QLocalServer pathWire;
    const QString wirePath = m_dir->filePath(QStringLiteral("wire"));
    QVERIFY(pathWire.listen(wirePath));
    SceneNameSender::Options wireOptions;
    wireOptions.serverPath = wirePath;
    wireOptions.arguments = QStringList{"prog", scene};
    SceneNameSender wireSender(wireOptions);
    QTRY_VERIFY(pathWire.hasPendingConnections());
    QLocalSocket *wire = pathWire.nextPendingConnection();
    QTRY_COMPARE(wire->bytesAvailable(), qint64(QFile::encodeName(scene).size()));
    QCOMPARE(wire->readAll(), QFile::encodeName(scene));

    SceneNameSender::Options options;
    options.serverPath = scenePath();
    options.arguments = QStringList{"prog", scene};
    SceneNameSender sender(options);
    QVERIFY(QSignalSpy(&sender, &SceneNameSender::finished).wait(5000));
    QCOMPARE(loadScene.count(), 1);
    QCOMPARE(loadScene.first().first().toString(), scene);
    // The raise took the token (on Wayland it would have activated with it).
    QCOMPARE(receiver.tokenReceiver()->takeToken(), QByteArray());
}

QTEST_MAIN(TestActivationToken)
#include "tst_activationtoken.moc"
