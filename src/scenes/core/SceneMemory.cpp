/*
 * Keeps the scene slots and moves them between the device, an import list and XML files. Storing
 * takes a snapshot from the driver, and deviceEntry joins the mute matrix, effect bytes and names
 * to it. Recalling, importing and opening a file go through applyPendingRecall when there is state
 * to apply; it hands the parts back and emits sceneRecall. An import runs in steps: prepareImport,
 * loadSceneFile into the import list, assignImport per slot, then commitImport. `m_modified` and
 * the device's own change mark together tell whether there is something to save.
 */
#include "scenes/SceneMemory.h"

#include "app/AppFolders.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "device/DriverTypes.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/LogCategories.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "device/TaskBuffer.h"
#include "history/HistoryGroup.h"
#include "history/HistoryPause.h"
#include "history/MixerFingerprint.h"
#include "mixer/ChannelNames.h"
#include "scenes/NameXml.h"
#include "scenes/SceneFileUi.h"
#include "scenes/SceneXmlReader.h"
#include "scenes/SceneXmlWriter.h"
#include "scenes/XmlAttributeBound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace {

const QString kSuffix = QStringLiteral(".KX460");

const SceneEntry &emptyEntry()
{
    // Static because scene() and importScene() return it by reference for a bad slot. Its index is
    // 0, so the index does not tell it from slot 0.
    static const SceneEntry entry;
    return entry;
}

bool isScene(int i)
{
    return i >= SceneEntry::kFirstScene && i <= SceneEntry::kLastScene;
}

} // namespace

SceneMemory::SceneMemory(SetupData *setup, MuteSolo *muteSolo, QObject *parent)
    : QObject(parent),
      m_settings(std::make_unique<MySettings>()),
      m_muteSolo(muteSolo),
      m_setup(setup)
{
    // A default entry has index 0, so each slot is given its own number here, before the early
    // return below can leave the constructor.
    for (int i = 0; i < SceneEntry::kSlots; ++i) {
        m_scenes[i] = SceneEntry::empty(i);
        m_importScenes[i] = SceneEntry::empty(i);
    }

    kxdriver::IMemoryApi *memory = memoryApi();
    void *device = nullptr;
    // Without the device interface `m_deviceApi` stays null: isValid() is false and storeScene
    // refuses every slot.
    if (!memory || kxdriver::failed(memory->QueryInterface(kxdriver::kIidDeviceApi, &device))
        || !device)
        return;
    m_deviceApi =
        DriverRef<kxdriver::IDeviceApi>::adopt(static_cast<kxdriver::IDeviceApi *>(device));

    // If the snapshot fails, slot 0 simply stays empty and cannot be recalled. The entry gets no
    // mute matrix, effect bytes or names, so recalling it leaves the names alone and takes the
    // special branch for effects in applyPendingRecall.
    if (const std::optional<QByteArray> snapshot = takeSnapshot()) {
        SceneEntry initial;
        initial.name = QStringLiteral("Initial Data");
        initial.stateSize = int(snapshot->size());
        initial.state = *snapshot;
        initial.io = 0;
        initial.chStripPatch = 0;
        initial.extFx = 0;
        replaceSlot(m_scenes, SceneEntry::kInitialData, std::move(initial));
    }
}

SceneMemory::~SceneMemory() = default;

kxdriver::IMemoryApi *SceneMemory::memoryApi() const
{
    return m_setup ? m_setup->memoryApi() : nullptr;
}

EditHistory *SceneMemory::history() const
{
    return m_setup ? m_setup->history() : nullptr;
}

bool SceneMemory::mixerDiffersFromCurrentScene() const
{
    // The slot test comes first, so with slot 0 or 21 current the answer is false without taking a
    // fingerprint.
    return isStoredScene(m_currentScene)
        && MixerFingerprint::take(memoryApi()).differsFrom(m_sceneFingerprint);
}

void SceneMemory::restoreSceneList(const SceneList &scenes, int current)
{
    // Replaces the list alone: nothing is sent to the device and the fingerprint keeps its last
    // value.
    m_scenes = scenes;
    m_currentScene = current;
    m_modified = true;
    emit scenesChanged();
}

// --- slots ------------------------------------------------------------------

const SceneEntry &SceneMemory::scene(int i) const
{
    return SceneEntry::isSlot(i) ? m_scenes[i] : emptyEntry();
}

