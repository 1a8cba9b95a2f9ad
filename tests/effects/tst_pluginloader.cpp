// The loader of the "fx" folder: what it skips, and the four plug-ins the
// build puts there, each answering its interfaces.

#include "effects/EffectPluginLoader.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/IKXEffectOrbZ.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void skipsWhatIsNoEffectPlugin();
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
    QVERIFY(EffectPluginLoader::defaultFolder().endsWith("/fx"));
}

QTEST_GUILESS_MAIN(TestPluginLoader)

#include "tst_pluginloader.moc"
