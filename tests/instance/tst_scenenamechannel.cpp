/*
 * Checks both ends of the local socket that hands a scene path from a second start to the running
 * one, plus the instance lock and the choice of the scene argument. Most channel tests put one
 * real end, SceneNameReceiver or SceneNameSender, against a plain QLocalSocket or QLocalServer,
 * and senderAndReceiverTogether joins the two real ends. Both ends live in this one process, so
 * nothing moves until a test runs the event loop, and signal spies have to be in place before it
 * does. Each test and data row gets a fresh temporary folder, which holds the socket and the scene
 * files, so no row sees what another left.
 */
#include "app/InstanceLock.h"
#include "app/SceneNameChannel.h"
#include "app/SceneNameReceiver.h"
#include "app/SceneNameSender.h"
#include "app/StartUp.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a crash leaves behind: a socket file nobody listens on.
bool leaveStaleSocket(const QString &path)
{
    // There is no listen() on this descriptor, so a later connect to the path is refused although
    // the file exists.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The braces zero the whole address. Together with the "- 1" in strncpy this keeps a zero byte
    // at the end of sun_path, even for a path that fills it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::strncpy(address.sun_path, bytes.constData(), sizeof address.sun_path - 1);
    // bind() creates the file and close() doesn't remove it: that is what makes the socket stale.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Makes an empty file. A failing QVERIFY marks the test as failed but returns only from this
// helper, so the calling test goes on to its next line.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Every message of the receiver's log category while it lives.
class InstanceLogCapture
{
public:
    // Qt takes a plain function as message handler, without an object to go with it, so the lines
    // are kept in a static list. Two captures alive at once would therefore share and clear the
    // same list.
    InstanceLogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("kx460.instance.info=true"));
        s_lines.clear();
        m_previous = qInstallMessageHandler(&InstanceLogCapture::handle);
    }
    // Puts back the former handler, but empties the filter rules instead of restoring earlier
    // ones. A test that sets rules of its own must set them again after a capture ends.
    ~InstanceLogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList lines() { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Messages of other categories are dropped, not passed to the former handler.
        // QTest::ignoreMessage works through that handler, so it can't be combined with a capture.
        if (qstrcmp(context.category, "kx460.instance") == 0)
            s_lines.append(message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestSceneNameChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void receiverEmitsOnlyExistingFiles_data();
    void receiverEmitsOnlyExistingFiles();
    void receiverLogsJunkEscaped_data();
    void receiverLogsJunkEscaped();
    void receiverReplacesStaleSocket();
    void receiverLeavesLiveServerAlone();
    void socketIsPrivate();
    void socketIsPerInstallation();
    void slowClientsNeverHoldTheWindow_data();
    void slowClientsNeverHoldTheWindow();
    void senderForwardsAbsolutePath_data();
    void senderForwardsAbsolutePath();
    void senderEndsWithoutSending_data();
    void senderEndsWithoutSending();
    void senderEndsAtOverallLimit();
    void senderContactsWithoutPathWhenAsked();
    void senderAndReceiverTogether();
    void instanceLockTellsFirstFromSecond();
    void sceneArgument_data();
    void sceneArgument();

private:
    // An absolute path, which Qt takes as the socket file itself instead of placing a name in the
    // system's temporary folder. The file name is the same text as the reply that the tests
    // expect.
    QString serverPath() const { return m_dir->filePath(QStringLiteral("ctrlDesk_KX460")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test runs this before each test and each data row. Assigning the new folder destroys the
// former one, which deletes its files and any socket left there.
void TestSceneNameChannel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSceneNameChannel::receiverEmitsOnlyExistingFiles_data()
{
    QTest::addColumn<QString>("name");     // relative to the temporary folder
    QTest::addColumn<QByteArray>("extra"); // appended to the message
    QTest::addColumn<bool>("emitted");
    QTest::newRow("file with spaces") << "my scene 1.kx460" << QByteArray() << true;
    // Sent through QFile::encodeName and compared as a QString, so the name has to survive the way
    // to bytes and back.
    QTest::newRow("non-ASCII name") << "シーン α.kx460" << QByteArray() << true;
    QTest::newRow("missing file") << "missing.kx460" << QByteArray() << false;
    QTest::newRow("a folder") << "folder.kx460" << QByteArray() << false;
    // 5000 slashes after the name of an existing file take the message past 4096 bytes. A
    // non-empty extra also makes the test expect the warning about the length.
    QTest::newRow("longer than a path") << "my scene 1.kx460" << QByteArray(5000, '/') << false;
}

void TestSceneNameChannel::receiverEmitsOnlyExistingFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, extra);
    QFETCH(bool, emitted);
    touch(m_dir->filePath(QStringLiteral("my scene 1.kx460")));
    touch(m_dir->filePath(QStringLiteral("シーン α.kx460")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.kx460")));

    // Declared before the receiver and so destroyed after it: the pointer the receiver was given
    // stays valid for its whole life.
    QObject owner;
    SceneNameReceiver receiver(&owner, serverPath());
    QVERIFY(receiver.isListening());
    QSignalSpy loadScene(&receiver, &SceneNameReceiver::loadScene);
    QSignalSpy contacted(&receiver, &SceneNameReceiver::contacted);
    if (!extra.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "refused a message longer than a path");

    const QString path = m_dir->filePath(name);
    QLocalSocket client;
    client.connectToServer(serverPath());
    // Succeeds before the receiver has done anything, because the system queues the connection for
    // the listening socket.
    QVERIFY(client.waitForConnected(1000));
    client.write(QFile::encodeName(path) + extra);
    client.flush();
    // wait() sees only signals emitted while it runs. That is enough here, as the event loop the
    // receiver depends on hasn't run since the client connected. The client keeps its end open, so
    // the receiver has to find the end of the message without a disconnect.
    QVERIFY(contacted.wait(5000));
    // Read straight after the wait, so loadScene has to be emitted by the time contacted has been
    // handled, not at some later turn of the event loop.
    QCOMPARE(loadScene.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(loadScene.first().first().toString(), path);
    // The reply comes whatever the message was.
    QVERIFY(client.bytesAvailable() > 0 || client.waitForReadyRead(5000));
    QCOMPARE(client.readAll(), QByteArray("ctrlDesk_KX460"));
}

void TestSceneNameChannel::receiverLogsJunkEscaped_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("logged");
    // Written raw, the line feed would start a second log line that looks like a real loadScene
    // entry. Escaped as \x0a it stays within the one line.
    QTest::newRow("terminal colours and a made-up line")
        << QByteArray("/tmp/\x1b[31mred\nkx460.instance: loadScene: /etc/passwd")
        << QStringLiteral("/tmp/\\x1b[31mred\\x0akx460.instance: loadScene: /etc/passwd");
    // The length is given because the zero byte would otherwise end the array: 5 bytes of "/tmp/",
    // 4 odd bytes and 3 of "end" make 12. The literal is split because "e" is a hex digit and
    // would be read as part of \x07.
    QTest::newRow("bytes that are not UTF-8") << QByteArray("/tmp/\xff\xfe\x00\x07"
                                                            "end",
                                                            12)
                                              << QStringLiteral("/tmp/\\xff\\xfe\\x00\\x07end");
    QTest::newRow("a reversing mark in UTF-8")
        << QByteArray("/tmp/a\xe2\x80\xaetxt.kx460") << QStringLiteral("/tmp/a\\u{202e}txt.kx460");
    // A backslash is doubled so that the four characters \x41 sent by a client can't be taken for
    // an escaped byte in the log. Readable characters outside ASCII stay as they are.
    QTest::newRow("a backslash and readable non-ASCII")
        << QByteArray("/tmp/\\x41 シーン") << QStringLiteral("/tmp/\\\\x41 シーン");
}

void TestSceneNameChannel::receiverLogsJunkEscaped()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, logged);
    QObject owner;
    SceneNameReceiver receiver(&owner, serverPath());
    QVERIFY(receiver.isListening());
    QSignalSpy contacted(&receiver, &SceneNameReceiver::contacted);
    // Starts after the receiver is built, so the list holds only what is logged from the client's
    // connection on.
    InstanceLogCapture log;

    QLocalSocket client;
    client.connectToServer(serverPath());
    QVERIFY(client.waitForConnected(1000));
    client.write(message);
    client.flush();
    client.disconnectFromServer();
    QVERIFY(contacted.wait(5000));
    const QString expected = QStringLiteral("ignored a path that names no file: ") + logged;
    QVERIFY2(InstanceLogCapture::lines().contains(expected),
             qPrintable(InstanceLogCapture::lines().join(QLatin1Char('|'))));
    // Looks at every captured line, not only the expected one. The check goes by single UTF-16
    // units and half of a surrogate pair doesn't count as printable, so data rows have to keep to
    // characters that fit in one unit.
    for (const QString &line : InstanceLogCapture::lines()) {
        for (const QChar c : line)
            QVERIFY2(
                c.isPrint(),
                qPrintable(
                    QStringLiteral("U+%1 in the log").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
    }
}

void TestSceneNameChannel::receiverReplacesStaleSocket()
{
    // bind() fails on a path that exists, even if nobody listens there, so the receiver can listen
    // only after the old file is gone.
    QVERIFY(leaveStaleSocket(serverPath()));
    QObject owner;
    SceneNameReceiver receiver(&owner, serverPath());
    QVERIFY(receiver.isListening());
    QLocalSocket client;
    client.connectToServer(serverPath());
    QVERIFY(client.waitForConnected(1000));
}

void TestSceneNameChannel::receiverLeavesLiveServerAlone()
{
    // Another installation's first instance already answers on the path.
    QLocalServer other;
    // Unlike the stale file, this one has a listener, so a connect to it succeeds. That is the
    // difference between the two cases, as the file exists in both.
    QVERIFY(other.listen(serverPath()));
    {
        // The inner block destroys the receiver before the checks below. They therefore also cover
        // its destructor, which must not remove a socket file that belongs to another server.
        QObject owner;
        SceneNameReceiver receiver(&owner, serverPath());
        QVERIFY(!receiver.isListening());
    }
    QVERIFY(QFileInfo::exists(serverPath()));
    QSignalSpy accepted(&other, &QLocalServer::newConnection);
    QLocalSocket client;
    client.connectToServer(serverPath());
    QVERIFY(client.waitForConnected(1000));
    QVERIFY(accepted.count() > 0 || accepted.wait(5000));
}

void TestSceneNameChannel::socketIsPrivate()
{
    QObject owner;
    SceneNameReceiver receiver(&owner, serverPath());
    QVERIFY(receiver.isListening());
    // The word struct is needed because stat also names the function called below.
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(serverPath()).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    // 077 keeps the bits of group and others: mode 0700 gives 0, while 0755 would give 055 and
    // fail.
    QCOMPARE(int(st.st_mode & 077), 0); // nobody else may connect
}

// Named after the installation, as the instance lock is: the same program in
// another letter case meets there, a copy in another folder does not.
void TestSceneNameChannel::socketIsPerInstallation()
{
    // Compared as text with the folder part of the socket path, so the variable has to be set and
    // must not end in a slash.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString path =
        SceneNameChannel::socketPathFor(QStringLiteral("/opt/KX460/ctrldesk-kx460"));
    QCOMPARE(QFileInfo(path).path(), runtime);
    // 16 hex digits whatever the length of the executable's path: the file name is 15 + 16 = 31
    // characters. The fixed length matters because a Unix socket address has room for only about a
    // hundred bytes, and the 4000-character check below relies on it.
    QVERIFY2(QFileInfo(path).fileName().contains(
                 QRegularExpression(QStringLiteral("^ctrlDesk_KX460\\.[0-9a-f]{16}$"))),
             qPrintable(path));
    QCOMPARE(SceneNameChannel::socketPathFor(QStringLiteral("/opt/kx460/CTRLDESK-KX460")), path);
    QVERIFY(SceneNameChannel::socketPathFor(QStringLiteral("/home/user/kx460/ctrldesk-kx460"))
            != path);
    // Ties the path used in real runs to the function tested above, with this test's own
    // executable as input.
    QCOMPARE(SceneNameChannel::socketPath(),
             SceneNameChannel::socketPathFor(InstanceLock::runningExecutablePath()));
    // A path of 4000 characters still makes a socket path that fits.
    QVERIFY(SceneNameChannel::socketPathFor(QString(4000, QLatin1Char('x'))).size() == path.size());
}

void TestSceneNameChannel::slowClientsNeverHoldTheWindow_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("loads");
    QTest::newRow("silent") << "silent" << false;
    QTest::newRow("a byte every 30 ms") << "trickle" << false;
    QTest::newRow("the whole path at once") << "whole" << true;
    QTest::newRow("the whole path, then gone") << "gone" << true;
}

// A client that sends nothing, or a byte at a time, once held the window for
// seconds. Now the event loop keeps running while the message comes, and the
// whole message is bounded.
void TestSceneNameChannel::slowClientsNeverHoldTheWindow()
{
    QFETCH(QString, client);
    QFETCH(bool, loads);
    const QString scene = m_dir->filePath(QStringLiteral("set.kx460"));
    touch(scene);
    QObject owner;
    SceneNameReceiver receiver(&owner, serverPath());
    // Set before any client connects. The silent client sends no bytes at all, so only a limit on
    // time can end its message.
    receiver.setMessageLimit(500);
    QVERIFY(receiver.isListening());
    QSignalSpy contacted(&receiver, &SceneNameReceiver::contacted);
    QSignalSpy loadScene(&receiver, &SceneNameReceiver::loadScene);

    QLocalSocket socket;
    socket.connectToServer(serverPath());
    QVERIFY(socket.waitForConnected(1000));
    const QByteArray message = QFile::encodeName(scene);
    qsizetype sent = 0;
    int ticks = 0;
    int ticksBeforeContact = -1;
    QTimer ticker;
    // The lambda holds references to locals, which is sound because the ticker is declared after
    // them all and so destroyed first.
    connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        // Every 30 ms until the answer comes.
        if (client == QLatin1String("trickle") && ticks % 2 == 0 && sent < message.size()
            && contacted.isEmpty())
            socket.write(message.mid(sent++, 1));
        // Keeps the count of the first tick that finds the contact made; -1 means there was none
        // yet. A blocked event loop doesn't save up missed timeouts, so a receiver that held the
        // thread would leave this number small.
        if (ticksBeforeContact < 0 && !contacted.isEmpty())
            ticksBeforeContact = ticks;
    });
    // A byte goes out on every second tick, so every 30 ms. With the limit of 500 read as
    // milliseconds, that is about 16 bytes and 33 ticks before the cut, which leaves room above
    // the 10 ticks asked for below.
    ticker.start(15);
    if (client == QLatin1String("whole") || client == QLatin1String("gone"))
        socket.write(message);
    if (client == QLatin1String("gone"))
        socket.disconnectFromServer();

    // Polls the spy instead of calling wait(), so it makes no difference whether the signal came
    // before or during this line.
    QTRY_VERIFY_WITH_TIMEOUT(!contacted.isEmpty(), 4000);
    QCOMPARE(loadScene.count(), loads ? 1 : 0);
    if (client == QLatin1String("gone"))
        return; // nobody is left to read the reply
    QTRY_VERIFY2_WITH_TIMEOUT(socket.bytesAvailable() > 0, qPrintable(socket.errorString()), 2000);
    QCOMPARE(socket.readAll(), QByteArray("ctrlDesk_KX460"));
    // The client doesn't close in the rows that get here, so this state can come only from the
    // receiver ending the connection after its reply.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 2000);
    if (client != QLatin1String("whole")) {
        // The window's own timers ran all along, and the message was cut at
        // its bound.
        QVERIFY(sent < message.size());
        // The number is stored by the tick after the contact, which may not have come yet when the
        // reply is read.
        QTRY_VERIFY(ticksBeforeContact >= 0);
        QVERIFY2(ticksBeforeContact > 10, qPrintable(QString::number(ticksBeforeContact)));
    }
}

void TestSceneNameChannel::senderForwardsAbsolutePath_data()
{
    // %1 stands for the temporary folder. This function runs before init() has made the folder for
    // the rows, so the test fills it in.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // relative to the temporary folder
    QTest::newRow("absolute with spaces")
        << QStringList{"prog", "%1/a b  c.kx460"} << "a b  c.kx460";
    // Neither this file nor its folder is created: the sender forwards a path without asking
    // whether it exists. That question is left to the receiver.
    QTest::newRow("relative") << QStringList{"prog", "sub dir/x.kx460"} << "sub dir/x.kx460";
    QTest::newRow("last of several")
        << QStringList{"prog", "%1/first.kx460", "%1/last.kx460"} << "last.kx460";
}

void TestSceneNameChannel::senderForwardsAbsolutePath()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%1"), m_dir->path());
    // Relative paths are taken from this process's folder.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process. The result of the wait is therefore kept in
    // a variable and the folder restored before any check that could return early.
    QVERIFY(QDir::setCurrent(m_dir->path()));

    QLocalServer server;
    QVERIFY(server.listen(serverPath()));
    QByteArray received;
    connect(&server, &QLocalServer::newConnection, this, [&] {
        QLocalSocket *peer = server.nextPendingConnection();
        peer->waitForReadyRead(5000);
        received = peer->readAll();
        peer->write("ctrlDesk_KX460");
        peer->flush();
    });
    SceneNameSender::Options options;
    options.serverPath = serverPath();
    options.arguments = arguments;
    SceneNameSender sender(options);
    // There is no start call: the sender gets to work once it is built. The spy is attached
    // afterwards, so finished has to come from the event loop and not from the constructor.
    QSignalSpy finished(&sender, &SceneNameSender::finished);
    const bool ended = finished.wait(5000);
    QDir::setCurrent(previous);
    QVERIFY(ended);
    QCOMPARE(QFile::decodeName(received), m_dir->filePath(expected));
    QCOMPARE(sender.sentPath(), m_dir->filePath(expected));
    QCOMPARE(finished.count(), 1);
}

