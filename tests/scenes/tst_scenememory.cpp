// The scene memory against the in-process device with the real setup state:
// store and its comparison, recall with the mute matrix and the effect bytes,
// initialise, and the import staging.

#include "SceneFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// A mute matrix with every kind of byte: on, off, "no state" (255).
QByteArray sampleMatrix()
{
    // Every third byte alternates between 0 and 1 and the rest stay at 255: indexes 0, 3, 6, 9
    // hold 0, 1, 0, 1.
    QByteArray bytes(SceneEntry::kMuteBytes, char(0xff));
    for (int i = 0; i < bytes.size(); i += 3)
        bytes[i] = char(i % 2);
    return bytes;
}

// Gives a repeating run of 0 to 2 shifted by the seed: seed 1 starts 1, 2, 0 and seed 2 starts 2,
// 0, 1. The two differ at every index, so tests that load seed 1 as insert points and seed 2 as
// effect types notice if the arrays are swapped.
QByteArray fxBytes(int seed)
{
    QByteArray bytes(SceneEntry::kFxChannels, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i + seed) % 3);
    return bytes;
}

// Counts only the commands the device has logged since its last clearCommands(), so a caller
// clears the log right before the step it watches.
int commandCount(const SceneFixture &f, int32_t code)
{
    const std::vector<int32_t> commands = f.device()->commands();
    return int(std::count(commands.begin(), commands.end(), code));
}

} // namespace

class TstSceneMemory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheInitialData();
    void storeTakesStateMatrixAndEffects();
    void storeComparesWithTheSlot_data();
    void storeComparesWithTheSlot();
    void storeFailsWithoutSnapshot();
    void storeRefusesSlotsOutsideTheList_data();
    void storeRefusesSlotsOutsideTheList();

    void recallAppliesStateMatrixAndEffects();
    void recallOfInitialDataResetsEffectsAndLoadsNoMatrix();
    void recallRefuses_data();
    void recallRefuses();
    void recallReachesTheMuteSoloLogic();

    void renameDoesNotSetModified();
    void initializeScenes_data();
    void initializeScenes();
    void firstEmptySceneLooksAtScenesOneToTwenty();
    void clearScenesRefusesBadRanges_data();
    void clearScenesRefusesBadRanges();
    void isModifiedAddsTheDeviceMark();

    void assignImportKeepsTheLastChoice();
    void assignImportRefusesSlotsThatAreNeverCommitted_data();
    void assignImportRefusesSlotsThatAreNeverCommitted();
    void commitImportReplacesAndRecallsTheCurrentScene();
    void commitImportOfAnEmptyEntryRecallsNothing();
    void commitImportComparesOnlyWhileUnmodified_data();
    void commitImportComparesOnlyWhileUnmodified();
    void importTouchesCurrent_data();
    void importTouchesCurrent();
    void prepareImportDropsTheStaging();

private:
    SceneMemory *memory() const { return m_f->memory(); }
    // Saves the scenes to `name` in the temporary folder: `modified` false.
    QString saveAs(const QString &name);
    // Stores scenes 5 and 7 with different faders, saves them to a file, and
    // reads that file into the import list of a scene memory whose own scenes
    // are empty.
    void stageImportFile();

    std::unique_ptr<SceneFixture> m_f;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Copies of scenes 5 and 7 as they were stored, taken by stageImportFile(). Tests use them as
    // the expected result, because the scene memory's own slots are emptied before the import.
    SceneEntry m_file5;
    SceneEntry m_file7;
};

// Qt Test runs this before every test function and every data row, so each row starts with a new
// device, new scenes and an empty folder.
void TstSceneMemory::init()
{
    m_f = std::make_unique<SceneFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(memory());
    QVERIFY(memory()->isValid());
}

void TstSceneMemory::cleanup()
{
    // The fixture goes first, so the temporary folder still exists while the fixture is being
    // destroyed.
    m_f.reset();
    m_dir.reset();
}

