/*
 * Checks the settings stores, the folder lookups and path creation against real files and
 * environment variables. The store tests write through one QSettings object, end it, and read
 * through another or through FamilySettings. Stored values outlive a test function, so each test
 * or data row first sets, removes or clears the keys it depends on. initTestCase must succeed
 * before anything else runs, because later tests clear stores and delete whole folders below the
 * paths the environment gives.
 */
#include "app/AppFolders.h"
#include "app/FamilySettings.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs with private XDG_CONFIG_HOME, XDG_DATA_HOME and HOME (tests/run-isolated.sh).
class TestMySettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storeIsTheEditorsNativeUserStore();
    void keysRoundTripAcrossInstances();
    void missingKeysGiveDefaults();
    void useDriverIsReadAnew_data();
    void useDriverIsReadAnew();
    void devicePrefixSources_data();
    void devicePrefixSources();
    void appDataFolderIsCreatedWithEveryLevel();
    void documentsFolder_data();
    void documentsFolder();
    void makePath_data();
    void makePath();

private:
    QString m_home;
};

void TestMySettings::initTestCase()
{
    // A failure here makes Qt Test skip the remaining test functions, so none of the clearing and
    // deleting below can reach a user's own files.
    QVERIFY2(qEnvironmentVariableIsSet("KX460_TEST_SANDBOX"), "run through tests/run-isolated.sh");
    // Kept for documentsFolder, which compares against it before deleting anything.
    m_home = qEnvironmentVariable("HOME");
}

void TestMySettings::storeIsTheEditorsNativeUserStore()
{
    MySettings settings;
    QCOMPARE(settings.organizationName(), QStringLiteral("Varnak"));
    QCOMPARE(settings.applicationName(), QStringLiteral("ctrlDesk KX460"));
    QCOMPARE(settings.format(), QSettings::NativeFormat);
    QCOMPARE(settings.scope(), QSettings::UserScope);
    // The path is built from the organization and application names, so a change to either makes
    // the program read another file and find none of the stored preferences.
    QCOMPARE(settings.fileName(),
             qEnvironmentVariable("XDG_CONFIG_HOME")
                 + QStringLiteral("/Varnak/ctrlDesk KX460.conf"));
    QVERIFY(settings.parent() == nullptr);
}

void TestMySettings::keysRoundTripAcrossInstances()
{
    {
        // The inner block destroys the writer, which flushes its pending changes, before the
        // reader is constructed.
        MySettings settings;
        settings.setValue(PreferenceKeys::kX, 120);
        settings.setValue(PreferenceKeys::kY, -40);
        settings.setValue(PreferenceKeys::kWorkingFolder, QStringLiteral("/tmp/scenes with space"));
        settings.setValue(PreferenceKeys::kDownload, QStringLiteral("/tmp/dl"));
        settings.beginGroup(PreferenceKeys::kFxGroup);
        settings.beginGroup(PreferenceKeys::fxSubgroup(0));
        // The same key as above, but inside two groups: it is stored as FX/FX0/x, so the 120 at
        // the top level must survive next to this 7.
        settings.setValue(PreferenceKeys::kX, 7);
        settings.setValue(PreferenceKeys::fxWorkingFolderKey(3), QStringLiteral("/tmp/presets"));
        // Leaves FX0 but stays in FX, so the next group opens beside it as FX/ORBZ and not as
        // FX/FX0/ORBZ.
        settings.endGroup();
        settings.beginGroup(PreferenceKeys::kReverbSubgroup);
        settings.setValue(PreferenceKeys::kY, 9);
        settings.endGroup();
        settings.endGroup();
    }
    MySettings settings;
    QCOMPARE(settings.value(PreferenceKeys::kX).toInt(), 120);
    QCOMPARE(settings.value(PreferenceKeys::kY).toInt(), -40);
    QCOMPARE(settings.value(PreferenceKeys::kWorkingFolder).toString(),
             QStringLiteral("/tmp/scenes with space"));
    QCOMPARE(settings.value(PreferenceKeys::kDownload).toString(), QStringLiteral("/tmp/dl"));
    // Read by the full path in plain text and not through the constants, so a changed group or key
    // name fails here even if writer and reader still agree.
    QCOMPARE(settings.value(QStringLiteral("FX/FX0/x")).toInt(), 7);
    QCOMPARE(settings.value(QStringLiteral("FX/FX0/WorkingFolder3")).toString(),
             QStringLiteral("/tmp/presets"));
    QCOMPARE(settings.value(QStringLiteral("FX/ORBZ/y")).toInt(), 9);
    settings.clear();
}

void TestMySettings::missingKeysGiveDefaults()
{
    MySettings settings;
    settings.clear();
    // The fallback is the largest int, which keeps a missing position apart from stored ones such
    // as 0 or -40.
    QCOMPARE(settings.value(PreferenceKeys::kX, PreferenceKeys::kNoPosition).toInt(), 2147483647);
    QVERIFY(settings.value(PreferenceKeys::kWorkingFolder).toString().isEmpty());
    // A value of the wrong type reads as 0.
    settings.setValue(PreferenceKeys::kX, QStringLiteral("left"));
    // The key exists, so value() ignores the fallback; the 0 comes from toInt() failing on "left".
    QCOMPARE(settings.value(PreferenceKeys::kX, PreferenceKeys::kNoPosition).toInt(), 0);
    settings.clear();
}

