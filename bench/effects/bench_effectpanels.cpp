// What the effect editor window spends on its plug-ins, without the window:
//   load fx folder    the loader trying every file of build/bin/fx (first
//                     run loads the libraries, later runs find them loaded)
//   view to frame     createView + setDriver + setTarget + the first paint of
//                     the channel strip's panel (offscreen), against the
//                     in-process device
//   preset save/load  a channel-strip preset through the plug-in's component:
//                     atomic save, and load back onto the device
// Prints median and 90th percentile; never fails.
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
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void report(const char *what, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-18s no figures\n", what);
        return;
    }
    const double first = ms.front(); // the cold run: libraries loaded, fonts and pictures made
    std::sort(ms.begin(), ms.end());
    std::printf("%-18s median %7.3f ms   p90 %7.3f ms   first run %7.3f ms   (%zu runs)\n", what,
                ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)], first,
                ms.size());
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
    }
    strip->setDriver(nullptr);

    report("load fx folder", loading);
    report("view to frame", viewing);
    report("preset save", saving);
    report("preset load", loadingPreset);
    return 0;
}