const SceneEntry &SceneMemory::importScene(int i) const
{
    return SceneEntry::isSlot(i) ? m_importScenes[i] : emptyEntry();
}

const SceneEntry *SceneMemory::pendingImport(int i) const
{
    if (!SceneEntry::isSlot(i) || !m_pendingImports[i])
        return nullptr;
    // Points into the staging array, so it holds only until that slot is staged again, committed
    // or dropped.
    return &*m_pendingImports[i];
}

QString SceneMemory::sceneName(int i) const
{
    return SceneEntry::isSlot(i) ? m_scenes[i].name : QString();
}

void SceneMemory::setSceneName(int i, const QString &name)
{
    // An unchanged name returns early, so listeners get no scenesChanged for it.
    if (!SceneEntry::isSlot(i) || m_scenes[i].name == name)
        return;
    m_scenes[i].name = name;
    emit scenesChanged();
}

QString SceneMemory::importSceneName(int i) const
{
    return SceneEntry::isSlot(i) ? m_importScenes[i].name : QString();
}

bool SceneMemory::isSceneEmpty(int i, bool fromImport) const
{
    return (fromImport ? importScene(i) : scene(i)).isEmpty();
}

bool SceneMemory::isStoredScene(int i) const
{
    return isScene(i) && !m_scenes[i].isEmpty();
}

int SceneMemory::firstEmptyScene(bool fromImport) const
{
    // Both lists always hold 22 entries, so the selection never fails the
    // count test; the slots examined are those of `scenes` in either case.
    const SceneList &selected = fromImport ? m_importScenes : m_scenes;
    if (selected.size() < 2)
        return -1;
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i) {
        if (m_scenes[i].isEmpty())
            return i;
    }
    return -1;
}

QString SceneMemory::defaultSceneName(int i)
{
    return SceneEntry::isSlot(i) ? QStringLiteral("Scene %1").arg(i) : QString();
}

void SceneMemory::clearScenes(bool fromImport, int first, int last)
{
    // The whole range is refused rather than clipped: 5..22 empties nothing, 5..21 empties
    // seventeen slots. Neither `m_modified` nor a signal is touched, which is left to the callers.
    if (first < 0 || first > last || last >= SceneEntry::kSlots)
        return;
    SceneList &list = fromImport ? m_importScenes : m_scenes;
    for (int i = first; i <= last; ++i)
        list[i] = SceneEntry::empty(i);
}

void SceneMemory::replaceSlot(SceneList &list, int i, SceneEntry entry)
{
    // Entries arrive with the index of wherever they were built or read; this keeps index and
    // position equal.
    entry.index = i;
    list[i] = std::move(entry);
}

// --- store, recall, initialise ---------------------------------------------

std::optional<QByteArray> SceneMemory::takeSnapshot() const
{
    kxdriver::IMemoryApi *memory = memoryApi();
    if (!memory)
        return std::nullopt;
    TaskBuffer<uint8_t> block;
    uint32_t size = 0;
    // The driver fills `block` and `size`. The bytes are copied into the QByteArray below, so the
    // result does not depend on the block's lifetime.
    const int32_t status = memory->GetSnapshot(block.out(), &size, 0);
    std::optional<QByteArray> snapshot;
    // An empty block would read as an empty slot; a huge one cannot be held.
    if (status == 0 && block && size > 0 && size <= uint32_t(std::numeric_limits<int>::max()))
        snapshot = QByteArray(reinterpret_cast<const char *>(block.get()), qsizetype(size));
    return snapshot;
}

bool SceneMemory::storeScene(int i, const QString &name)
{
    if (!SceneEntry::isSlot(i) || !m_deviceApi)
        return false;
    // Taken before anything is changed, so a failed snapshot leaves slot, current scene and marks
    // as they were.
    const std::optional<QByteArray> snapshot = takeSnapshot();
    if (!snapshot)
        return false;

    SceneEntry entry = deviceEntry(i, name, *snapshot);
    // Must run before replaceSlot, since it compares with the old content of the slot. The new
    // entry has -1 in the three numbers, so storing over a slot that holds 0 there marks a change
    // even when name and state are equal.
    compareScene(entry, i);
    replaceSlot(m_scenes, i, std::move(entry));
    m_currentScene = i;
    m_sceneFingerprint = MixerFingerprint::take(memoryApi());
    m_deviceApi->SendCommand(kxdriver::kCmdStoreCompleted, nullptr, 0);
    emit scenesChanged();
    return true;
}

