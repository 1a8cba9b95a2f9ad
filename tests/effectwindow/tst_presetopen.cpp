// An effect preset opened from outside the editor (command line, a second
// start, a file manager): a reverb preset on the reverb, a channel-strip
// preset on the channel the user picks, and a clear message for a file that
// fits nothing. With the project's plug-ins and factory presets.

#include "EffectFixture.h"

#include "app/MySettings.h"
#include "controls/CustomComboBoxController.h"
#include "device/EffectParamIds.h"
#include "effects/EffectWindowHost.h"
#include "effects/MemoryStream.h"
#include "effects/PresetFile.h"
#include "effects/PresetFileOpener.h"
#include "effects/PresetListing.h"
#include "effects/StreamRelease.h"
#include "mixer/MixerParamMap.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace EffectTest;
using namespace kxdriver;

namespace {

// Reads a parameter's raw device value through the fixture's API. The value starts at -1, so a
// call that writes nothing shows up as -1. For channel-strip parameters the callers pass the
// effect unit index here, not the mixer channel.
int valueOf(const Effects &fx, uint16_t id, uint16_t channel)
{
    int32_t value = -1;
    fx.api()->GetParam(id, channel, &value, 0);
    return value;
}

// Turns display text such as "2.8s" into the raw value by the device's own conversion, so the
// tests need not hard-code its scale. A non-zero return code gives -1.
int deviceValue(const Effects &fx, uint16_t id, const QString &text)
{
    int32_t value = -1;
    const std::u16string typed = text.toStdU16String();
    return fx.api()->TextToParam(id, 0, typed.c_str(), &value) == 0 ? value : -1;
}

// A valid preset file of a class no plug-in has.
bool writeForeignPreset(const QString &path)
{
    // Both methods report success without touching the stream, so the saved file carries no effect
    // state of its own.
    struct Empty final : Quellmar::IStateComponent {
        Quellmar::tresult getState(Quellmar::IBStream *) override { return Quellmar::kResultOk; }
        Quellmar::tresult setState(Quellmar::IBStream *) override { return Quellmar::kResultOk; }
    } component;
    std::array<uint8_t, 16> bytes{};
    bytes.fill(0x5A);
    return Quellmar::Plx::PresetFile::savePresetToFile(QFile::encodeName(path).toStdString(),
                                                       Quellmar::FUID::fromBytes(bytes), component);
}

} // namespace

// Each test builds its own Effects fixture, swaps in the project's plug-ins and hands
// PresetFileOpener a chooser that answers in place of the user. Results are then read back from
// the device, the editor window and the fixture's list of warnings. Qt Test runs init() before
// each test and before each data row of refusals().
class TestPresetOpen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reverbPresetGoesToTheReverb();
    void stripPresetGoesToTheChosenChannel();
    void declinedChoiceLoadsNothing();
    void refusals_data();
    void refusals();

