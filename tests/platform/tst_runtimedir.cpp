// Which runtime folder the editor, the driver and the tools meet in: only a
// private folder of the user's is used, and one that another user made first,
// or that others may enter, is refused in favour of the next candidate.

#include "platform/PlatformNames.h"
#include "platform/RuntimeDir.h"
#include "platform/UserAccount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kxplatform;

namespace {

// The part of the shared folder's name after "runtime-". It has to match what runtimeDir() builds;
// otherwise the test prepares one folder while the code looks at another. The number of the
// effective user stands in when no account is found.
QString userName()
{
    const auto account = kxplatform::userWithId(::geteuid());
    return account ? QString::fromStdString(account->name) : QString::number(::geteuid());
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row starts with an empty base
// folder and its changes to the three variables do not reach the next one.
class TestRuntimeDir : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choosesThePrivateFolder_data();
    void choosesThePrivateFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Indexed by position in the names array, which init() and cleanup() spell out separately: the
    // order must stay the same in both.
    QByteArray m_saved[3];
};

void TestRuntimeDir::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const char *names[] = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
    for (int i = 0; i < 3; ++i)
        m_saved[i] = qgetenv(names[i]);
}

void TestRuntimeDir::cleanup()
{
    const char *names[] = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], m_saved[i]);
}

// A row describes the state of two candidates and the one that must win. "none" has the same setup
// as "open to everybody", except that the test also blocks the cache folder.
void TestRuntimeDir::choosesThePrivateFolder_data()
{
    QTest::addColumn<QString>("runtime"); // XDG_RUNTIME_DIR: "private", "0755", "unset"
    QTest::addColumn<QString>(
        "shared"); // <TMPDIR>/runtime-<user>: "missing", "0700", "0777", "file", "link"
    QTest::addColumn<QString>("expected"); // "runtime", "shared", "cache"
    // The open shared folder must not matter here: the session's folder comes first, so
    // runtimeDirProblem() has to stay empty.
    QTest::newRow("the session's folder") << "private"
                                          << "0777"
                                          << "runtime";
    QTest::newRow("session folder open to others") << "0755"
                                                   << "missing"
                                                   << "shared";
    QTest::newRow("no session folder: made here") << "unset"
                                                  << "missing"
                                                  << "shared";
    QTest::newRow("no session folder: ours already") << "unset"
                                                     << "0700"
                                                     << "shared";
    QTest::newRow("open to everybody") << "unset"
                                       << "0777"
                                       << "cache";
    QTest::newRow("a file in its place") << "unset"
                                         << "file"
                                         << "cache";
    // The link leads to a 0700 folder of the same user, so the link itself is the reason for the
    // refusal.
    QTest::newRow("a link to a private folder") << "unset"
                                                << "link"
                                                << "cache";
    QTest::newRow("nothing private anywhere") << "unset"
                                              << "0777"
                                              << "none";
}

void TestRuntimeDir::choosesThePrivateFolder()
{
    QFETCH(QString, runtime);
    QFETCH(QString, shared);
    QFETCH(QString, expected);
    const QString base = m_dir->path();
    const QString runtimePath = base + QStringLiteral("/run");
    const QString tmp = base + QStringLiteral("/tmp");
    const QString sharedPath = tmp + QStringLiteral("/runtime-") + userName();
    const QString cache = base + QStringLiteral("/cache");
    const QString cachePath = cache + QStringLiteral("/kx460-runtime");
    QVERIFY(QDir().mkpath(tmp));
    // World-writable with the sticky bit, as a system's /tmp is. An explicit chmod is needed
    // because the umask cuts the mode that mkpath() asks for.
    QCOMPARE(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);

    if (runtime == QLatin1String("unset")) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        QVERIFY(QDir().mkpath(runtimePath));
        QCOMPARE(::chmod(QFile::encodeName(runtimePath).constData(),
                         runtime == QLatin1String("0755") ? 0755 : 0700),
                 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));
    }
    const QByteArray sharedBytes = QFile::encodeName(sharedPath);
    if (shared == QLatin1String("0700") || shared == QLatin1String("0777")) {
        QVERIFY(QDir().mkpath(sharedPath));
        QCOMPARE(::chmod(sharedBytes.constData(), shared == QLatin1String("0700") ? 0700 : 0777),
                 0);
    } else if (shared == QLatin1String("file")) {
        QFile file(sharedPath);
        // Opening for writing is enough to create the empty file that occupies the folder's name.
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (shared == QLatin1String("link")) {
        const QString target = base + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(target));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0700), 0);
        QVERIFY(QFile::link(target, sharedPath));
    }
    // The rows share one process, so the variables must be in place before runtimeDir() is called,
    // and it has to look at them anew for each row.
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    if (expected == QLatin1String("none")) {
        QFile blocker(cache);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the cache folder would be
    }

    const QString chosen = QString::fromStdString(runtimeDir());
    if (expected == QLatin1String("none")) {
        // Nothing is used, every object's path is empty, and the reason is told.
        QCOMPARE(chosen, QString());
        QVERIFY(tokenLockPath("x").empty());
        QVERIFY(instanceLockPath("/opt/x").empty());
        // The reason must name the refused shared folder, so that a user knows which one to look
        // at.
        QVERIFY(QString::fromStdString(runtimeDirProblem()).contains(sharedPath));
        return;
    }
    const QString wanted = expected == QLatin1String("runtime") ? runtimePath
        : expected == QLatin1String("shared")                   ? sharedPath
                                                                : cachePath;
    QCOMPARE(chosen, wanted);
    struct stat st {
    };
    // lstat() does not follow links, so a link to a folder would fail the S_ISDIR check below.
    QCOMPARE(::lstat(QFile::encodeName(chosen).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QCOMPARE(st.st_uid, ::geteuid());
    // A refusal is said; an unset variable is no refusal.
    const bool refused = runtime == QLatin1String("0755") || expected == QLatin1String("cache");
    // "session folder open to others" expects a reason although the shared folder then serves; "no
    // session folder: made here" expects none. The "none" row has already returned.
    QCOMPARE(!runtimeDirProblem().empty(), refused);
    // Every object of the family follows.
    QVERIFY(QString::fromStdString(tokenLockPath("x")).startsWith(chosen + QLatin1Char('/')));
    // A refused shared folder keeps what it had.
    if (shared == QLatin1String("0777")) {
        // The code may pass over a folder that is open to others but must not tighten its mode.
        // This also holds for the first row, where the session's folder won.
        QCOMPARE(::lstat(sharedBytes.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0777);
    }
}

QTEST_GUILESS_MAIN(TestRuntimeDir)
#include "tst_runtimedir.moc"
