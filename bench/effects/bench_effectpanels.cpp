// What the effect editor window spends on its plug-ins, without the window:
//   load fx folder    the loader trying every file of build/bin/fx (first
//                     run loads the libraries, later runs find them loaded)
//   view to frame     createView + setDriver + setTarget + the first paint of
//                     the channel strip's panel (offscreen), against the
//                     in-process device
//   preset save/load  a channel-strip preset through the plug-in's component:
//                     atomic save, and load back onto the device
// Beside each, its floor in the same run: a label of the panel's size that
// draws text, made and rendered the same way; the preset file's bytes written
// atomically (QSaveFile) and read back with no plug-in between.
// Prints median and 90th percentile and the ratio of the medians; never fails.
//   bench_effectpanels [runs]      (default 50)

#include "LocalMixerApi.h"
#include "device/DriverRef.h"
#include "effects/EffectHost.h"
#include "effects/EffectPluginLoader.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/PresetFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> ms)
{
    if (ms.empty())
        return 0.0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void report(const char *what, std::vector<double> ms, const std::vector<double> &floor = {})
{
    if (ms.empty()) {
        std::printf("%-18s no figures\n", what);
        return;
    }
    const double first = ms.front(); // the cold run: libraries loaded, fonts and pictures made
    std::sort(ms.begin(), ms.end());
    std::printf("%-18s median %7.3f ms   p90 %7.3f ms   first run %7.3f ms   (%zu runs)", what,
                ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)], first,
                ms.size());
    if (!floor.empty())
        std::printf("   floor median %7.3f ms, ratio %.1fx", median(floor),
                    median(floor) > 0 ? ms[ms.size() / 2] / median(floor) : 0.0);
    std::printf("\n");
}

double elapsedMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const QString folder = QCoreApplication::applicationDirPath() + "/fx";

    std::vector<double> loading, viewing, saving, loadingPreset;
    std::vector<double> bareViewing, bareSaving, bareReading;
    QList<LoadedEffectPlugin> plugins;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        plugins = EffectPluginLoader::loadFolder(folder);
        loading.push_back(elapsedMs(t));
    }
    IKXEffect *strip = nullptr;
    for (const LoadedEffectPlugin &p : plugins)
        if (p.editsChannelEffect(0))
            strip = p.effect;
    if (!strip) {
        std::printf("no channel-strip plug-in in %s\n", qPrintable(folder));
        return 0;
    }

    const auto device = DriverRef<kxvdev::LocalMixerApi>::adopt(kxvdev::LocalMixerApi::create());
    QWidget window;
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("bench.plxpreset")).toStdString();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        QWidget *view = strip->createView(&window, kKXEffectHostConstant);
        strip->setDriver(device.get());
        strip->setTarget(i % 8);
        QImage frame(view->size(), QImage::Format_RGB32);
        view->render(&frame);
        viewing.push_back(elapsedMs(t));

        t.restart();
        const bool saved = Quellmar::Plx::PresetFile::savePresetToFile(path, strip->classId(),
                                                                       *strip->component());
        saving.push_back(elapsedMs(t));
        t.restart();
        const bool loaded = Quellmar::Plx::PresetFile::loadPresetFromFile(*strip->component(), path,
                                                                          strip->classId());
        loadingPreset.push_back(elapsedMs(t));
        if (!saved || !loaded)
            std::printf("run %d: preset %s failed\n", i, saved ? "load" : "save");

        // The floors, on the same sizes and bytes.
        const QSize size = view->size();
        t.restart();
        auto *label = new QLabel(QStringLiteral("CHANNEL STRIP  GATE  COMP  EQ  -6.0 dB"), &window);
        label->resize(size);
        QImage bareFrame(size, QImage::Format_RGB32);
        label->render(&bareFrame);
        bareViewing.push_back(elapsedMs(t));
        delete label;
        QFile written(QString::fromStdString(path));
        const QByteArray bytes =
            written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        written.close();
        t.restart();
        QSaveFile copy(dir.filePath("bare.bin"));
        if (copy.open(QIODevice::WriteOnly)) {
            copy.write(bytes);
            copy.commit();
        }
        bareSaving.push_back(elapsedMs(t));
        t.restart();
        QFile back(dir.filePath("bare.bin"));
        if (back.open(QIODevice::ReadOnly))
            back.readAll();
        bareReading.push_back(elapsedMs(t));
    }
    strip->setDriver(nullptr);

    report("load fx folder", loading);
    report("view to frame", viewing, bareViewing);
    report("preset save", saving, bareSaving);
    report("preset load", loadingPreset, bareReading);
    std::printf("(floors: a label of the panel's size that draws text, made and rendered; the "
                "preset's bytes saved with QSaveFile and read back)\n");
    return 0;
}
