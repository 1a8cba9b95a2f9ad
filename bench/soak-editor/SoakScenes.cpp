/*
 * Drives the virtual mixer through the driver component to produce two snapshots and stores them
 * as a scene file. make() sets the writers' faders and the sentinel for one scene, takes the
 * snapshot, then repeats this for the other, so the order of writes and snapshots decides what
 * each scene holds. The helpers put the snapshots into slots 1 and 2 and write the XML.
 */
#include "SoakScenes.h"

#include "EchoClock.h"

#include "device/DriverLoader.h"
#include "device/DriverRef.h"
#include "device/TaskBuffer.h"
#include "scenes/SceneEntry.h"
#include "scenes/SceneXmlWriter.h"

#include <QFile>
#include <QThread>
#include <QXmlStreamWriter>

using namespace kxdriver;

namespace {

SceneEntry sceneOf(int slot, const QString &name, const QByteArray &snapshot)
{
    // Starts from an empty entry so that the fields not set here keep their defaults; stateSize
    // has to match the bytes in state.
    SceneEntry entry = SceneEntry::empty(slot);
    entry.name = name;
    entry.state = snapshot;
    entry.stateSize = int(snapshot.size());
    return entry;
}

bool writeSceneFile(const QByteArray &first, const QByteArray &second, const QString &path)
{
    SceneList scenes;
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        scenes[size_t(i)] = SceneEntry::empty(i);
    scenes[1] = sceneOf(1, QStringLiteral("Soak A"), first);
    scenes[2] = sceneOf(2, QStringLiteral("Soak B"), second);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter writer(&file);
    SceneXmlWriter(writer).writeSceneFile(scenes, 1,
                                          sceneOf(SceneEntry::kCurrentData, QString(), first));
    // flush() pushes out buffered bytes, so a write that fails late, such as on a full disk, still
    // gives false.
    return file.flush() && !writer.hasError();
}

} // namespace

bool SoakScenes::make(const QList<Fader> &writers, Fader sentinel, const QString &path,
                      QString *error)
{
    DriverLoader loader;
    DriverRef<IMemoryApi> memory = DriverRef<IMemoryApi>::adopt(loader.createMemoryApi());
    if (!memory) {
        *error = QStringLiteral("driver component not available: %1").arg(loader.errorString());
        return false;
    }
    // Initialize() only starts the link; the device answers on its thread.
    if (memory->Initialize() < 0) {
        *error = QStringLiteral("the driver component cannot reach the device");
        return false;
    }
    // Waits at most 500 x 10 ms = 5 s for a state other than 0, then goes on either way; a device
    // still away shows up as a refused write below.
    for (int i = 0; i < 500 && memory->QueryState() == 0; ++i)
        QThread::msleep(10);
    QByteArray snapshots[2];
    const int writerValues[2] = {EchoClock::kSceneValueA, EchoClock::kSceneValueB};
    const int sentinelValues[2] = {kSentinelA, kSentinelB};
    for (int scene = 0; scene < 2; ++scene) {
        for (const Fader &fader : writers) {
            if (memory->SetParam(fader.id, fader.channel, writerValues[scene], 0, 0, 1) < 0) {
                *error = QStringLiteral("the device refuses a write to %1/%2")
                             .arg(fader.id)
                             .arg(fader.channel);
                return false;
            }
        }
        memory->SetParam(sentinel.id, sentinel.channel, sentinelValues[scene], 0, 0, 1);
        TaskBuffer<uint8_t> block;
        uint32_t size = 0;
        if (memory->GetSnapshot(block.out(), &size, 0) != 0 || !block || size == 0) {
            *error = QStringLiteral("the device gives no snapshot");
            return false;
        }
        // Copies the bytes, because block belongs to this pass of the loop and the snapshots are
        // needed after it.
        snapshots[scene] = QByteArray(reinterpret_cast<const char *>(block.get()), qsizetype(size));
    }
    // As after a save: opening the file in the editor then asks nothing.
    memory->ClearChanged();
    if (!writeSceneFile(snapshots[0], snapshots[1], path)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}
