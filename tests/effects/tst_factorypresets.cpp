// The factory presets of the reverbs and of the channel strip: where they
// are looked for, that the build put every preset of the tables there, that
// a reverb lists the presets it can load (and only those), that a listed
// preset loads the settings it is named for, and every channel-strip preset
// every value of its row.

#include "InProcessDevice.h"
#include "device/EffectParamIds.h"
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
    // Both tables are read from the source tree and the presets from the build tree, so a preset
    // the build left out shows as a difference between the two.
    QFile table(qEnvironmentVariable("KX460_SOURCE_DIR") + "/plugins/orbz/factory-presets.table");
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The type is the index into this list, 0 for Hall up to 2 for Plate; at() asserts on any
    // other number.
    const QString kind = QStringList{"Hall", "Room", "Plate"}.at(type);
    QStringList names;
    for (const QString &line : QString::fromUtf8(table.readAll()).split('\n')) {
        const QStringList columns = line.split('|');
        // A row counts only with exactly three columns, so blank lines drop out, and so would a
        // row with a further '|' in its last column.
        if (!line.startsWith('#') && columns.size() == 3 && columns[0].trimmed() == kind)
            names << columns[1].trimmed();
    }
    // Sorted the same way as texts(), so that the two lists can be compared whatever order the
    // table or the folder has.
    names.sort();
    return names;
}

// The channel strip's rows: name and its key=value settings.
QList<QPair<QString, QStringList>> channelStripRows()
{
    QFile table(qEnvironmentVariable("KX460_SOURCE_DIR")
                + "/plugins/chstrip/factory-presets.table");
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QPair<QString, QStringList>> rows;
    for (const QString &line : QString::fromUtf8(table.readAll()).split('\n')) {
        const QStringList columns = line.split('|');
        // The settings are split at spaces, so a single value cannot contain one: "a=1 b=2"
        // becomes the two entries "a=1" and "b=2".
        if (!line.startsWith('#') && columns.size() == 3 && columns[0].trimmed() == "Ch.Strip")
            rows.append({columns[1].trimmed(), columns[2].split(' ', Qt::SkipEmptyParts)});
    }
    return rows;
}

// The table's keys, as the device's parameters of a unit.
const QHash<QString, uint16_t> kStripKeys = {
    {"gain", kxdriver::kChStripInputGain},
    {"eq", kxdriver::kChStripEqOn},
    {"low", kxdriver::kChStripEqLowGain},
    {"low-freq", kxdriver::kChStripEqLowFreq},
    {"low-q", kxdriver::kChStripEqLowQ},
    {"mid", kxdriver::kChStripEqMidGain},
    {"mid-freq", kxdriver::kChStripEqMidFreq},
    {"mid-q", kxdriver::kChStripEqMidQ},
    {"high", kxdriver::kChStripEqHighGain},
    {"high-freq", kxdriver::kChStripEqHighFreq},
    {"high-q", kxdriver::kChStripEqHighQ},
    {"comp", kxdriver::kChStripCompOn},
    {"threshold", kxdriver::kChStripCompThreshold},
    {"ratio", kxdriver::kChStripCompRatio},
    {"attack", kxdriver::kChStripCompAttack},
    {"release", kxdriver::kChStripCompRelease},
    {"makeup", kxdriver::kChStripCompMakeup},
    {"gate", kxdriver::kChStripGateOn},
    {"gate-threshold", kxdriver::kChStripGateThreshold},
    {"blend", kxdriver::kChStripBlend},
    {"output", kxdriver::kChStripOutputGain},
};

// Reduces a listing to its sorted names. Duplicates stay in, so a preset listed twice makes a
// comparison fail.
QStringList texts(const QList<PresetListing::Item> &items)
{
    QStringList names;
    for (const PresetListing::Item &item : items)
        names << item.text;
    names.sort();
    return names;
}

} // namespace

// The plugins are loaded once and their effects shared by the tests, so a test that gives an
// effect a driver has to take it away again before its device is gone.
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
    void channelStripFolderHoldsTheTable();
    void channelStripPresetLoadsItsRow_data();
    void channelStripPresetLoadsItsRow();

private:
    // Gives the first loaded effect that edits this reverb type, or null if there is none; callers
    // use the pointer but do not delete it.
    IKXEffect *reverb(int type) const;
    IKXEffect *channelStrip() const;
    QList<LoadedEffectPlugin> m_plugins;
};

void TestFactoryPresets::initTestCase()
{
    m_plugins = EffectPluginLoader::loadFolder(qEnvironmentVariable("KX460_BIN_DIR") + "/fx");
    // A failure here keeps Qt Test from running the other tests, which would find no effect to
    // work with.
    QVERIFY(!m_plugins.isEmpty());
}

