// The channel-strip effect editor's costs on the user-interface thread, with
// the real plug-ins of the "fx" folder beside this program and the in-process
// KX460:
//   open editor   from the press on a strip's edit button to the editor
//                 window's first painted frame (window, plug-in and panel
//                 created, laid out, placed and painted): the first open of
//                 the run (cold: the plug-in's first panel, its pictures and
//                 fonts) beside the warm ones that follow
//   load preset   one preset file read into the plug-in (class check, read,
//                 state applied to the panel and written to the device)
// Then runs bench_startup (beside this program) for the main window's
// start-up figure, so the three are read together. Never fails.
//   bench_effects [runs] [--no-startup]      (default 30 runs)

// The device model uses `signals` as a name: include it before Qt.
#include "local/LocalMixerApi.h"

#include "controls/ToggleButtonController.h"
#include "device/DriverRef.h"
#include "device/SetupData.h"
#include "effects/EffectManager.h"
#include "effects/EffectModule.h"
#include "effects/EffectPlugin.h"
#include "effects/EffectWindow.h"
#include "effects/EffectWindowHost.h"
#include "effects/IKXEffect.h"
#include "effects/PresetFile.h"
#include "mixer/ChStrip.h"
#include "mixer/MixerArea.h"

#include "Samples.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void print(const char *name, const std::vector<double> &values)
{
    if (values.empty()) {
        std::printf("  %-14s not measured\n", name);
        return;
    }
    const Samples samples(values);
    std::printf("  %-14s median %7.2f ms   p90 %7.2f ms   min %7.2f   max %7.2f   (%zu runs)\n",
                name, samples.median(), samples.percentile(0.9), samples.min(), samples.max(),
                samples.size());
}

// Sends press and release straight to the button with sendEvent, so its handlers have run by the
// time this returns. What they merely post still needs a pass of the event loop.
void clickButton(QWidget *button)
{
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// Notes the first paint of any effect window.
class FirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    // Installed on the application, so it sees events before the objects they are meant for. Only
    // a paint of the EffectWindow itself counts, not one of its child widgets, and returning false
    // lets the event go on to be handled.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<EffectWindow *>(watched))
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 && args.at(1).toInt() > 0 ? args.at(1).toInt() : 30;
    const bool withStartup = !args.contains(QStringLiteral("--no-startup"));

    QTemporaryDir sandbox;
    qputenv("XDG_CONFIG_HOME", sandbox.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("HOME", sandbox.path().toLocal8Bit());

    auto device = DriverRef<kxvdev::LocalMixerApi>::adopt(kxvdev::LocalMixerApi::create());
    auto setup =
        std::make_unique<SetupData>([device = device.get()]() -> kxdriver::IDriverUnknown * {
            static_cast<kxdriver::IMemoryApi *>(device)->AddRef();
            return static_cast<kxdriver::IMemoryApi *>(device);
        });
    QWidget mainWidget;
    mainWidget.setGeometry(100, 100, 995, 568);
    setup->setEffectEditorHost(std::make_unique<EffectWindowHost>(&mainWidget));
    auto mixer = std::make_unique<MixerArea>(nullptr, setup.get(), true);
    EffectModule *module = mixer->strip(0)->effectModule();
    clickButton(module->onButton());
    QCoreApplication::processEvents();
    EffectManager *effects = setup->effectManager();
    if (!effects->hasEffect(0)) {
        std::printf("effects: no effect unit for ANLG 1\n");
        return 0;
    }

    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);
    std::vector<double> opening;
    std::vector<double> loading;
    const QString preset = sandbox.filePath(QStringLiteral("Bench.plxpreset"));
    for (int run = 0; run < runs; ++run) {
        firstPaint.painted = false;
        QElapsedTimer timer;
        timer.start();
        clickButton(module->editButton());
        while (!firstPaint.painted && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!firstPaint.painted)
            break;
        opening.push_back(double(timer.nsecsElapsed()) / 1e6);

        auto *window = dynamic_cast<EffectWindow *>(effects->editor(0));
        EffectPlugin *plugin = window ? window->currentPlugin() : nullptr;
        if (plugin && !QFile::exists(preset)) {
            if (Quellmar::IStateComponent *component = plugin->effect->component())
                Quellmar::Plx::PresetFile::savePresetToFile(QFile::encodeName(preset).toStdString(),
                                                            plugin->effect->classId(), *component);
        }
        if (plugin && QFile::exists(preset)) {
            timer.restart();
            const bool loaded = window->openPresetFile(preset);
            if (loaded)
                loading.push_back(double(timer.nsecsElapsed()) / 1e6);
        }

        clickButton(module->editButton()); // closes the editor
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    app.removeEventFilter(&firstPaint);

    std::printf("channel-strip effect editor, in-process KX460, %s, plug-ins of %s:\n",
                qPrintable(QGuiApplication::platformName()),
                qPrintable(QCoreApplication::applicationDirPath() + QStringLiteral("/fx")));
    if (!opening.empty()) {
        std::printf("  %-14s %7.2f ms (the run's first open)\n", "first open", opening.front());
        const std::vector<double> warm(opening.begin() + 1, opening.end());
        print("warm open", warm);
        if (!warm.empty())
            std::printf("  %-14s first open / warm median: %.2fx\n", "",
                        opening.front() / Samples(warm).median());
    }
    print("load preset", loading);
    if (opening.empty())
        std::printf("  (no editor window painted: is the channel-strip plug-in in fx?)\n");

    effects->deleteEditors();
    mixer.reset();
    setup.reset();
    device.reset();

    if (withStartup) {
        std::printf("\nbeside it, the main window (bench_startup 5 --offscreen):\n");
        std::fflush(stdout);
        QProcess startup;
        startup.setProcessChannelMode(QProcess::ForwardedChannels);
        startup.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup"),
                      {QStringLiteral("5"), QStringLiteral("--offscreen")});
        if (!startup.waitForFinished(120000))
            std::printf("  bench_startup did not finish\n");
    }
    return 0;
}
