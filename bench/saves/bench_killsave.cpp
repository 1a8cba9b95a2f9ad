// The real editor (offscreen) against a real kx460-vdev, killed with SIGKILL
// while it saves: each round starts the editor on a settings file with twenty
// stored scenes, waits until it runs, asks it to close with SIGTERM (it then
// writes the settings file) and kills it a random moment later, between 0 and
// twice the time a save at close takes (measured first in three rounds
// without a kill), so that many kills land in the middle of the save. After every kill the settings
// file must parse to its end with all twenty scenes; the temporary files a kill left must be gone
// once the next start has run. Prints the figures; never fails.
//   bench_killsave [rounds]      (default 40)

#include "scenes/SceneEntry.h"
#include "scenes/SceneXmlWriter.h"
#include "scenes/SettingsDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kScenes = 20;
constexpr int kReadyLimitMs = 15000;

QString binary(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Twenty scenes of the size the device's snapshot has (6.5 KiB each).
QByteArray settingsDocument()
{
    QRandomGenerator random(460);
    SceneList scenes;
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        scenes[i] = SceneEntry::empty(i);
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i) {
        SceneEntry &e = scenes[i];
        e.name = QStringLiteral("Scene %1").arg(i);
        e.state = QByteArray(6556, '\0');
        for (char &b : e.state)
            b = char(random.bounded(256));
        e.stateSize = int(e.state.size());
    }
    QByteArray content;
    QXmlStreamWriter writer(&content);
    SettingsDocument::write(
        writer, [&scenes](QXmlStreamWriter &dev) { SceneXmlWriter(dev).writeSceneData(scenes); });
    return content;
}

// Scenes in a settings file that parses to its end; -1 when it does not.
int wholeSceneCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(&file);
    int scenes = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Scene")
            ++scenes;
    }
    return reader.hasError() ? -1 : scenes;
}

int temporaryCount(const QDir &folder)
{
    return int(
        folder
            .entryList({QStringLiteral(".kx460_setting.xml.kxsave-*")}, QDir::Files | QDir::Hidden)
            .size());
}

