#pragma once

#include "app/AtomicFileWriter.h"
#include "device/DriverRef.h"
#include "history/MixerFingerprint.h"
#include "scenes/SceneEntry.h"
#include "scenes/SettingValues.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class EditHistory;
class MuteSolo;
class MySettings;
class QXmlStreamReader;
class QXmlStreamWriter;
class SceneFileUi;
class SetupData;

namespace kxdriver {
class IDeviceApi;
class IMemoryApi;
} // namespace kxdriver

// The program's twenty scenes. A scene is a complete picture of the device's
// mixer (the driver's snapshot block) with the saved mute matrix and the
// per-channel effect insert points and types; the device knows nothing of
// them. Slot 0 holds the state found at start ("Initial Data"), slots 1..20
// the user's scenes, slot 21 the current data read from a file.
//
// Besides storing and recalling, it stages scenes taken from another file
// (import), keeps the "changed since the last save" mark, and reads and
// writes the scene file and its part of the settings file. It talks to the
// user only through a SceneFileUi. User-interface thread only.
class SceneMemory : public QObject
{
    Q_OBJECT

public:
    // Largest mixer state block read from a file: 64 KiB, ten times the
    // snapshot of the device's whole mixer (6.5 KiB). A scene whose "sz" is
    // larger is refused, so a damaged or hostile file cannot make the program
    // allocate what it says.
    static constexpr int kMaxStateSize = 64 * 1024;
    // Largest file accepted as a scene file: 22 states of the largest size in
    // Base64 (under 2 MiB) with room to spare. A larger file is not a scene file.
    static constexpr qint64 kMaxFileSize = 8ll * 1024 * 1024;

    static constexpr int kNoRecall = -1;

    // Takes its own IDeviceApi reference from the setup's memory interface;
    // without it no slots are usable (SetupData creates the scene memory only
    // when both interfaces exist). `muteSolo` may be null: scenes then carry no
    // mute matrix.
    SceneMemory(SetupData *setup, MuteSolo *muteSolo, QObject *parent = nullptr);
    ~SceneMemory() override;

    bool isValid() const { return bool(m_deviceApi); }

    // --- slots ---
    // Empty text for a slot outside 0..21.
    QString sceneName(int i) const;
    // `modified` is not touched: a rename alone does not ask to be saved.
    void setSceneName(int i, const QString &name);
    QString importSceneName(int i) const;
    bool isSceneEmpty(int i, bool fromImport) const;
    // False for 0 and 21.
    bool isStoredScene(int i) const;
    // The first of slots 1..20 of `scenes` that is empty, or -1.
    int firstEmptyScene(bool fromImport) const;
    bool hasEmptyScene(bool fromImport) const { return firstEmptyScene(fromImport) != -1; }
    // "Scene <i>"; empty text for a slot outside 0..21.
    static QString defaultSceneName(int i);
    // Empties first..last of the selected list; nothing unless 0 <= first <= last < 22.
    void clearScenes(bool fromImport, int first, int last);
    // The entry of a slot (an empty entry for a slot outside 0..21).
    const SceneEntry &scene(int i) const;
    const SceneEntry &importScene(int i) const;
    // The entry staged for slot i, or null.
    const SceneEntry *pendingImport(int i) const;

    // --- store, recall, initialise ---
    // Stores the device's state with the saved mute matrix and the effect
    // bytes into slot i (0..21), makes it current and tells the device
    // (command 1). False, with nothing changed, when the snapshot fails.
    bool storeScene(int i, const QString &name);
    // Applies slot i to the device; false for an empty slot or one outside 0..21.
    bool recallScene(int i);
    // Empties slots 1..20.
    void initializeScenes();
    // Every slot, and every slot back with the current scene (the undo history's; the scenes
    // then count as changed since the last save).
    const SceneList &sceneList() const { return m_scenes; }
    // The device's mixer is no longer what the current scene's last recall or store left
    // (read from the driver's local copy: no round trip); false while that scene is empty,
    // before any recall or store, or when the device cannot be read.
    bool mixerDiffersFromCurrentScene() const;
    void restoreSceneList(const SceneList &scenes, int current);

    // --- import ---
    // Drops every staged entry and empties the import list.
    void prepareImport();
    // Stages a copy of import entry `source` (0..21) for slot `destination`
    // (1..20), replacing an earlier choice; anything else is refused.
    void assignImport(int source, int destination);
    // Replaces every staged slot; true when the current scene was among them
    // and was recalled.
    bool commitImport();
    // A staged entry targets the current scene and the device state changed.
    bool importTouchesCurrent() const;

