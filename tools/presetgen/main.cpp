// kx460-presetgen --table FILE --out DIR
//
// Draws the ORB-Z factory presets: each row of the table is set on an
// in-process device through the reverb plug-in's own parameter model (the
// values typed as the device shows them, parsed by the device), and saved
// with the plug-in's preset component under DIR/<reverb name>/<name>.plxpreset.
// Fails on the first row it cannot take, so a wrong table stops the build.

#include "FactoryReverb.h"
#include "FxParamModel.h"
#include "LocalMixerApi.h"
#include "device/DriverRef.h"
#include "effects/PresetFile.h"
#include "effects/ReverbTypeNames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <cstdio>

namespace {

const QHash<QString, uint16_t> kKeys = {
    {"time", 106},      {"pre-delay", 300}, {"damping", 301}, {"low-cut", 302}, {"high-cut", 303},
    {"diffusion", 304}, {"early", 305},     {"size", 306},    {"width", 307},
};

int fail(const QString &message)
{
    std::fprintf(stderr, "kx460-presetgen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"table", "preset table", "file"});
    parser.addOption({"out", "output folder", "dir"});
    parser.process(app);
    QFile table(parser.value("table"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail("cannot read " + table.fileName());
    const QString out = parser.value("out");

    const auto device = DriverRef<kxvdev::LocalMixerApi>::adopt(kxvdev::LocalMixerApi::create());
    int written = 0, line = 0;
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QString row = in.readLine().trimmed();
        ++line;
        if (row.isEmpty() || row.startsWith('#'))
            continue;
        const QStringList columns = row.split('|');
        if (columns.size() != 3)
            return fail(QStringLiteral("line %1: three columns expected").arg(line));
        const int type = int(QStringList{"Hall", "Room", "Plate"}.indexOf(columns[0].trimmed()));
        if (type < 0)
            return fail(
                QStringLiteral("line %1: unknown reverb %2").arg(line).arg(columns[0].trimmed()));
        const QString name = columns[1].trimmed();

        FactoryReverb reverb(type);
        FxParamModel &model = reverb.model();
        model.setDriver(device.get());
        for (uint16_t id : model.ids())
            model.setValue(id, model.defaultValue(id));
        for (const QString &setting : columns[2].split(' ', Qt::SkipEmptyParts)) {
            const QString key = setting.section('=', 0, 0);
            const QString text = setting.section('=', 1);
            if (!kKeys.contains(key) || !model.setText(kKeys.value(key), text))
                return fail(
                    QStringLiteral("line %1: the device does not take %2").arg(line).arg(setting));
        }

        const QString folder = out + '/' + QString::fromLatin1(reverbTypeName(type));
        if (!QDir().mkpath(folder))
            return fail("cannot create " + folder);
        const QString path = folder + '/' + name + ".plxpreset";
        if (!Quellmar::Plx::PresetFile::savePresetToFile(QFile::encodeName(path).toStdString(),
                                                         reverb.classId(), *reverb.component()))
            return fail("cannot write " + path);
        model.setDriver(nullptr);
        ++written;
    }
    std::printf("kx460-presetgen: %d presets in %s\n", written, qPrintable(out));
    return written > 0 ? 0 : fail("the table names no preset");
}