void TestSceneNameChannel::senderEndsWithoutSending_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("serverThere");
    QTest::newRow("no argument") << QStringList{"prog"} << true;
    QTest::newRow("empty argument") << QStringList{"prog", ""} << true;
    QTest::newRow("no server") << QStringList{"prog", "/tmp/x.kx460"} << false;
    // 5001 characters, over the 4096 at which the test expects the warning.
    QTest::newRow("longer than a path") << QStringList{"prog", "/" + QString(5000, 'x')} << true;
}

void TestSceneNameChannel::senderEndsWithoutSending()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, serverThere);
    QLocalServer server;
    // Without listen() there is no socket file, and the spy on the idle server simply stays at
    // zero.
    if (serverThere)
        QVERIFY(server.listen(serverPath()));
    QSignalSpy connections(&server, &QLocalServer::newConnection);
    if (arguments.size() > 1 && arguments.last().size() > 4096)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scene path too long to forward"));

    SceneNameSender::Options options;
    options.serverPath = serverPath();
    options.arguments = arguments;
    SceneNameSender sender(options);
    QSignalSpy finished(&sender, &SceneNameSender::finished);
    QVERIFY(finished.wait(5000));
    QVERIFY(sender.sentPath().isEmpty());
    // Gives a connection that is still queued the chance to be reported. Without it, the zero
    // below could just mean that the server hadn't looked yet.
    QCoreApplication::processEvents();
    QCOMPARE(connections.count(), 0);
}