void SceneMemory::compareScene(const SceneEntry &entry, int i)
{
    // The mark is only ever set here, never cleared; a successful save or the opening of a file
    // clears it.
    const SceneEntry &old = m_scenes[i];
    // The mute matrix and the effect bytes do not count.
    if (entry.name != old.name || entry.stateSize != old.stateSize || entry.state != old.state
        || entry.io != old.io || entry.chStripPatch != old.chStripPatch || entry.extFx != old.extFx)
        m_modified = true;
}

bool SceneMemory::recallScene(int i)
{
    if (!SceneEntry::isSlot(i) || m_scenes[i].isEmpty())
        return false;
    // Lives until the return, so what the recall and the receivers of its signal change falls
    // within this one step. The current scene number is not changed here; that is up to the
    // caller.
    const HistoryGroup step(history(), tr("Recall scene %1 \"%2\"").arg(i).arg(m_scenes[i].name));
    m_pendingRecall = i;
    applyPendingRecall();
    return true;
}

void SceneMemory::applyPendingRecall()
{
    const int p = m_pendingRecall;
    if (!SceneEntry::isSlot(p))
        return;
    // Cleared before anything is applied, so a nested call from a signal finds -1, which is no
    // slot, and returns at once.
    m_pendingRecall = kNoRecall;
    const SceneEntry entry = m_scenes[p]; // the signals below may reach code that changes the slots

    if (m_muteSolo) {
        // The flag is set in both cases: a scene without a matrix must also take back the flag an
        // earlier scene left set.
        if (entry.hasMuteMatrix())
            m_muteSolo->loadSavedMutes(entry.mutes);
        // The next re-synchronisation keeps a loaded matrix instead of reading
        // the device's on switches.
        m_muteSolo->setSavedMutesLoaded(entry.hasMuteMatrix());
    }
    // A user scene or the current data without effect bytes leaves the present effect settings
    // alone. The initial data never carries such bytes from the constructor, so it passes empty
    // arrays with the flag set instead.
    if (p != SceneEntry::kInitialData) {
        if (entry.hasFxInsPoints())
            m_setup->loadFxInsPoints(entry.fxInsPoints, false);
        if (entry.hasFxTypes())
            m_setup->loadChFxTypes(entry.fxTypes, false);
    } else {
        m_setup->loadFxInsPoints(QByteArray(), true);
        m_setup->loadChFxTypes(QByteArray(), true);
    }
    ChannelNames *names = m_setup->channelNames();
    // Names come back only if the entry has a book and the user's switch is on. A stored blank
    // book counts as a book and replaces the present names.
    if (entry.names && names->recallWithScenes())
        names->setBook(*entry.names);
    // The state goes out after mutes, effects and names are in place and before sceneRecall, so
    // receivers of the signal find the whole scene applied.
    if (kxdriver::IMemoryApi *memory = memoryApi()) {
        memory->SetSnapshot(reinterpret_cast<const uint8_t *>(entry.state.constData()),
                            uint32_t(entry.stateSize), 1);
    }
    emit sceneRecall();
    // What the recall and the solo logic following it left is the scene's mixer.
    m_sceneFingerprint = MixerFingerprint::take(memoryApi());
}

void SceneMemory::initializeScenes()
{
    const HistoryGroup step(history(), tr("Initialize All Scenes"), QString(), true);
    // Looked at before the clearing, so initialising slots that are already blank does not ask for
    // a save. A renamed but empty slot counts as a change.
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i) {
        if (m_scenes[i].name != SceneEntry::emptyName() || !m_scenes[i].isEmpty()) {
            m_modified = true;
            break;
        }
    }
    clearScenes(false, SceneEntry::kFirstScene, SceneEntry::kLastScene);
    emit scenesChanged();
}

// --- import -------------------------------------------------------------------

void SceneMemory::prepareImport()
{
    // Slots 1..20 are enough, because assignImport stages nothing outside them.
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i)
        m_pendingImports[i].reset();
    clearScenes(true, 0, SceneEntry::kSlots - 1);
}