// Saves without a file name, so the path comes from the scripted dialog answer. A failed save
// returns an empty string, which callers check. Tests also use this to reset `modified` before the
// step they measure.
QString TstSceneMemory::saveAs(const QString &name)
{
    const QString path = m_dir->filePath(name);
    m_f->ui()->saveAnswers = {path};
    m_f->ui()->yesNoAnswers = {true};
    if (!memory()->saveSceneFile(nullptr, QString()))
        return {};
    return path;
}

// Leaves scene 5 with fader 0 at 40 and scene 7 with it at 70 in the import list, and scenes 1 to
// 20 of the memory empty. It returns void because QVERIFY and QCOMPARE leave a function with a
// plain return.
void TstSceneMemory::stageImportFile()
{
    QVERIFY(m_f->setFader(0, 40));
    QVERIFY(memory()->storeScene(5, QStringLiteral("Five")));
    QVERIFY(m_f->setFader(0, 70));
    QVERIFY(memory()->storeScene(7, QStringLiteral("Seven")));
    // These must be copied before initializeScenes() below empties both slots.
    m_file5 = memory()->scene(5);
    m_file7 = memory()->scene(7);
    const QString path = saveAs(QStringLiteral("import.KX460"));
    QVERIFY(!path.isEmpty());

    memory()->initializeScenes();
    // Storing scene 7 made it the current scene. Going back to 1 keeps later imports into other
    // slots from counting as imports into the current scene.
    memory()->setCurrentScene(1);
    QVERIFY(memory()->loadSceneFile(nullptr, path, true));
    QCOMPARE(memory()->importSceneName(5), QStringLiteral("Five"));
    QCOMPARE(memory()->importSceneName(7), QStringLiteral("Seven"));
    // The load filled the import list only; the memory's own slot 5 is still empty.
    QVERIFY(memory()->isSceneEmpty(5, false));
}

void TstSceneMemory::startsWithTheInitialData()
{
    const SceneEntry &initial = memory()->scene(0);
    QCOMPARE(initial.index, 0);
    QCOMPARE(initial.name, QStringLiteral("Initial Data"));
    QCOMPARE(initial.state, m_f->snapshot());
    QCOMPARE(initial.stateSize, int(initial.state.size()));
    // The initial data carries 0 in these three fields, whereas a scene made by storeScene()
    // carries -1.
    QCOMPARE(initial.io, 0);
    QCOMPARE(initial.chStripPatch, 0);
    QCOMPARE(initial.extFx, 0);
    QVERIFY(!initial.hasMuteMatrix());
    QVERIFY(!initial.hasFxInsPoints());
    QVERIFY(!initial.hasFxTypes());
    // Slot 0 holds a state block and can be recalled, yet it does not count as a stored scene.
    QVERIFY(!memory()->isStoredScene(0));

    for (int i = 1; i < SceneEntry::kSlots; ++i) {
        QCOMPARE(memory()->scene(i), SceneEntry::empty(i));
        QCOMPARE(memory()->sceneName(i), QStringLiteral("---"));
        QCOMPARE(memory()->importScene(i), SceneEntry::empty(i));
        QVERIFY(!memory()->pendingImport(i));
    }
    // Scene 1 is current from the start although its slot is empty, so the current scene need not
    // have a state.
    QCOMPARE(memory()->currentScene(), 1);
    QCOMPARE(memory()->pendingRecall(), -1);
    QVERIFY(!memory()->modified());
    QVERIFY(memory()->currentFileName().isEmpty());
    // Slot 22 is one past the end. Name lookups answer with an empty string there, while an empty
    // slot inside the list answers "---".
    QCOMPARE(memory()->sceneName(22), QString());
    QCOMPARE(memory()->defaultSceneName(7), QStringLiteral("Scene 7"));
    QCOMPARE(memory()->defaultSceneName(22), QString());

    // The device holds far less than the largest state block a file may carry.
    QVERIFY(initial.stateSize * 4 < SceneMemory::kMaxStateSize);
}