void TestSceneNameChannel::senderEndsAtOverallLimit()
{
    // A first instance that takes the path but never answers.
    QLocalServer server;
    QVERIFY(server.listen(serverPath()));
    SceneNameSender::Options options;
    options.serverPath = serverPath();
    options.arguments = QStringList{"prog", "/tmp/x.kx460"};
    // Well under the 5000 ms wait below, so a sender that ignored its limit would fail the test.
    options.overallLimitMs = 200;
    SceneNameSender sender(options);
    QSignalSpy finished(&sender, &SceneNameSender::finished);
    QVERIFY(finished.wait(5000));
    // The path counts as sent although no reply came, so sentPath() says what was handed over, not
    // that it was accepted.
    QCOMPARE(sender.sentPath(), QStringLiteral("/tmp/x.kx460"));
}

void TestSceneNameChannel::senderContactsWithoutPathWhenAsked()
{
    QObject owner;
    SceneNameReceiver receiver(&owner, serverPath());
    QSignalSpy contacted(&receiver, &SceneNameReceiver::contacted);
    QSignalSpy loadScene(&receiver, &SceneNameReceiver::loadScene);
    SceneNameSender::Options options;
    options.serverPath = serverPath();
    options.arguments = QStringList{"prog"};
    // With this option off, a start without an argument doesn't connect at all, as the "no
    // argument" row of senderEndsWithoutSending shows.
    options.contactWithoutPath = true;
    SceneNameSender sender(options);
    QVERIFY(contacted.wait(5000));
    QCOMPARE(loadScene.count(), 0);
}

