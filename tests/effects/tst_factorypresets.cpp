// The reverbs' factory presets: where they are looked for, that the build
// put every preset of the table there, that a reverb lists the presets it
// can load (and only those), and that a listed preset loads the settings it
// is named for.

#include "InProcessDevice.h"
#include "effects/EffectHost.h"
#include "effects/EffectPluginLoader.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectOrbZ.h"
#include "effects/PresetFile.h"
#include "effects/PresetListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The names the table gives a reverb type.
QStringList namesInTable(int type)
{
    QFile table(qEnvironmentVariable("KX460_SOURCE_DIR") + "/plugins/orbz/factory-presets.table");
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString kind = QStringList{"Hall", "Room", "Plate"}.at(type);
    QStringList names;
    for (const QString &line : QString::fromUtf8(table.readAll()).split('\n')) {
        const QStringList columns = line.split('|');
        if (!line.startsWith('#') && columns.size() == 3 && columns[0].trimmed() == kind)
            names << columns[1].trimmed();
    }
    names.sort();
    return names;
}

QStringList texts(const QList<PresetListing::Item> &items)
{
    QStringList names;
    for (const PresetListing::Item &item : items)
        names << item.text;
    names.sort();
    return names;
}

} // namespace

class TestFactoryPresets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderOfEachReverb_data();
    void folderOfEachReverb();
    void listsWhatTheReverbLoads();
    void presetLoadsItsSettings_data();
    void presetLoadsItsSettings();

private:
    IKXEffect *reverb(int type) const;
    QList<LoadedEffectPlugin> m_plugins;
};

void TestFactoryPresets::initTestCase()
{
    m_plugins = EffectPluginLoader::loadFolder(qEnvironmentVariable("KX460_BIN_DIR") + "/fx");
    QVERIFY(!m_plugins.isEmpty());
}

IKXEffect *TestFactoryPresets::reverb(int type) const
{
    for (const LoadedEffectPlugin &p : m_plugins)
        if (p.editsReverb(type))
            return p.effect;
    return nullptr;
}

void TestFactoryPresets::folderOfEachReverb_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("hall") << 0 << "ORB-Z Hall";
    QTest::newRow("room") << 1 << "ORB-Z Room";
    QTest::newRow("plate") << 2 << "ORB-Z Plate";
}

void TestFactoryPresets::folderOfEachReverb()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(PresetListing::reverbTypeName(type), name);
    // The build tree's share folder, found from the program's folder.
    const QString expected = QDir::cleanPath(qEnvironmentVariable("KX460_BIN_DIR") + "/../share")
        + "/PLX3 Presets/Quellmar Media Technologies/" + name;
    QCOMPARE(PresetListing::factoryPresetFolder(type), expected);

    IKXEffect *effect = reverb(type);
    QVERIFY(effect);
    QList<Quellmar::FUID> accepted;
    effect->acceptedClassIds(accepted);
    const QList<PresetListing::Item> items = PresetListing::presetsIn(expected, accepted);
    const QStringList names = namesInTable(type);
    QVERIFY(names.size() >= 3);
    QCOMPARE(texts(items), names);
    for (const PresetListing::Item &item : items)
        QCOMPARE(item.path, expected + '/' + item.text + ".plxpreset");
}

void TestFactoryPresets::listsWhatTheReverbLoads()
{
    QTemporaryDir dir;
    const QString hallFolder = PresetListing::factoryPresetFolder(0);
    // A Hall preset, a copy of it under a capitalised extension, a channel
    // strip's preset, a damaged file and a text file.
    QVERIFY(QFile::copy(hallFolder + "/Cathedral.plxpreset", dir.filePath("Cathedral.plxpreset")));
    QVERIFY(
        QFile::copy(hallFolder + "/Vocal Hall.plxpreset", dir.filePath("Loud Vocal.PLXPRESET")));
    Quellmar::FUID strip;
    for (const LoadedEffectPlugin &p : m_plugins)
        if (p.editsChannelEffect(0))
            strip = p.effect->classId();
    QFile foreign(hallFolder + "/Cathedral.plxpreset");
    QVERIFY(foreign.open(QIODevice::ReadOnly));
    QByteArray bytes = foreign.readAll();
    bytes.replace(8, 32, QByteArray::fromStdString(strip.toString()));
    QFile out(dir.filePath("Strip.plxpreset"));
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    QFile damaged(dir.filePath("Broken.plxpreset"));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("PLX3 and nothing more") > 0);
    damaged.close();

    QList<Quellmar::FUID> room;
    reverb(1)->acceptedClassIds(room);
    QCOMPARE(texts(PresetListing::presetsIn(dir.path(), room)),
             (QStringList{"Cathedral", "Loud Vocal"}));
    QList<Quellmar::FUID> onlyStrip{strip};
    QCOMPARE(texts(PresetListing::presetsIn(dir.path(), onlyStrip)), QStringList{"Strip"});

    // Files already in the list are not added twice, however the path that
    // names them is spelt; names that differ in letter case are other files.
    const QList<PresetListing::Item> present{{"Cathedral", dir.filePath("Cathedral.plxpreset")}};
    QCOMPARE(texts(PresetListing::presetsIn(dir.path(), room, present)), QStringList{"Loud Vocal"});
    QVERIFY(PresetListing::sameFile(dir.filePath("x/../Cathedral.plxpreset"),
                                    dir.filePath("Cathedral.plxpreset")));
    QVERIFY(PresetListing::sameFile("/no/such/x/../A.plxpreset", "/no/such/A.plxpreset"));
    QVERIFY(!PresetListing::sameFile("/no/such/A.plxpreset", "/no/such/a.PLXPRESET"));
    QVERIFY(PresetListing::presetsIn(dir.filePath("missing"), room).isEmpty());
}

void TestFactoryPresets::presetLoadsItsSettings_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("concert hall time") << 0 << "Concert Hall" << 106 << "2.8s";
    QTest::newRow("cathedral pre-delay") << 0 << "Cathedral" << 300 << "45ms";
    QTest::newRow("drum room size") << 1 << "Drum Room" << 306 << "35%";
    QTest::newRow("vocal booth low cut") << 1 << "Vocal Booth" << 302 << "200Hz";
    QTest::newRow("bright plate without early reflections")
        << 2 << "Bright Vocal Plate" << 305 << "-inf";
    QTest::newRow("long shimmer high cut") << 2 << "Long Shimmer" << 303 << "16kHz";
}

void TestFactoryPresets::presetLoadsItsSettings()
{
    QFETCH(int, type);
    QFETCH(QString, preset);
    QFETCH(int, id);
    QFETCH(QString, text);
    InProcessDevice device;
    IKXEffect *effect = reverb(type);
    QVERIFY(effect);
    effect->setDriver(device.device());
    effect->setTarget(0);
    const std::string path =
        QFile::encodeName(PresetListing::factoryPresetFolder(type) + '/' + preset + ".plxpreset")
            .toStdString();
    const bool loaded = Quellmar::Plx::PresetFile::loadPresetFromFile(*effect->component(), path,
                                                                      effect->classId());
    const QString got = device.text(uint16_t(id), 0, device.get(uint16_t(id), 0));
    effect->setDriver(nullptr);
    QVERIFY(loaded);
    QCOMPARE(got, text);
}

QTEST_MAIN(TestFactoryPresets)

#include "tst_factorypresets.moc"