private:
    // The program's host with the project's plug-ins in place of the test ones.
    void useProjectPlugins(Effects &fx) const
    {
        // KX460_BIN_DIR must be set: without it the plug-in folder would become "/fx".
        fx.setup()->setEffectEditorHost(std::make_unique<EffectWindowHost>(
            fx.mainWidget(), qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/fx")));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPresetOpen::init()
{
    // Replacing the pointer deletes the previous folder with its files, so each row of refusals()
    // starts empty and Gone.plxpreset cannot exist.
    m_dir = std::make_unique<QTemporaryDir>();
    MySettings settings;
    // Done before the fixture is built, so effect settings left by an earlier test cannot
    // influence this one.
    settings.remove(QStringLiteral("FX"));
}

void TestPresetOpen::reverbPresetGoesToTheReverb()
{
    Effects fx;
    useProjectPlugins(fx);
    // The spy has to exist before open(), or it would miss signals sent while the preset loads.
    QSignalSpy editState(fx.setup()->masterEffectManager(),
                         &MasterEffectManager::effectEditValueChanged);
    const QString path = PresetListing::factoryPresetFolder(0) + "/Concert Hall.plxpreset";
    PresetFileOpener opener(fx.setup(), fx.mainWidget());
    // Being asked at all is the failure here, so qFatal ends the run; the return only gives the
    // lambda its int result.
    opener.setChooser([](const QString &, const QStringList &, int) {
        qFatal("a reverb preset needs no choice");
        return -1;
    });
    QCOMPARE(PresetFileOpener::classify(path, qEnvironmentVariable("KX460_BIN_DIR") + "/fx").kind,
             PresetFileOpener::Kind::Reverb);
    QVERIFY(opener.open(path));
    // The cast gives null both for no editor and for one of another type, so one check covers both
    // before the window is used.
    auto *window = dynamic_cast<EffectWindow *>(fx.setup()->masterEffectManager()->editor());
    QVERIFY(window);
    QCOMPARE(window->lastPresetPath(0), path);
    QCOMPARE(window->presetSelector()->shownText(), QStringLiteral("Concert Hall"));
    QCOMPARE(valueOf(fx, 106, 0), deviceValue(fx, 106, "2.8s"));
    QCOMPARE(valueOf(fx, kReverbPreDelay, 0), deviceValue(fx, kReverbPreDelay, "28ms"));
    // The master section's effect key shows the editor open.
    QVERIFY(!editState.isEmpty());
    // Only the last signal counts; earlier ones may carry other states.
    QCOMPARE(editState.last(), (QList<QVariant>{MasterEffectManager::kReverbChannel, 2}));
    QVERIFY(fx.warnings.isEmpty());
}

void TestPresetOpen::stripPresetGoesToTheChosenChannel()
{
    Effects fx;
    useProjectPlugins(fx);
    // The gaps between the slots matter: position 2 in the choices is slot 4, so code that took
    // the answer for a slot number would load onto slot 2 and fail below.
    fx.switchOn(0);
    fx.switchOn(2);
    fx.switchOn(4);
    click(fx.module(2)->editButton()); // the editor is on slot 2 already
    settle();
    QStringList offeredNames;
    int offeredIndex = -1;
    QString caption;
    PresetFileOpener opener(fx.setup(), fx.mainWidget());
    // The captured locals are filled while open() runs and compared afterwards.
    opener.setChooser([&](const QString &title, const QStringList &choices, int offered) {
        caption = title;
        offeredNames = choices;
        offeredIndex = offered;
        return 2; // the third: slot 4
    });
    const QString path = PresetListing::channelFactoryPresetFolder(0) + "/Kick.plxpreset";
    QVERIFY(opener.open(path));
    QCOMPARE(caption, QStringLiteral("Load \"Kick\" on"));
    QStringList expected;
    for (int slot : {0, 2, 4})
        expected << MixerParamMap::channelName(fx.strip(slot)->channelIndex());
    QCOMPARE(offeredNames, expected);
    QCOMPARE(offeredIndex, 1); // the channel being edited is offered first
    const int channel = fx.strip(4)->channelIndex();
    QCOMPARE(fx.manager()->editedChannel(0), channel);
    QVERIFY(fx.module(4)->editButton()->isChecked());
    QVERIFY(!fx.module(2)->editButton()->isChecked());
    EffectWindow *window = fx.channelWindow();
    QVERIFY(window);
    QCOMPARE(window->lastPresetPath(channel), path);
    QCOMPARE(window->presetSelector()->shownText(), QStringLiteral("Kick"));
    const uint16_t unit = uint16_t(fx.manager()->effectUnitIndex(channel));
    // An untouched strip reads 36, as slot 2 shows below; 8 steps of 0.5 dB give 44 for +4.0 dB.
    QCOMPARE(valueOf(fx, kChStripEqLowGain, unit), 36 + 8); // +4.0 dB
    QCOMPARE(valueOf(fx, kChStripGateOn, unit), 1);
    // The unit of slot 2 kept its defaults.
    const uint16_t other = uint16_t(fx.manager()->effectUnitIndex(fx.strip(2)->channelIndex()));
    QCOMPARE(valueOf(fx, kChStripEqLowGain, other), 36);
}

void TestPresetOpen::declinedChoiceLoadsNothing()
{
    Effects fx;
    useProjectPlugins(fx);
    fx.switchOn(0);
    PresetFileOpener opener(fx.setup(), fx.mainWidget());
    int asked = 0;
    opener.setChooser([&](const QString &, const QStringList &, int) {
        ++asked;
        return -1;
    });
    QVERIFY(!opener.open(PresetListing::channelFactoryPresetFolder(0) + "/Kick.plxpreset"));
    // The user is asked even though slot 0 is the only candidate.
    QCOMPARE(asked, 1);
    QVERIFY(!fx.channelWindow());
    const uint16_t unit = uint16_t(fx.manager()->effectUnitIndex(fx.strip(0)->channelIndex()));
    // Loading Kick would have made this 44.
    QCOMPARE(valueOf(fx, kChStripEqLowGain, unit), 36);
    QVERIFY(fx.warnings.isEmpty());
}

void TestPresetOpen::refusals_data()
{
    QTest::addColumn<QString>("file"); // what the test puts under that name
    QTest::addColumn<QString>("message");
    QTest::newRow("no channel has the effect")
        << "strip"
        << "No channel has its channel-strip effect on, so the preset \"Kick\" cannot be "
           "loaded.\nSwitch the effect on at a channel's effect module, then open the preset "
           "again.";
    QTest::newRow("not a preset inside") << "text"
                                         << "Notes.plxpreset is not an effect preset file.";
    QTest::newRow("a preset of another effect")
        << "foreign"
        << "Other.plxpreset is a preset of an effect the KX460 does not have.";
    // The real message contains the temporary folder's path, known only once the test runs, so
    // refusals() replaces this text.
    QTest::newRow("missing") << "missing"
                             << "missing";
}

void TestPresetOpen::refusals()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    Effects fx;
    useProjectPlugins(fx);
    QString path;
    if (file == "strip") {
        // The file itself is good; it is refused because this test switches no channel's effect
        // on.
        path = PresetListing::channelFactoryPresetFolder(0) + "/Kick.plxpreset";
    } else if (file == "text") {
        path = m_dir->filePath("Notes.plxpreset");
        QFile notes(path);
        // The file is closed, and so flushed, when this block ends, before the opener reads it.
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("bass too loud\n") > 0);
    } else if (file == "foreign") {
        path = m_dir->filePath("Other.plxpreset");
        QVERIFY(writeForeignPreset(path));
    } else {
        path = m_dir->filePath("Gone.plxpreset");
        message = QStringLiteral("No such file or directory : ") + path;
    }
    // Read before open() for the comparison at the end. A file that cannot be opened counts as
    // empty, so the missing one compares equal too.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    PresetFileOpener opener(fx.setup(), fx.mainWidget());
    // Accepts the first choice, so a refusal cannot come from a declined question.
    opener.setChooser([](const QString &, const QStringList &, int) { return 0; });
    QVERIFY(!opener.open(path));
    // Compares the whole list: exactly one warning, with exactly this text.
    QCOMPARE(fx.warnings, QStringList{message});
    QVERIFY(!fx.channelWindow());
    QVERIFY(!fx.setup()->masterEffectManager()->editor());
    // The file is left as it was.
    QFile after(path);
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
}

QTEST_MAIN(TestPresetOpen)

#include "tst_presetopen.moc"