void TstSceneMemory::storeTakesStateMatrixAndEffects()
{
    // Matrix, insert points, effect types and fader each get a recognisable value, so every part
    // of the stored entry can be checked separately.
    QVERIFY(m_f->muteSolo()->loadSavedMutes(sampleMatrix()));
    m_f->setup()->loadFxInsPoints(fxBytes(1), false);
    m_f->setup()->loadChFxTypes(fxBytes(2), false);
    QVERIFY(m_f->setFader(3, 55));
    // Drops whatever the setup above sent, so that the last check sees the store's commands alone.
    m_f->device()->clearCommands();

    QVERIFY(memory()->storeScene(4, QStringLiteral("Chorus")));

    const SceneEntry &entry = memory()->scene(4);
    QCOMPARE(entry.index, 4);
    QCOMPARE(entry.name, QStringLiteral("Chorus"));
    QCOMPARE(entry.state, m_f->snapshot());
    QCOMPARE(entry.stateSize, int(entry.state.size()));
    QCOMPARE(entry.io, -1);
    QCOMPARE(entry.chStripPatch, -1);
    QCOMPARE(entry.extFx, -1);
    QCOMPARE(entry.mutes, sampleMatrix());
    // The entry records the dimensions next to the bytes: 30 channels by 4 mixes for the matrix,
    // and 28 channels for each effect array below.
    QCOMPARE(entry.muteChannels, 30);
    QCOMPARE(entry.muteMixes, 4);
    QCOMPARE(entry.fxInsPoints, fxBytes(1));
    QCOMPARE(entry.fxTypes, fxBytes(2));
    QCOMPARE(entry.fxInsPointCount, 28);
    QCOMPARE(entry.fxTypeCount, 28);
    QVERIFY(memory()->isStoredScene(4));
    QCOMPARE(memory()->currentScene(), 4);
    QVERIFY(memory()->modified());
    // The device is told so that it reports the store as completed.
    QCOMPARE(m_f->device()->commands(), std::vector<int32_t>{kxdriver::kCmdStoreCompleted});
}

void TstSceneMemory::storeComparesWithTheSlot_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");

    QTest::newRow("same state, same name") << "none" << false;
    QTest::newRow("other name") << "name" << true;
    QTest::newRow("other state") << "state" << true;
    // Only name and state decide whether a store counts as a change. Effect bytes and mute matrix
    // are still written to the slot but leave `modified` as it was.
    QTest::newRow("other effect bytes only") << "effects" << false;
    QTest::newRow("other mute matrix only") << "mutes" << false;
}

// The first store fills an empty slot and sets `modified`, the save clears it, and the second
// store into the same slot is the one measured. Without the save the flag would already be true in
// every row.
void TstSceneMemory::storeComparesWithTheSlot()
{
    QFETCH(QString, change);
    QFETCH(bool, modified);

    QVERIFY(m_f->setFader(2, 30));
    QVERIFY(memory()->storeScene(3, QStringLiteral("Verse")));
    QVERIFY(memory()->modified());
    QVERIFY(!saveAs(QStringLiteral("compare.KX460")).isEmpty());
    QVERIFY(!memory()->modified());

    // The "none" row passes through all the branches below and stores the same name and state
    // again.
    QString name = QStringLiteral("Verse");
    if (change == QLatin1String("name"))
        name = QStringLiteral("Bridge");
    else if (change == QLatin1String("state"))
        QVERIFY(m_f->setFader(2, 31));
    else if (change == QLatin1String("effects"))
        m_f->setup()->setFxInsPoint(5, 1);
    else if (change == QLatin1String("mutes"))
        QVERIFY(m_f->muteSolo()->loadSavedMutes(sampleMatrix()));

    QVERIFY(memory()->storeScene(3, name));
    QCOMPARE(memory()->modified(), modified);
    // The slot takes the new entry in every case.
    QCOMPARE(memory()->scene(3).name, name);
    // Compared with the live setup bytes. In the "effects" row this shows that the slot was
    // rewritten even though `modified` stayed false.
    QCOMPARE(memory()->scene(3).fxInsPoints, m_f->setup()->fxInsPointBytes());
}