void TestMySettings::useDriverIsReadAnew_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    // An invalid QVariant stands for a missing key, which counts as on. Text that is no number
    // counts as off instead, because the key is there and converts to 0.
    QTest::newRow("missing") << QVariant() << 1;
    QTest::newRow("off") << QVariant(0) << 0;
    QTest::newRow("on") << QVariant(1) << 1;
    QTest::newRow("not a number") << QVariant(QStringLiteral("yes")) << 0;
}

void TestMySettings::useDriverIsReadAnew()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    {
        // Written by another program: a store object of its own.
        QSettings family(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Varnak"),
                         QStringLiteral("RU Daviza"));
        // The store still holds the value of the previous row, so the "missing" row has to remove
        // the key and cannot just skip the write.
        if (stored.isValid())
            family.setValue(QStringLiteral("useDriver"), stored);
        else
            family.remove(QStringLiteral("useDriver"));
    }
    // All rows run in one process and expect 1, 0, 1, 0 in turn, so a value remembered from an
    // earlier call would fail at the second row.
    QCOMPARE(FamilySettings::useDriver(), expected);
}

void TestMySettings::devicePrefixSources_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // An empty string means that the source is absent. The order is environment first, then the
    // stored value, then the built-in prefix.
    QTest::newRow("default") << QString() << QString() << "com.varnak.kx460";
    QTest::newRow("stored") << QString() << "org.example.kx"
                            << "org.example.kx";
    QTest::newRow("environment wins") << "test.prefix"
                                      << "org.example.kx"
                                      << "test.prefix";
}

void TestMySettings::devicePrefixSources()
{
    QFETCH(QString, environment);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("KX460_DEVICE_PREFIX");
    {
        QSettings family(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Varnak"),
                         QStringLiteral("RU Daviza"));
        if (stored.isEmpty())
            family.remove(QStringLiteral("DevicePrefix"));
        else
            family.setValue(QStringLiteral("DevicePrefix"), stored);
    }
    if (environment.isEmpty())
        qunsetenv("KX460_DEVICE_PREFIX");
    else
        qputenv("KX460_DEVICE_PREFIX", environment.toUtf8());
    // Read into a local so that the environment is put back before QCOMPARE, which returns from
    // the function on a mismatch and would leave the row's prefix set.
    const QString prefix = FamilySettings::devicePrefix();
    qputenv("KX460_DEVICE_PREFIX", saved);
    QCOMPARE(prefix, expected);
}

void TestMySettings::appDataFolderIsCreatedWithEveryLevel()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // Deletes the parent level too, so that appDataFolder has two levels to create and not just
    // the last.
    QDir(dataHome + QStringLiteral("/Varnak")).removeRecursively();
    const QString folder = NS_KXUtilities::appDataFolder();
    QCOMPARE(folder, dataHome + QStringLiteral("/Varnak/RU Daviza"));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(NS_KXUtilities::appDataFolder(), folder); // existing: same answer
}

void TestMySettings::documentsFolder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("the documents folder exists") << true;
    QTest::newRow("a fresh home without it") << false;
}

void TestMySettings::documentsFolder()
{
    QFETCH(bool, exists);
    // The folder the platform names, whether it is there or not.
    const QString named = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Guards the recursive delete below: a failed check returns from the function at once. The
    // added slash keeps a sibling such as /tmp/home2 from passing as a folder inside /tmp/home.
    QVERIFY2(named.startsWith(m_home + QLatin1Char('/')), qPrintable(named));
    if (exists)
        QVERIFY(QDir().mkpath(named));
    else
        QVERIFY(QDir(named).removeRecursively());

    const QString documents = NS_KXUtilities::documentsFolder();
    QVERIFY(QDir::isAbsolutePath(documents));
    // Without the named folder the answer falls back to the home folder, so callers get an
    // existing directory in both rows.
    QCOMPARE(documents, exists ? named : QDir::homePath());
    QVERIFY(QFileInfo(documents).isDir());
}

void TestMySettings::makePath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("created");
    QTest::newRow("one level") << "a" << true;
    QTest::newRow("three levels") << "b/c/d" << true;
    // Cleans to e/g; the f level is cancelled by the dot-dot.
    QTest::newRow("dot and dot-dot") << "e/./f/../g" << true;
    QTest::newRow("doubled separators") << "h//i///j" << true;
    QTest::newRow("existing") << "." << true;
    // "file" is the regular file that makePath() creates first, so no directory can be made below
    // it and the call has to report false.
    QTest::newRow("below a file") << "file/k" << false;
}

void TestMySettings::makePath()
{
    QFETCH(QString, relative);
    QFETCH(bool, created);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = dir.path() + QLatin1Char('/') + relative;
    QCOMPARE(NS_KXUtilities::makePath(path), created);
    // Cleaned first because the raw e/./f/../g resolves only if e/f exists too, and the test does
    // not ask for that.
    QCOMPARE(QFileInfo(QDir::cleanPath(path)).isDir(), created);
}

QTEST_GUILESS_MAIN(TestMySettings)
#include "tst_mysettings.moc"