IKXEffect *TestFactoryPresets::reverb(int type) const
{
    for (const LoadedEffectPlugin &p : m_plugins)
        if (p.editsReverb(type))
            return p.effect;
    return nullptr;
}

IKXEffect *TestFactoryPresets::channelStrip() const
{
    for (const LoadedEffectPlugin &p : m_plugins)
        if (p.editsChannelEffect(0))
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
    // Checked by itself first, since the same name is the last part of the folder compared below.
    QCOMPARE(PresetListing::reverbTypeName(type), name);
    // The build tree's share folder, found from the program's folder.
    const QString expected = QDir::cleanPath(qEnvironmentVariable("KX460_BIN_DIR") + "/../share")
        + "/PLX3 Presets/Quellmar Media Technologies/" + name;
    // The paths are compared as strings, so the expected one is cleaned: "/b/bin/../share" becomes
    // "/b/share".
    QCOMPARE(PresetListing::factoryPresetFolder(type), expected);

    IKXEffect *effect = reverb(type);
    QVERIFY(effect);
    QList<Quellmar::FUID> accepted;
    effect->acceptedClassIds(accepted);
    const QList<PresetListing::Item> items = PresetListing::presetsIn(expected, accepted);
    const QStringList names = namesInTable(type);
    // Without this, a table that could not be read and an empty folder would compare as equal.
    QVERIFY(names.size() >= 3);
    // Fails in both directions: on a row of the table with no file, and on a listed file with no
    // row.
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
    // The strip's own class id is needed twice: to forge a preset file below, and to ask for a
    // listing of that class alone.
    for (const LoadedEffectPlugin &p : m_plugins)
        if (p.editsChannelEffect(0))
            strip = p.effect->classId();
    QFile foreign(hallFolder + "/Cathedral.plxpreset");
    QVERIFY(foreign.open(QIODevice::ReadOnly));
    QByteArray bytes = foreign.readAll();
    // Overwrites the 32 bytes from offset 8, where the file carries its class id as text. The rest
    // stays a Hall preset, so only the id can decide who lists it.
    bytes.replace(8, 32, QByteArray::fromStdString(strip.toString()));
    QFile out(dir.filePath("Strip.plxpreset"));
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    // Closing flushes the buffered bytes, so the listing below reads a complete file.
    out.close();
    QFile damaged(dir.filePath("Broken.plxpreset"));
    // These 21 bytes begin like a preset but end before byte 40, where the class id would be
    // complete.
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("PLX3 and nothing more") > 0);
    damaged.close();

    QList<Quellmar::FUID> room;
    // The files are Hall presets and the Room reverb is asked on purpose: what counts is the ids
    // an effect accepts, not the type a preset was made for.
    reverb(1)->acceptedClassIds(room);
    QCOMPARE(texts(PresetListing::presetsIn(dir.path(), room)),
             (QStringList{"Cathedral", "Loud Vocal"}));
    QList<Quellmar::FUID> onlyStrip{strip};
    // The same folder with another id gives the complementary result, and the damaged file is in
    // neither list.
    QCOMPARE(texts(PresetListing::presetsIn(dir.path(), onlyStrip)), QStringList{"Strip"});

    // Files already in the list are not added twice, however the path that
    // names them is spelt; names that differ in letter case are other files.
    const QList<PresetListing::Item> present{{"Cathedral", dir.filePath("Cathedral.plxpreset")}};
    QCOMPARE(texts(PresetListing::presetsIn(dir.path(), room, present)), QStringList{"Loud Vocal"});
    // The folder "x" was never created, so the ".." has to be resolved in the text of the path and
    // not on the disk.
    QVERIFY(PresetListing::sameFile(dir.filePath("x/../Cathedral.plxpreset"),
                                    dir.filePath("Cathedral.plxpreset")));
    QVERIFY(PresetListing::sameFile("/no/such/x/../A.plxpreset", "/no/such/A.plxpreset"));
    QVERIFY(!PresetListing::sameFile("/no/such/A.plxpreset", "/no/such/a.PLXPRESET"));
    // A folder that does not exist gives an empty list, not an error.
    QVERIFY(PresetListing::presetsIn(dir.filePath("missing"), room).isEmpty());
}