void TstSceneMemory::storeFailsWithoutSnapshot()
{
    QVERIFY(memory()->storeScene(6, QStringLiteral("Kept")));
    // Has to be a copy: a reference to the slot would follow an overwrite and the comparison below
    // would always hold.
    const SceneEntry before = memory()->scene(6);
    // The first store made scene 6 current. Moving to 2 makes it visible if the failed store
    // changed the current scene.
    memory()->setCurrentScene(2);
    // The successful store has already logged one kCmdStoreCompleted, which would spoil the count
    // of 0 below.
    m_f->device()->clearCommands();

    // With the device gone no state can be read, so the store must fail before it touches the
    // slot, the current scene or the device.
    m_f->device()->unplug();
    QVERIFY(!memory()->storeScene(6, QStringLiteral("Lost")));
    QCOMPARE(memory()->scene(6), before);
    QCOMPARE(memory()->currentScene(), 2);
    QCOMPARE(commandCount(*m_f, kxdriver::kCmdStoreCompleted), 0);
}

void TstSceneMemory::storeRefusesSlotsOutsideTheList_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("-1") << -1;
    QTest::newRow("22") << 22;
    QTest::newRow("1000") << 1000;
}

void TstSceneMemory::storeRefusesSlotsOutsideTheList()
{
    QFETCH(int, slot);
    const SceneList before = m_f->scenes();
    m_f->device()->clearCommands();
    QVERIFY(!memory()->storeScene(slot, QStringLiteral("x")));
    // The whole list is compared, so a write to a neighbouring or clamped slot fails as well.
    QCOMPARE(m_f->scenes(), before);
    QCOMPARE(memory()->currentScene(), 1);
    QVERIFY(m_f->device()->commands().empty());
}

void TstSceneMemory::recallAppliesStateMatrixAndEffects()
{
    QVERIFY(m_f->muteSolo()->loadSavedMutes(sampleMatrix()));
    m_f->setup()->loadFxInsPoints(fxBytes(1), false);
    m_f->setup()->loadChFxTypes(fxBytes(2), false);
    QVERIFY(m_f->setFader(0, 90));
    QVERIFY(memory()->storeScene(3, QStringLiteral("Stored")));
    // Taken from the device straight after the store, as the state the recall has to restore.
    const QByteArray stored = m_f->snapshot();

    // From here every stored part is changed on the device, for example fader 0 from 90 to 12, so
    // nothing can match later unless the recall wrote it.
    QVERIFY(m_f->setFader(0, 12));
    m_f->setup()->loadFxInsPoints(QByteArray(), true);
    m_f->setup()->loadChFxTypes(QByteArray(), true);
    QVERIFY(m_f->muteSolo()->loadSavedMutes(QByteArray(SceneEntry::kMuteBytes, char(0xff))));
    memory()->setCurrentScene(8);

    // Watch step 2 without the mute and solo logic's re-synchronisation, which
    // would consume the loaded matrix.
    QObject::disconnect(memory(), &SceneMemory::sceneRecall, m_f->muteSolo(),
                        &MuteSolo::slotSceneRecall);
    // Only the connection to the mute and solo logic is cut, so the spy still receives the signal.
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);
    QVERIFY(memory()->recallScene(3));

    QCOMPARE(recalled.count(), 1);
    QCOMPARE(m_f->fader(0), 90);
    QCOMPARE(m_f->snapshot(), stored);
    QCOMPARE(m_f->setup()->fxInsPointBytes(), fxBytes(1));
    QCOMPARE(m_f->setup()->chFxTypeBytes(), fxBytes(2));
    QCOMPARE(m_f->muteSolo()->savedMutesBytes(), sampleMatrix());
    // The flag is still set because its consumer is disconnected; recallReachesTheMuteSoloLogic()
    // covers the connected case.
    QVERIFY(m_f->muteSolo()->savedMutesLoaded());
    QCOMPARE(memory()->pendingRecall(), -1);
    // Recalling does not change the current scene.
    QCOMPARE(memory()->currentScene(), 8);
}