void TestSceneNameChannel::senderAndReceiverTogether()
{
    const QString scene = m_dir->filePath(QStringLiteral("Live Set  (2).kx460"));
    touch(scene);
    QObject owner;
    SceneNameReceiver receiver(&owner, serverPath());
    QSignalSpy loadScene(&receiver, &SceneNameReceiver::loadScene);
    SceneNameSender::Options options;
    options.serverPath = serverPath();
    options.arguments = QStringList{"prog", scene};
    SceneNameSender sender(options);
    QSignalSpy finished(&sender, &SceneNameSender::finished);
    QVERIFY(finished.wait(5000));
    // The test waits for the sender, not for loadScene, so the receiver has to have emitted the
    // signal by the time the sender ends.
    QCOMPARE(loadScene.count(), 1);
    QCOMPARE(loadScene.first().first().toString(), scene);
}

// The locks are held by the objects, so first has to stay alive while second tries. Both belong to
// this process, and second must still be refused: a lock that one process could take twice would
// report First here.
void TestSceneNameChannel::instanceLockTellsFirstFromSecond()
{
    InstanceLock first(QStringLiteral("/opt/KX460/ctrldesk-kx460"));
    QCOMPARE(first.acquire(), InstanceLock::State::First);
    // Same path in other letter case: the same lock, as the rule lowers it.
    InstanceLock second(QStringLiteral("/opt/kx460/CTRLDESK-KX460"));
    QCOMPARE(second.acquire(), InstanceLock::State::Second);
    QCOMPARE(second.holderProcessId(), qint64(::getpid()));
    QCOMPARE(second.lockFilePath(), first.lockFilePath());
    InstanceLock elsewhere(QStringLiteral("/home/user/kx460/ctrldesk-kx460"));
    QCOMPARE(elsewhere.acquire(), InstanceLock::State::First);
    QVERIFY(elsewhere.lockFilePath() != first.lockFilePath());
}

void TestSceneNameChannel::sceneArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QStringList() << QString();
    QTest::newRow("program only") << QStringList{"prog"} << QString();
    QTest::newRow("existing file") << QStringList{"prog", "%1/a b.kx460"} << "%1/a b.kx460";
    // The first existing file is chosen here, while the sender forwards the last of several
    // arguments.
    QTest::newRow("first of two") << QStringList{"prog", "%1/a b.kx460", "%1/other.kx460"}
                                  << "%1/a b.kx460";
    QTest::newRow("missing file") << QStringList{"prog", "%1/missing.kx460"} << QString();
    // The argument becomes the temporary folder itself, which exists but is not a file.
    QTest::newRow("a folder") << QStringList{"prog", "%1"} << QString();
}

void TestSceneNameChannel::sceneArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    touch(m_dir->filePath(QStringLiteral("a b.kx460")));
    touch(m_dir->filePath(QStringLiteral("other.kx460")));
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%1"), m_dir->path());
    expected.replace(QStringLiteral("%1"), m_dir->path());
    QCOMPARE(StartUp::sceneArgument(arguments), expected);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestSceneNameChannel)
#include "tst_scenenamechannel.moc"