    // --- state ---
    int currentScene() const { return m_currentScene; }
    void setCurrentScene(int i) { m_currentScene = i; }
    bool importing() const { return m_importing; }
    int pendingRecall() const { return m_pendingRecall; }
    // Scenes changed since the last save or load (the flag alone).
    bool modified() const { return m_modified; }
    // The flag, or the device's own change mark.
    bool isModified() const;
    // File name (no folder) of the scene file last loaded or saved.
    QString currentFileName() const { return m_currentFileName; }

    // --- scene files ---
    // Installs what asks the user (owned). Until one is installed, file
    // dialogs answer "cancelled" and messages only go to the log.
    void setFileUi(std::unique_ptr<SceneFileUi> ui);
    SceneFileUi *fileUi() const { return m_fileUi.get(); }

    // The file opens for reading, is not larger than kMaxFileSize, no element
    // has more attributes than XmlAttributeBound allows, and its first element
    // is "KX460File".
    static bool isSceneFile(const QString &path);
    // The content of a file that may be parsed as a scene or settings file:
    // none when it cannot be read, is larger than kMaxFileSize or has an
    // element with too many attributes.
    static std::optional<QByteArray> readDocument(const QString &path);
    // Reads a scene file into the scenes, or into the import list.
    bool loadSceneFile(QObject *parent, const QString &path, bool import);
    // Open-file dialog, then loadSceneFile.
    bool chooseAndLoadSceneFile(QObject *parent, bool import);
    // Save-file dialog (suffix ".KX460", overwrite question), then writes the
    // file. The previous file stays whole unless the new one is complete.
    bool saveSceneFile(QObject *parent, const QString &suggestedName);
    // Where the file dialogs start: the remembered folder if it exists, else
    // the documents folder.
    QString workingFolder() const;
    // Remembers the folder that holds `path` when that folder exists.
    void setWorkingFolder(const QString &path);

    // The steps scene files are saved with (the system's unless given).
    void setSaveSteps(std::shared_ptr<SaveSteps> steps) { m_saveSteps = std::move(steps); }

    // --- settings file ("Dev" element) ---
    void writeSettingsElement(QXmlStreamWriter &writer);
    // The reader stands on the start of "Dev"; reads to its end, then recalls
    // the current data if it was there.
    void readSettingsElement(QXmlStreamReader &reader);
    SettingValues &settingValues() { return m_settingValues; }
    const SettingValues &settingValues() const { return m_settingValues; }
    // Entry 0 only; other indexes are ignored.
    void setFxWindowPos(int index, const QPoint &pos);

    // The device's live state as a current-data entry (the three numbers 0),
    // or none when the snapshot fails.
    std::optional<SceneEntry> liveEntry() const;

signals:
    // An entry has been applied to the device.
    void sceneRecall();
    // The scenes the settings file keeps have changed: a store, a rename,
    // an import, an initialisation or a scene file read into them.
    void scenesChanged();

private:
    static bool isSceneDocument(const QByteArray &content);
    std::optional<QByteArray> takeSnapshot() const;
    // An entry of the device's state: the snapshot, the saved mutes and the
    // effect bytes; the three numbers left absent.
    SceneEntry deviceEntry(int index, const QString &name, const QByteArray &snapshot) const;
    void replaceSlot(SceneList &list, int i, SceneEntry entry);
    // Sets `modified` when `entry` differs from slot i in name, state or the
    // three numbers.
    void compareScene(const SceneEntry &entry, int i);
    void applyPendingRecall();
    kxdriver::IMemoryApi *memoryApi() const;
    EditHistory *history() const;
    bool deviceChanged() const;
    void tellUser(QObject *parent, const QString &text) const;

    int m_currentScene = 1;
    bool m_importing = false;
    SceneList m_scenes;
    SceneList m_importScenes;
    std::array<std::optional<SceneEntry>, SceneEntry::kSlots> m_pendingImports;
    DriverRef<kxdriver::IDeviceApi> m_deviceApi;
    std::unique_ptr<MySettings> m_settings;
    SettingValues m_settingValues;
    QString m_currentFileName;
    bool m_modified = false;
    int m_pendingRecall = kNoRecall;
    MixerFingerprint m_sceneFingerprint;
    MuteSolo *m_muteSolo = nullptr;
    SetupData *m_setup = nullptr;
    std::unique_ptr<SceneFileUi> m_fileUi;
    std::shared_ptr<SaveSteps> m_saveSteps;
};
