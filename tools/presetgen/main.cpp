// kx460-presetgen --table FILE [--table FILE ...] --out DIR
//
// Draws the factory presets: each row of a table is set on an in-process
// device through the effect's own parameter model (the values typed as the
// device shows them, parsed by the device), and saved with the effect's
// preset component under DIR/<effect name>/<name>.plxpreset. The first
// column names the effect: an ORB-Z reverb (Hall, Room, Plate) or the
// channel strip (Ch.Strip). Fails on the first row it cannot take, so a
// wrong table stops the build.

#include "FactoryChannelStrip.h"
#include "FactoryReverb.h"
#include "FxParamModel.h"
#include "LocalMixerApi.h"
#include "device/DriverRef.h"
#include "device/EffectParamIds.h"
#include "effects/ChannelEffectNames.h"
#include "effects/PresetFile.h"
#include "effects/ReverbTypeNames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace kxdriver;

namespace {

const QHash<QString, uint16_t> kReverbKeys = {
    {"time", 106},      {"pre-delay", 300}, {"damping", 301}, {"low-cut", 302}, {"high-cut", 303},
    {"diffusion", 304}, {"early", 305},     {"size", 306},    {"width", 307},
};

const QHash<QString, uint16_t> kChannelStripKeys = {
    {"gain", kChStripInputGain},
    {"eq", kChStripEqOn},
    {"low", kChStripEqLowGain},
    {"low-freq", kChStripEqLowFreq},
    {"low-q", kChStripEqLowQ},
    {"mid", kChStripEqMidGain},
    {"mid-freq", kChStripEqMidFreq},
    {"mid-q", kChStripEqMidQ},
    {"high", kChStripEqHighGain},
    {"high-freq", kChStripEqHighFreq},
    {"high-q", kChStripEqHighQ},
    {"comp", kChStripCompOn},
    {"threshold", kChStripCompThreshold},
    {"ratio", kChStripCompRatio},
    {"attack", kChStripCompAttack},
    {"release", kChStripCompRelease},
    {"makeup", kChStripCompMakeup},
    {"gate", kChStripGateOn},
    {"gate-threshold", kChStripGateThreshold},
    {"blend", kChStripBlend},
    {"output", kChStripOutputGain},
};

const QString kChannelStrip = QStringLiteral("Ch.Strip");

int fail(const QString &message)
{
    std::fprintf(stderr, "kx460-presetgen: %s\n", qPrintable(message));
    return 1;
}

// fail() for drawTable(), whose failure is -1.
int failTable(const QString &message)
{
    fail(message);
    return -1;
}

// One row's effect, made fresh with the device's defaults.
struct Effect {
    std::unique_ptr<FactoryReverb> reverb;
    std::unique_ptr<FactoryChannelStrip> strip;
    const QHash<QString, uint16_t> *keys = nullptr;
    QString folder;

    FxParamModel &model() { return reverb ? reverb->model() : strip->model(); }
    Quellmar::IStateComponent *component()
    {
        return reverb ? reverb->component() : strip->component();
    }
    Quellmar::FUID classId() const { return reverb ? reverb->classId() : strip->classId(); }
};

// False for an effect name the tables do not know.
bool makeEffect(const QString &name, Effect &effect)
{
    if (name == kChannelStrip) {
        effect.strip = std::make_unique<FactoryChannelStrip>();
        effect.keys = &kChannelStripKeys;
        effect.folder = QString::fromLatin1(channelEffectName(0));
        return true;
    }
    const int type = int(QStringList{"Hall", "Room", "Plate"}.indexOf(name));
    if (type < 0)
        return false;
    effect.reverb = std::make_unique<FactoryReverb>(type);
    effect.keys = &kReverbKeys;
    effect.folder = QString::fromLatin1(reverbTypeName(type));
    return true;
}

// Draws every preset of one table; the count written, or -1 after a message.
int drawTable(const QString &tablePath, const QString &out, kxdriver::IMemoryApi *device)
{
    QFile table(tablePath);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return failTable("cannot read " + tablePath);
    int written = 0, line = 0;
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QString row = in.readLine().trimmed();
        ++line;
        if (row.isEmpty() || row.startsWith('#'))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(tablePath).arg(line);
        const QStringList columns = row.split('|');
        if (columns.size() != 3)
            return failTable(where + ": three columns expected");
        Effect effect;
        if (!makeEffect(columns[0].trimmed(), effect))
            return failTable(where + ": unknown effect " + columns[0].trimmed());
        const QString name = columns[1].trimmed();

        FxParamModel &model = effect.model();
        model.setDriver(device);
        for (uint16_t id : model.ids())
            model.setValue(id, model.defaultValue(id));
        for (const QString &setting : columns[2].split(' ', Qt::SkipEmptyParts)) {
            const QString key = setting.section('=', 0, 0);
            const QString text = setting.section('=', 1);
            if (!effect.keys->contains(key) || !model.setText(effect.keys->value(key), text))
                return failTable(where + ": the device does not take " + setting);
        }

        const QString folder = out + '/' + effect.folder;
        if (!QDir().mkpath(folder))
            return failTable("cannot create " + folder);
        const QString path = folder + '/' + name + ".plxpreset";
        if (!Quellmar::Plx::PresetFile::savePresetToFile(QFile::encodeName(path).toStdString(),
                                                         effect.classId(), *effect.component()))
            return failTable("cannot write " + path);
        model.setDriver(nullptr);
        ++written;
    }
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"table", "preset table (may be given more than once)", "file"});
    parser.addOption({"out", "output folder", "dir"});
    parser.process(app);
    const QString out = parser.value("out");

    const auto device = DriverRef<kxvdev::LocalMixerApi>::adopt(kxvdev::LocalMixerApi::create());
    int written = 0;
    for (const QString &table : parser.values("table")) {
        const int drawn = drawTable(table, out, device.get());
        if (drawn < 0)
            return 1;
        written += drawn;
    }
    std::printf("kx460-presetgen: %d presets in %s\n", written, qPrintable(out));
    return written > 0 ? 0 : fail("the tables name no preset");
}