// Slot 0 has neither effect bytes nor a mute matrix. Recalling it must zero the effects, but must
// not load a matrix in place of the missing one.
void TstSceneMemory::recallOfInitialDataResetsEffectsAndLoadsNoMatrix()
{
    m_f->setup()->loadFxInsPoints(fxBytes(1), false);
    m_f->setup()->loadChFxTypes(fxBytes(2), false);
    QVERIFY(m_f->muteSolo()->loadSavedMutes(sampleMatrix()));
    // Forces the flag on so that finding it off afterwards shows that the recall cleared it. The
    // disconnect below rules out the mute and solo logic as the cause.
    m_f->muteSolo()->setSavedMutesLoaded(true);
    QVERIFY(m_f->setFader(1, 5));

    QObject::disconnect(memory(), &SceneMemory::sceneRecall, m_f->muteSolo(),
                        &MuteSolo::slotSceneRecall);
    QSignalSpy fxChanges(m_f->setup(), &SetupData::fxInsPointChanged);
    QVERIFY(memory()->recallScene(0));

    QCOMPARE(m_f->setup()->fxInsPointBytes(), QByteArray(28, '\0'));
    QCOMPARE(m_f->setup()->chFxTypeBytes(), QByteArray(28, '\0'));
    // One signal per channel, even where the value does not change: fxBytes(1) already holds 0 in
    // nine of the 28 channels, such as index 2.
    QCOMPARE(fxChanges.count(), 28);
    QVERIFY(!m_f->muteSolo()->savedMutesLoaded());
    // Only the loaded flag is dropped; the matrix bytes from before the recall stay in place.
    QCOMPARE(m_f->muteSolo()->savedMutesBytes(), sampleMatrix());
    QCOMPARE(m_f->snapshot(), memory()->scene(0).state);
}

void TstSceneMemory::recallRefuses_data()
{
    QTest::addColumn<int>("slot");
    // Slots 5 and 21 lie inside the list but hold no state, while -1 and 22 lie outside it. Both
    // kinds are refused in the same way.
    QTest::newRow("empty scene") << 5;
    QTest::newRow("empty current data") << 21;
    QTest::newRow("-1") << -1;
    QTest::newRow("22") << 22;
}

void TstSceneMemory::recallRefuses()
{
    QFETCH(int, slot);
    // A marker value: if the refused recall wrote any state, fader 0 would probably not be at 33
    // afterwards.
    QVERIFY(m_f->setFader(0, 33));
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);
    QVERIFY(!memory()->recallScene(slot));
    QCOMPARE(recalled.count(), 0);
    QCOMPARE(m_f->fader(0), 33);
    // A refused slot must not stay behind as a pending recall.
    QCOMPARE(memory()->pendingRecall(), -1);
}

void TstSceneMemory::recallReachesTheMuteSoloLogic()
{
    QVERIFY(m_f->muteSolo()->loadSavedMutes(sampleMatrix()));
    QVERIFY(memory()->storeScene(2, QStringLiteral("Muted")));
    // The connection made by the setup state: the re-synchronisation after the
    // recall consumes the loaded flag.
    QVERIFY(memory()->recallScene(2));
    QVERIFY(!m_f->muteSolo()->savedMutesLoaded());
}