ino_t inodeOf(const QString &path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 40;
    QTemporaryDir sandbox;
    for (const char *name : {"ctrldesk-kx460", "kx460-vdev", "libkx460mixer.so"}) {
        if (!QFileInfo::exists(binary(QLatin1String(name)))) {
            std::printf("killsave: %s is not built beside this program\n", name);
            return 0;
        }
    }
    const QDir root(sandbox.path());
    for (const char *folder : {"run", "config", "data", "cache", "home"})
        root.mkpath(QLatin1String(folder));
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("KX460_VDEV_SOCKET"),
               root.filePath(QStringLiteral("run/kx460-vdev.sock")));
    env.insert(QStringLiteral("KX460_VDEV_AUTOSTART"), QStringLiteral("0"));
    env.insert(QStringLiteral("KX460_DEVICE_PREFIX"),
               QStringLiteral("bench.killsave.%1").arg(QCoreApplication::applicationPid()));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kx460.state.info=true"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));

    // The editor's settings file lives in <data>/Varnak/RU Daviza.
    const QDir settingsFolder(root.filePath(QStringLiteral("data/Varnak/RU Daviza")));
    root.mkpath(settingsFolder.path());
    const QString settings = settingsFolder.filePath(QStringLiteral("kx460_setting.xml"));
    const QByteArray document = settingsDocument();
    {
        QFile file(settings);
        file.open(QIODevice::WriteOnly);
        file.write(document);
    }

    QProcess vdev;
    vdev.setProcessEnvironment(env);
    vdev.setStandardOutputFile(QProcess::nullDevice());
    vdev.start(binary(QStringLiteral("kx460-vdev")), {});
    vdev.waitForStarted(5000);
    QThread::msleep(300);

    // Starts the editor and waits until the device is granted; false when it
    // did not get there.
    const auto startReady = [&](QProcess &editor, std::vector<double> *readyTimes) {
        editor.setProcessEnvironment(env);
        editor.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        editor.start(binary(QStringLiteral("ctrldesk-kx460")), {});
        QByteArray errors;
        while (!errors.contains("kx460-state mask=none") && clock.elapsed() < kReadyLimitMs
               && editor.state() != QProcess::NotRunning) {
            editor.waitForReadyRead(100);
            errors += editor.readAllStandardError();
        }
        if (!errors.contains("kx460-state mask=none"))
            return false;
        if (readyTimes)
            readyTimes->push_back(double(clock.elapsed()));
        return true;
    };

    // How long after SIGTERM the new file is in place, and the editor gone.
    std::vector<double> saveMs, exitMs;
    for (int i = 0; i < 3; ++i) {
        QProcess editor;
        if (!startReady(editor, nullptr))
            continue;
        const ino_t before = inodeOf(settings);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(editor.processId()), SIGTERM);
        while (inodeOf(settings) == before && clock.elapsed() < 5000)
            QThread::usleep(200);
        saveMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        editor.waitForFinished(10000);
        exitMs.push_back(double(clock.elapsed()));
    }
    const double saveAtClose = std::max(1.0, median(saveMs));

    int killedDuringClose = 0, endedFirst = 0, notReady = 0;
    int whole = 0, damaged = 0, scenesLost = 0, temporariesAfterKill = 0, temporariesAfterStart = 0;
    std::vector<double> readyMs;
    QRandomGenerator random(13);
    QElapsedTimer total;
    total.start();
    for (int round = 0; round < rounds; ++round) {
        QProcess editor;
        if (!startReady(editor, &readyMs))
            ++notReady;
        // This start has removed what the previous kill left.
        temporariesAfterStart += temporaryCount(settingsFolder);

        const qint64 pid = editor.processId();
        const unsigned delayUs = random.bounded(unsigned(2000 * saveAtClose));
        ::kill(pid_t(pid), SIGTERM);
        QThread::usleep(delayUs);
        if (editor.state() != QProcess::NotRunning && !editor.waitForFinished(0)) {
            ::kill(pid_t(pid), SIGKILL);
            ++killedDuringClose;
        } else {
            ++endedFirst;
        }
        editor.waitForFinished(5000);
        temporariesAfterKill += temporaryCount(settingsFolder);
        const int scenes = wholeSceneCount(settings);
        if (scenes < 0) {
            ++damaged;
        } else {
            ++whole;
            if (scenes < kScenes)
                ++scenesLost;
        }
    }
    QProcess ctl;
    ctl.setProcessEnvironment(env);
    ctl.start(binary(QStringLiteral("kx460-vdevctl")), {QStringLiteral("quit")});
    ctl.waitForFinished(3000);
    if (!vdev.waitForFinished(3000))
        vdev.kill();

    std::printf("killsave: %d rounds in %.1f s, settings file %lld bytes with %d scenes\n", rounds,
                double(total.elapsed()) / 1000.0, qint64(document.size()), kScenes);
    std::printf("killsave: after SIGTERM the new settings file is in place in %.1f ms, the editor "
                "gone in %.0f ms"
                " (medians of %d rounds without a kill)\n",
                median(saveMs), median(exitMs), int(saveMs.size()));
    std::printf(
        "killsave: SIGKILL 0-%.1f ms after SIGTERM: %d killed while closing, %d ended first;"
        " %d not ready within %d s (median ready %.0f ms)\n",
        2 * saveAtClose, killedDuringClose, endedFirst, notReady, kReadyLimitMs / 1000,
        median(readyMs));
    std::printf(
        "killsave: settings file whole after %d of %d kills, damaged %d, with scenes missing %d\n",
        whole, rounds, damaged, scenesLost);
    std::printf(
        "killsave: temporary files found right after a kill: %d; left after the next start: %d\n",
        temporariesAfterKill, temporariesAfterStart);
    return 0;
}