void TestFactoryPresets::presetLoadsItsSettings_data()
{
    // Each row names one device parameter by number and the text the device should show for it
    // after the load.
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
    // Driver and target are set before the load, because the test expects the loaded values to
    // arrive at this device, on unit 0.
    effect->setDriver(device.device());
    effect->setTarget(0);
    const std::string path =
        QFile::encodeName(PresetListing::factoryPresetFolder(type) + '/' + preset + ".plxpreset")
            .toStdString();
    const bool loaded = Quellmar::Plx::PresetFile::loadPresetFromFile(*effect->component(), path,
                                                                      effect->classId());
    // Reads the value back from the device, not from the effect, and turns it into the device's
    // own text, such as "2.8s".
    const QString got = device.text(uint16_t(id), 0, device.get(uint16_t(id), 0));
    // Detached before any check of the result: a failing QVERIFY returns at once, and the shared
    // effect would keep a pointer to a device that is destroyed with this function.
    effect->setDriver(nullptr);
    QVERIFY(loaded);
    QCOMPARE(got, text);
}

void TestFactoryPresets::channelStripFolderHoldsTheTable()
{
    const QString expected = QDir::cleanPath(qEnvironmentVariable("KX460_BIN_DIR") + "/../share")
        + "/PLX3 Presets/Quellmar Media Technologies/Tonal Focus Blend Ch.Strip";
    QCOMPARE(PresetListing::channelFactoryPresetFolder(0), expected);
    IKXEffect *effect = channelStrip();
    QVERIFY(effect);
    QList<Quellmar::FUID> accepted;
    effect->acceptedClassIds(accepted);
    QStringList names;
    for (const auto &row : channelStripRows())
        names << row.first;
    names.sort();
    // At least the strip's usual sources, each once.
    for (const char *name :
         {"Lead Vocal", "Backing Vocal", "Spoken Word", "Kick", "Snare", "Overheads", "Bass DI",
          "Acoustic Guitar", "Electric Guitar Amp", "Keys", "Brass", "Flat"})
        QVERIFY2(names.count(QLatin1String(name)) == 1, name);
    // Compares with the whole table, so the names above are a minimum and further rows are covered
    // too.
    QCOMPARE(texts(PresetListing::presetsIn(expected, accepted)), names);
    // No reverb lists them.
    QList<Quellmar::FUID> hall;
    reverb(0)->acceptedClassIds(hall);
    // The folder is known to hold presets at this point, so an empty list means they were turned
    // down by class id.
    QVERIFY(PresetListing::presetsIn(expected, hall).isEmpty());
}

void TestFactoryPresets::channelStripPresetLoadsItsRow_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QStringList>("settings");
    // Makes one test row per table row, so a preset added to the table is tested without a change
    // here.
    for (const auto &row : channelStripRows())
        QTest::newRow(qPrintable(row.first)) << row.first << row.second;
}

// Every value of the row, as the device parses what the table says, is on
// the unit after the load; a value the row leaves out is the default.
void TestFactoryPresets::channelStripPresetLoadsItsRow()
{
    QFETCH(QString, preset);
    QFETCH(QStringList, settings);
    constexpr uint16_t kUnit = 3;
    InProcessDevice device;
    IKXEffect *effect = channelStrip();
    QVERIFY(effect);
    // Start away from the defaults, so that a value the preset did not set shows.
    for (uint16_t id = kxdriver::kChStripFirstId; id < kxdriver::kChStripGainReduction; ++id)
        device.set(id, kUnit, device.defaultValue(id, kUnit) == 0 ? 1 : 0);
    effect->setDriver(device.device());
    effect->setTarget(kUnit);
    const std::string path = QFile::encodeName(PresetListing::channelFactoryPresetFolder(0) + '/'
                                               + preset + ".plxpreset")
                                 .toStdString();
    const bool loaded = Quellmar::Plx::PresetFile::loadPresetFromFile(*effect->component(), path,
                                                                      effect->classId());
    // Detached ahead of the checks for the same reason as in presetLoadsItsSettings().
    effect->setDriver(nullptr);
    QVERIFY(loaded);
    QSet<uint16_t> set;
    for (const QString &setting : settings) {
        const uint16_t id = kStripKeys.value(setting.section('=', 0, 0));
        // An unknown key looks up as 0, so a misspelt one in the table fails here with its text
        // shown.
        QVERIFY2(id != 0, qPrintable(setting));
        int32_t expected = -1;
        // Takes everything after the first '='. The string has a name so that the pointer from
        // c_str() stays valid during the call.
        const std::u16string typed = setting.section('=', 1).toStdU16String();
        // A result of 0 means the text was understood. The device's own parser supplies the
        // expected number, so the table can be written in the units a user types.
        QCOMPARE(device.memoryApi()->TextToParam(id, kUnit, typed.c_str(), &expected), 0);
        QVERIFY2(device.get(id, kUnit) == expected, qPrintable(setting));
        set.insert(id);
    }
    // The rows name every setting of the strip.
    QCOMPARE(set.size(), kStripKeys.size());
}

QTEST_MAIN(TestFactoryPresets)

#include "tst_factorypresets.moc"