void TstSceneMemory::renameDoesNotSetModified()
{
    QVERIFY(memory()->storeScene(2, QStringLiteral("A")));
    // The store above set `modified`; saving clears it so that the rename alone is judged.
    QVERIFY(!saveAs(QStringLiteral("rename.KX460")).isEmpty());
    memory()->setSceneName(2, QStringLiteral("B"));
    QCOMPARE(memory()->sceneName(2), QStringLiteral("B"));
    QVERIFY(!memory()->modified());
    // A rename outside the list is ignored.
    memory()->setSceneName(22, QStringLiteral("nowhere"));
    QCOMPARE(memory()->sceneName(22), QString());
}

void TstSceneMemory::initializeScenes_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("modified");
    QTest::newRow("all empty") << "empty" << false;
    QTest::newRow("one stored") << "stored" << true;
    // A changed name is enough to make a slot count as not empty, even without a state block.
    QTest::newRow("one named, no state") << "named" << true;
}

void TstSceneMemory::initializeScenes()
{
    QFETCH(QString, before);
    QFETCH(bool, modified);

    // Slot 21 is filled in every row to show that initialising leaves it alone and that its
    // content does not set `modified`.
    QVERIFY(memory()->storeScene(21, QStringLiteral("current")));
    if (before == QLatin1String("stored"))
        QVERIFY(memory()->storeScene(20, QStringLiteral("Last")));
    QVERIFY(!saveAs(QStringLiteral("init.KX460")).isEmpty());
    // Done after the save, which works because renaming does not set `modified`. The flag is
    // therefore false in all rows when initialising starts.
    if (before == QLatin1String("named"))
        memory()->setSceneName(9, QStringLiteral("Name only"));
    const SceneEntry initial = memory()->scene(0);
    const SceneEntry current = memory()->scene(21);

    memory()->initializeScenes();
    QCOMPARE(memory()->modified(), modified);
    // Scenes 1 to 20 are emptied; slots 0 and 21 on either side keep their entries.
    for (int i = 1; i <= 20; ++i)
        QCOMPARE(memory()->scene(i), SceneEntry::empty(i));
    QCOMPARE(memory()->scene(0), initial);
    QCOMPARE(memory()->scene(21), current);
}

void TstSceneMemory::firstEmptySceneLooksAtScenesOneToTwenty()
{
    QCOMPARE(memory()->firstEmptyScene(false), 1);
    for (int i = 1; i <= 20; ++i)
        QVERIFY(memory()->storeScene(i, memory()->defaultSceneName(i)));
    QVERIFY(memory()->storeScene(21, QStringLiteral("current")));
    QCOMPARE(memory()->firstEmptyScene(false), -1);
    // The import list is empty at this point, yet the answer is still -1, so the argument does not
    // make the search look there.
    QCOMPARE(memory()->firstEmptyScene(true), -1);
    QVERIFY(!memory()->hasEmptyScene(false));

    memory()->clearScenes(false, 7, 7);
    QCOMPARE(memory()->firstEmptyScene(false), 7);
    // The import list only takes part in the count test.
    QCOMPARE(memory()->firstEmptyScene(true), 7);
    QVERIFY(memory()->hasEmptyScene(true));
}

void TstSceneMemory::clearScenesRefusesBadRanges_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("first below 0") << -1 << 3;
    QTest::newRow("last beyond 21") << 3 << 22;
    QTest::newRow("first after last") << 4 << 3;
}

void TstSceneMemory::clearScenesRefusesBadRanges()
{
    QFETCH(int, first);
    QFETCH(int, last);
    // Scenes 3 and 4 sit where a corrected range would hit them: -1 to 3 cut to 0 to 3 would clear
    // scene 3, 3 to 22 cut to 21 would clear both, and so would 4 to 3 if swapped. A bad range
    // must be dropped, not adjusted.
    QVERIFY(memory()->storeScene(3, QStringLiteral("three")));
    QVERIFY(memory()->storeScene(4, QStringLiteral("four")));
    const SceneList before = m_f->scenes();
    memory()->clearScenes(false, first, last);
    QCOMPARE(m_f->scenes(), before);
}