void SceneMemory::assignImport(int source, int destination)
{
    // Only slots 1..20 are ever committed.
    if (!SceneEntry::isSlot(source) || !isScene(destination))
        return;
    // A copy, so one source can serve several destinations: scene 3 may be staged for both 5 and
    // 7.
    SceneEntry entry = m_importScenes[source];
    entry.index = destination;
    m_pendingImports[destination] = std::move(entry);
}

bool SceneMemory::commitImport()
{
    const HistoryGroup step(history(), tr("Import scenes"), QString(), true);
    bool recalled = false;
    bool replaced = false;
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i) {
        if (!m_pendingImports[i])
            continue;
        replaced = true;
        SceneEntry entry = std::move(*m_pendingImports[i]);
        m_pendingImports[i].reset();
        // compareScene can only set the mark, so it is skipped once set. It needs the old slot and
        // therefore runs before replaceSlot.
        if (!m_modified)
            compareScene(entry, i);
        // Read now, because the entry is moved away on the next line.
        const bool hasState = !entry.isEmpty();
        replaceSlot(m_scenes, i, std::move(entry));
        // With scene 3 current and 3 and 5 staged, slot 3 is replaced and recalled before slot 5
        // is replaced, and scenesChanged follows once at the end. An empty entry staged for the
        // current scene empties the slot and leaves the device untouched. The direct call avoids
        // opening a separate recall step.
        if (i == m_currentScene) {
            if (hasState) {
                m_pendingRecall = i;
                applyPendingRecall();
            }
            recalled = hasState;
        }
    }
    clearScenes(true, 0, SceneEntry::kSlots - 1);
    if (replaced)
        emit scenesChanged();
    return recalled;
}

bool SceneMemory::deviceChanged() const
{
    kxdriver::IMemoryApi *memory = memoryApi();
    // The driver answers 0 when something has changed. Without a memory interface the device
    // counts as unchanged.
    return memory && memory->IsUnchanged() == 0;
}

bool SceneMemory::isModified() const
{
    return m_modified || deviceChanged();
}

bool SceneMemory::importTouchesCurrent() const
{
    // setCurrentScene takes any number unchecked, so the slot test has to guard the array access.
    return SceneEntry::isSlot(m_currentScene) && m_pendingImports[m_currentScene]
        && deviceChanged();
}

// --- scene files --------------------------------------------------------------

void SceneMemory::setFileUi(std::unique_ptr<SceneFileUi> ui)
{
    m_fileUi = std::move(ui);
}

void SceneMemory::tellUser(QObject *parent, const QString &text) const
{
    // The log call passes the text as an argument, not as the format, so a percent sign in a path
    // is printed as it is.
    if (m_fileUi)
        m_fileUi->warning(parent, text);
    else
        qCWarning(lcScenes, "%s", qPrintable(text));
}

