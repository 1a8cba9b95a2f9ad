// The loader of the "fx" folder: what it skips, and a library that crashes
// the program while it loads, which is never loaded again. The crash runs in
// a child: this program started again with the folder to load.

#include "effects/EffectPluginLoader.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/IKXEffectOrbZ.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

const char kLoadFolderVariable[] = "KX460_TEST_LOAD_FX_FOLDER";

// The child's work: load the folder, print one line per plug-in and per
// failure, end normally.
int loadAndReport(const QString &folder)
{
    for (const LoadedEffectPlugin &plugin : EffectPluginLoader::loadFolder(folder))
        std::printf("loaded %s\n", qPrintable(QFileInfo(plugin.path).fileName()));
    for (const EffectPluginLoader::Failure &failure : EffectPluginLoader::failures(folder))
        std::printf("failed %s\n", qPrintable(QFileInfo(failure.path).fileName()));
    return 0;
}

struct ChildRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    QStringList lines;
};

ChildRun loadInChild(const QString &folder)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLoadFolderVariable), folder);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    ChildRun run;
    if (!child.waitForFinished(30000))
        return run;
    run.status = child.exitStatus();
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.lines.sort();
    return run;
}

} // namespace

class TestPluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void skipsWhatIsNoEffectPlugin();
    void pluginThatCrashedIsNotLoadedAgain();
};

void TestPluginLoader::skipsWhatIsNoEffectPlugin()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A text file, an empty file named like a library, a real shared library
    // that is no Qt plug-in, and a folder.
    QFile text(dir.filePath("readme.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a plug-in\n");
    text.close();
    QFile empty(dir.filePath("libempty.so"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QString driver = qEnvironmentVariable("KX460_BIN_DIR") + "/libkx460mixer.so";
    QVERIFY2(QFile::copy(driver, dir.filePath("libkx460mixer.so")), qPrintable(driver));
    QVERIFY(QDir(dir.path()).mkdir("sub.so"));

    QVERIFY(EffectPluginLoader::loadFolder(dir.path()).isEmpty());
    QVERIFY(EffectPluginLoader::loadFolder(dir.filePath("missing")).isEmpty());
    // The two libraries that do not load are reported, with the loader's reason.
    QStringList failed;
    for (const EffectPluginLoader::Failure &failure : EffectPluginLoader::failures(dir.path())) {
        failed.append(QFileInfo(failure.path).fileName());
        QVERIFY(!failure.reason.isEmpty());
        QVERIFY(!failure.crashedBefore);
    }
    failed.sort();
    QCOMPARE(failed, (QStringList{"libempty.so", "libkx460mixer.so"}));
    QVERIFY(EffectPluginLoader::defaultFolder().endsWith("/fx"));
}

void TestPluginLoader::pluginThatCrashedIsNotLoadedAgain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = qEnvironmentVariable("KX460_BIN_DIR") + "/fx/libkxfx_chstrip.so";
    QVERIFY(QFile::copy(good, dir.filePath("libkxfx_chstrip.so")));
    QVERIFY(QFile::copy(QStringLiteral(KX_CRASHING_PLUGIN), dir.filePath("libcrash.so")));

    // The first load dies with the library.
    const ChildRun first = loadInChild(dir.path());
    QCOMPARE(first.status, QProcess::CrashExit);

    // The next start leaves it out, says so, and loads the rest; and so does
    // every start after it.
    for (int run = 0; run < 2; ++run) {
        const ChildRun next = loadInChild(dir.path());
        QCOMPARE(next.status, QProcess::NormalExit);
        QCOMPARE(next.lines, (QStringList{"failed libcrash.so", "loaded libkxfx_chstrip.so"}));
    }

    // A new library under the name is tried again.
    QVERIFY(QFile::remove(dir.filePath("libcrash.so")));
    QVERIFY(QFile::copy(qEnvironmentVariable("KX460_BIN_DIR") + "/fx/libkxfx_orbz_hall.so",
                        dir.filePath("libcrash.so")));
    const ChildRun replaced = loadInChild(dir.path());
    QCOMPARE(replaced.status, QProcess::NormalExit);
    QCOMPARE(replaced.lines, (QStringList{"loaded libcrash.so", "loaded libkxfx_chstrip.so"}));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = qEnvironmentVariable(kLoadFolderVariable);
    if (!folder.isEmpty())
        return loadAndReport(folder);
    TestPluginLoader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pluginloader.moc"