// isModified() is true when either the memory's own flag or the device's changed mark is set.
// Moving a fader sets only the device's mark, so modified() stays false and ClearChanged() is
// enough to undo it.
void TstSceneMemory::isModifiedAddsTheDeviceMark()
{
    m_f->memoryApi()->ClearChanged();
    QVERIFY(!memory()->isModified());
    QVERIFY(m_f->setFader(0, 77));
    QVERIFY(m_f->deviceChanged());
    QVERIFY(memory()->isModified());
    QVERIFY(!memory()->modified());
    m_f->memoryApi()->ClearChanged();
    QVERIFY(!memory()->isModified());
}

void TstSceneMemory::assignImportKeepsTheLastChoice()
{
    stageImportFile();
    memory()->assignImport(5, 2);
    // The second choice for slot 2 replaces the first, so "Seven" is staged and "Five" is dropped.
    memory()->assignImport(7, 2);
    QVERIFY(memory()->pendingImport(2));
    QCOMPARE(memory()->pendingImport(2)->name, QStringLiteral("Seven"));
    // The staged copy takes the destination's index, not the 7 it had in the import list.
    QCOMPARE(memory()->pendingImport(2)->index, 2);
    // Nothing reaches the scenes before the commit.
    QVERIFY(memory()->isSceneEmpty(2, false));

    // The commit returns false because scene 1 is current and was not a target, so nothing is
    // recalled; the entry is still written to slot 2.
    QVERIFY(!memory()->commitImport());
    SceneEntry expected = m_file7;
    expected.index = 2;
    QCOMPARE(memory()->scene(2), expected);
    QVERIFY(!memory()->pendingImport(2));
    // A commit also empties the import list, so another import needs a new load.
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        QVERIFY(memory()->isSceneEmpty(i, true));
}

void TstSceneMemory::assignImportRefusesSlotsThatAreNeverCommitted_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("destination");
    // Slots 0 and 21 exist but are not import destinations, so they are refused when assigned,
    // just like indexes outside the list.
    QTest::newRow("destination 0") << 5 << 0;
    QTest::newRow("destination 21") << 5 << 21;
    QTest::newRow("destination 22") << 5 << 22;
    QTest::newRow("destination -1") << 5 << -1;
    QTest::newRow("source 22") << 22 << 3;
    QTest::newRow("source -1") << -1 << 3;
}

void TstSceneMemory::assignImportRefusesSlotsThatAreNeverCommitted()
{
    QFETCH(int, source);
    QFETCH(int, destination);
    stageImportFile();
    const SceneList before = m_f->scenes();
    memory()->assignImport(source, destination);
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        QVERIFY(!memory()->pendingImport(i));
    QVERIFY(!memory()->commitImport());
    QCOMPARE(m_f->scenes(), before);
}

void TstSceneMemory::commitImportReplacesAndRecallsTheCurrentScene()
{
    stageImportFile();
    // Moves fader 0 away from the 70 stored in scene 7, so that reading 70 after the commit shows
    // the recall took place.
    QVERIFY(m_f->setFader(0, 3));
    memory()->setCurrentScene(2);
    // One import goes to the current scene and one elsewhere. Both are written, but only the one
    // in slot 2 is recalled, hence a single signal.
    memory()->assignImport(7, 2);
    memory()->assignImport(5, 9);
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);

    QVERIFY(memory()->commitImport());
    QCOMPARE(recalled.count(), 1);
    QCOMPARE(m_f->fader(0), 70);
    QCOMPARE(m_f->snapshot(), m_file7.state);
    QCOMPARE(memory()->scene(9).state, m_file5.state);
    QCOMPARE(memory()->scene(9).index, 9);
    QCOMPARE(memory()->pendingRecall(), -1);
    QCOMPARE(memory()->currentScene(), 2);
}