std::optional<QByteArray> SceneMemory::readDocument(const QString &path)
{
    const QFileInfo info(path);
    // Folders and files already too large are turned away before anything is read into memory.
    if (!info.isFile() || info.size() > kMaxFileSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file may have grown since it was measured.
    QByteArray content = file.read(kMaxFileSize + 1);
    if (content.size() > kMaxFileSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Checked on the raw bytes, before any XML reader of this class sees them.
    if (!XmlAttributeBound::isWithinBound(content))
        return std::nullopt;
    return content;
}

bool SceneMemory::isSceneDocument(const QByteArray &content)
{
    QXmlStreamReader reader(content);
    // Looks no further than the first element, so a file damaged later on still passes and is read
    // as far as it goes.
    return reader.readNextStartElement() && reader.name() == QLatin1String("KX460File");
}

bool SceneMemory::isSceneFile(const QString &path)
{
    const std::optional<QByteArray> content = readDocument(path);
    return content && isSceneDocument(*content);
}

bool SceneMemory::loadSceneFile(QObject *parent, const QString &path, bool import)
{
    // Read once: what is checked is what is read.
    const std::optional<QByteArray> content = readDocument(path);
    if (!content || !isSceneDocument(*content)) {
        tellUser(parent, tr("Invalid file."));
        return false;
    }

    // Opening a file replaces the scenes and the mixer: one step. Reading one to import from
    // changes neither yet.
    std::optional<HistoryGroup> step;
    if (!import)
        step.emplace(history(), tr("Open scene file \"%1\"").arg(QFileInfo(path).fileName()),
                     QString(), true);
    m_importing = import;
    SceneList &target = import ? m_importScenes : m_scenes;
    // Slot 0 is left out, so the state found at start survives opening a file.
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kCurrentData; ++i)
        target[i] = SceneEntry::empty(i);

    // A reading error ends the reading; what was complete until then stays.
    QXmlStreamReader reader(*content);
    const SceneXmlReader::Extras extras =
        SceneXmlReader(reader, kMaxStateSize).readSceneFile(target, import);

    if (!import) {
        // A current scene of 21 or beyond would leave the tool area's list.
        if (extras.currentScene && *extras.currentScene >= 0
            && *extras.currentScene <= SceneEntry::kLastScene)
            m_currentScene = *extras.currentScene;
        if (extras.currentData)
            replaceSlot(m_scenes, SceneEntry::kCurrentData, *extras.currentData);
        // Slot 21 was emptied above, so a file without current data makes this return false and
        // the mixer stays as it is. The mark is cleared only afterwards, so that changes made by
        // receivers of sceneRecall do not leave it set.
        recallScene(SceneEntry::kCurrentData);
        m_modified = false;
        m_currentFileName = QFileInfo(path).fileName();
        emit scenesChanged();
    }
    m_importing = false;
    return true;
}

bool SceneMemory::chooseAndLoadSceneFile(QObject *parent, bool import)
{
    if (!m_fileUi)
        return false;
    const QString path = m_fileUi->openFileName(parent, tr("Open Scene File"), workingFolder(),
                                                tr("Scene Files (*.KX460)"));
    // Cancelling and a failed load both give false; only the failed load has shown a message.
    if (path.isEmpty())
        return false;
    // The folder is remembered for the next dialog only when the file opened.
    if (!loadSceneFile(parent, path, import))
        return false;
    setWorkingFolder(path);
    return true;
}

bool SceneMemory::saveSceneFile(QObject *parent, const QString &suggestedName)
{
    if (!m_fileUi)
        return false;
    QString name = suggestedName.isEmpty() ? m_currentFileName : suggestedName;
    // Scenes that come from no file are offered a name of their own rather
    // than the folder's.
    if (name.isEmpty())
        name = tr("Untitled");
    const QString startPath = QDir(workingFolder()).filePath(name);

    QString path;
    for (;;) {
        path = m_fileUi->saveFileName(parent, tr("Save Scene File"), startPath,
                                      tr("Scene Files (*.KX460)"));
        if (path.isEmpty())
            return false;
        // Brings the suffix to one spelling: "Mix.kx460" is cut to "Mix" and becomes "Mix.KX460",
        // and plain "Mix" ends the same. This must precede the existence test, because the
        // dialog's own answer may name a different file from the one written.
        if (path.endsWith(kSuffix, Qt::CaseInsensitive))
            path.chop(kSuffix.size());
        path += kSuffix;
        // Answering No opens the dialog again, at the same starting path; only cancelling there
        // leaves the loop without saving.
        if (!QFileInfo::exists(path)
            || m_fileUi->askYesNo(parent,
                                  path + tr(" already exists.\nDo you want to overwrite it?")))
            break;
    }
    m_fileUi->activateWindow(parent);

    // The content is complete in memory before anything touches the disk, and
    // the old file is only replaced by a new one that was written whole.
    AtomicFileWriter file(path, m_saveSteps ? *m_saveSteps : SaveSteps::system());
    QXmlStreamWriter writer(file.device());
    SceneXmlWriter(writer).writeSceneFile(m_scenes, m_currentScene, liveEntry());
    if (writer.hasError()) {
        tellUser(parent, tr("Failed to write file (%1).").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The system's reason reaches the user (a full disk, a folder without
    // write permission).
    if (!file.commit()) {
        tellUser(parent, file.errorString());
        return false;
    }

    // From here the save has succeeded. Both marks are cleared because isModified() reports either
    // one; the failing returns above leave them set.
    setWorkingFolder(path);
    m_currentFileName = QFileInfo(path).fileName();
    if (kxdriver::IMemoryApi *memory = memoryApi())
        memory->ClearChanged();
    m_modified = false;
    return true;
}

QString SceneMemory::workingFolder() const
{
    const QString folder =
        m_settings->value(QLatin1String(PreferenceKeys::kWorkingFolder)).toString();
    const QFileInfo info(folder);
    // A relative path would depend on the process's current directory, so it is passed over like a
    // missing folder.
    if (!folder.isEmpty() && info.isAbsolute() && info.exists())
        return folder;
    return NS_KXUtilities::documentsFolder();
}

void SceneMemory::setWorkingFolder(const QString &path)
{
    if (path.isEmpty())
        return;
    // Expects the path of a file: "/a/b/Live.KX460" remembers "/a/b", while "/a/b" itself would
    // remember "/a".
    const QDir folder = QFileInfo(path).absoluteDir();
    if (folder.exists())
        m_settings->setValue(QLatin1String(PreferenceKeys::kWorkingFolder), folder.absolutePath());
}

std::optional<SceneEntry> SceneMemory::liveEntry() const
{
    const std::optional<QByteArray> snapshot = takeSnapshot();
    if (!snapshot)
        return std::nullopt;
    SceneEntry entry =
        deviceEntry(SceneEntry::kCurrentData, QStringLiteral("Current Scene"), *snapshot);
    entry.io = 0;
    entry.chStripPatch = 0;
    entry.extFx = 0;
    return entry;
}

SceneEntry SceneMemory::deviceEntry(int index, const QString &name,
                                    const QByteArray &snapshot) const
{
    SceneEntry entry;
    entry.index = index;
    entry.name = name;
    // The cast cannot overflow, since takeSnapshot refuses blocks beyond the largest int.
    entry.stateSize = int(snapshot.size());
    entry.state = snapshot;
    // Without the mute logic the bytes stay empty and both counts 0, which hasMuteMatrix() reads
    // as no matrix. With it the counts are 30 and 4, for 120 bytes.
    if (m_muteSolo) {
        entry.mutes = m_muteSolo->savedMutesBytes();
        entry.muteChannels = SceneEntry::kMuteChannels;
        entry.muteMixes = SceneEntry::kMuteMixes;
    }
    entry.fxInsPoints = m_setup->fxInsPointBytes();
    entry.fxInsPointCount = SceneEntry::kFxChannels;
    entry.fxTypes = m_setup->chFxTypeBytes();
    entry.fxTypeCount = SceneEntry::kFxChannels;
    entry.names = m_setup->channelNames()->book();
    return entry;
}

// --- settings file ------------------------------------------------------------

void SceneMemory::writeSettingsElement(QXmlStreamWriter &writer)
{
    SceneXmlWriter scenes(writer);
    scenes.writeSceneData(m_scenes);
    // Writes the mixer as it is now, not what slot 21 holds from an earlier file.
    scenes.writeCurrent(m_currentScene, liveEntry());
    scenes.writeSettingValues(m_settingValues);
    const ChannelNames *names = m_setup->channelNames();
    NameXml::write(writer, names->book(), names->recallWithScenes());
}

void SceneMemory::readSettingsElement(QXmlStreamReader &reader)
{
    // The slots are not emptied first; `modified` and the file name stay.
    // What the editor held when it last closed comes back: no change of the user's.
    const HistoryPause pause(history());
    const SceneXmlReader::Extras extras =
        SceneXmlReader(reader, kMaxStateSize).readDev(m_scenes, m_settingValues);
    ChannelNames *names = m_setup->channelNames();
    // The switch is set before the recall at the end, because applyPendingRecall consults it. If
    // it is on, names stored with the current data replace the book set here.
    if (extras.recallNames)
        names->setRecallWithScenes(*extras.recallNames);
    if (extras.names)
        names->setBook(*extras.names);
    // Slot 21 and anything outside the list are ignored, and the current scene then keeps its
    // number.
    if (extras.currentScene && *extras.currentScene >= 0
        && *extras.currentScene <= SceneEntry::kLastScene)
        m_currentScene = *extras.currentScene;
    if (extras.currentData) {
        replaceSlot(m_scenes, SceneEntry::kCurrentData, *extras.currentData);
        recallScene(SceneEntry::kCurrentData);
    }
}

void SceneMemory::setFxWindowPos(int index, const QPoint &pos)
{
    if (index != 0)
        return;
    // The list starts empty: the first call adds entry 0, later calls overwrite it.
    if (m_settingValues.fxWindowPositions.isEmpty())
        m_settingValues.fxWindowPositions.append(pos);
    else
        m_settingValues.fxWindowPositions[0] = pos;
}