void TstSceneMemory::commitImportOfAnEmptyEntryRecallsNothing()
{
    stageImportFile();
    QVERIFY(memory()->storeScene(4, QStringLiteral("Mine")));
    QVERIFY(m_f->setFader(0, 3));
    memory()->setCurrentScene(4);
    memory()->assignImport(11, 4); // slot 11 of the file is empty
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);

    // The empty entry does replace "Mine", but with no state there is nothing to recall. The
    // commit returns false and the device keeps fader 0 at 3.
    QVERIFY(!memory()->commitImport());
    QCOMPARE(recalled.count(), 0);
    QVERIFY(memory()->isSceneEmpty(4, false));
    QCOMPARE(m_f->fader(0), 3);
}

void TstSceneMemory::commitImportComparesOnlyWhileUnmodified_data()
{
    QTest::addColumn<bool>("sameEntry");
    QTest::addColumn<bool>("modified");
    QTest::newRow("identical entry") << true << false;
    QTest::newRow("different entry") << false << true;
}

void TstSceneMemory::commitImportComparesOnlyWhileUnmodified()
{
    QFETCH(bool, sameEntry);
    QFETCH(bool, modified);
    stageImportFile();
    // Slot 5 holds exactly the file's scene 5; a load makes `modified` false.
    memory()->assignImport(5, 5);
    QVERIFY(!memory()->commitImport());
    QVERIFY(!saveAs(QStringLiteral("again.KX460")).isEmpty());
    // The commit above emptied the import list, so the same scenes are loaded again for the second
    // import into slot 5.
    QVERIFY(
        memory()->loadSceneFile(nullptr, m_dir->filePath(QStringLiteral("import.KX460")), true));

    // Importing scene 5 over its own copy changes nothing and leaves `modified` false. Scene 7
    // differs in name and fader, so it sets the flag.
    memory()->assignImport(sameEntry ? 5 : 7, 5);
    memory()->commitImport();
    QCOMPARE(memory()->modified(), modified);
}

void TstSceneMemory::importTouchesCurrent_data()
{
    QTest::addColumn<bool>("targetsCurrent");
    QTest::addColumn<bool>("deviceChanged");
    QTest::addColumn<bool>("touches");
    // Both conditions are needed: an import aimed at the current scene, and device changes that
    // its recall would overwrite.
    QTest::newRow("current, changed") << true << true << true;
    QTest::newRow("current, unchanged") << true << false << false;
    QTest::newRow("other slot, changed") << false << true << false;
    QTest::newRow("other slot, unchanged") << false << false << false;
}

void TstSceneMemory::importTouchesCurrent()
{
    QFETCH(bool, targetsCurrent);
    QFETCH(bool, deviceChanged);
    QFETCH(bool, touches);
    stageImportFile();
    memory()->setCurrentScene(3);
    memory()->assignImport(5, targetsCurrent ? 3 : 4);
    // stageImportFile() moved faders and may have left the device marked as changed. Clearing the
    // mark here leaves the row's own fader move as the only source.
    m_f->memoryApi()->ClearChanged();
    if (deviceChanged)
        QVERIFY(m_f->setFader(0, 1));
    QCOMPARE(memory()->importTouchesCurrent(), touches);
}

void TstSceneMemory::prepareImportDropsTheStaging()
{
    stageImportFile();
    memory()->assignImport(5, 2);
    memory()->assignImport(7, 3);
    const SceneList before = m_f->scenes();

    // Discards both the staged choices and the loaded import list, so the commit below has nothing
    // to write and leaves the scenes as they were.
    memory()->prepareImport();
    for (int i = 0; i < SceneEntry::kSlots; ++i) {
        QVERIFY(!memory()->pendingImport(i));
        QCOMPARE(memory()->importScene(i), SceneEntry::empty(i));
    }
    QVERIFY(!memory()->commitImport());
    QCOMPARE(m_f->scenes(), before);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file instead of a header.
QTEST_GUILESS_MAIN(TstSceneMemory)
#include "tst_scenememory.moc"
