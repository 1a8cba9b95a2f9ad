// The effect window's editing aids with the project's own plug-ins: A/B
// compare (a switch writes only what differs), the preset list grouped user
// first then factory, the loaded preset's changed mark, the previous and
// next keys, and linking a pair that copies the even unit to the odd one.

#include "EffectFixture.h"
#include "RecordingDevice.h"
#include "ScriptedFileUi.h"

#include "app/MySettings.h"
#include "controls/CustomComboBoxController.h"
#include "device/EffectParamIds.h"
#include "effects/EffectPlugin.h"
#include "effects/FxToolKey.h"
#include "effects/PresetListing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace EffectTest;
using namespace kxdriver;

namespace {

const QRect kMainRect(QPoint(100, 100), QPoint(900, 700));

QString projectPlugins()
{
    return qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/fx");
}

QStringList itemTexts(const ItemSelector *selector)
{
    QStringList texts;
    for (int i = 0; i < selector->count(); ++i)
        texts << selector->itemText(i);
    return texts;
}

int indexOf(const ItemSelector *selector, const QString &text)
{
    return int(itemTexts(selector).indexOf(text));
}

int valueOf(const Effects &fx, uint16_t id, uint16_t channel)
{
    int32_t value = -1;
    fx.api()->GetParam(id, channel, &value, 0);
    return value;
}

// The user picks an item from the open list.
void pick(ItemSelector *selector, int index)
{
    selector->slotItemSelected(index);
    settle();
}

} // namespace

class TestEffectCompare : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void compareSwitchWritesOnlyWhatDiffers();
    void copyMakesBothSidesAlike();
    void compareIsPerChannel();
    void listGroupsUserPresetsFirst();
    void captionLoadsNothing();
    void changedPresetIsMarked();
    void previousAndNextStepThroughTheList();
    void linkingCopiesTheEvenUnit();

private:
    // A channel-strip window on the strip at `slot` (its effect switched on),
    // with the project's plug-in, editing through `driver`.
    std::unique_ptr<EffectWindow> openStrip(Effects &fx, IMemoryApi *driver, int slot = 0);
    int unitOf(Effects &fx, int slot) const
    {
        return fx.manager()->effectUnitIndex(fx.strip(slot)->channelIndex());
    }

    std::unique_ptr<QTemporaryDir> m_userFolder;
    std::shared_ptr<ScriptedFileUi> m_ui;
};

void TestEffectCompare::init()
{
    m_userFolder = std::make_unique<QTemporaryDir>();
    m_ui = std::make_shared<ScriptedFileUi>();
    MySettings settings;
    settings.remove(QStringLiteral("FX"));
    settings.setValue(QStringLiteral("FX/FX0/WorkingFolder0"), m_userFolder->path());
}

std::unique_ptr<EffectWindow> TestEffectCompare::openStrip(Effects &fx, IMemoryApi *driver,
                                                           int slot)
{
    fx.switchOn(slot);
    auto window =
        std::make_unique<EffectWindow>(fx.setup(), driver, EffectWindow::kChannelStrip, 0, 0,
                                       fx.strip(slot)->channelIndex(), kMainRect, projectPlugins());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFileUi(m_ui);
    return window;
}

void TestEffectCompare::compareSwitchWritesOnlyWhatDiffers()
{
    Effects fx;
    RecordingDevice driver(fx.device());
    auto window = openStrip(fx, &driver);
    QVERIFY(window->currentPlugin());
    const uint16_t unit = uint16_t(unitOf(fx, 0));
    QCOMPARE(window->compareKey()->text(), QStringLiteral("A"));
    QVERIFY(!window->compareKey()->isLit());

    // Setting A: a low cut and a firmer ratio.
    fx.api()->SetParam(kChStripEqLowGain, unit, 28, 0, 0, 1);
    fx.api()->SetParam(kChStripCompRatio, unit, 5, 0, 0, 1);
    settle();
    // The first switch starts B as A: nothing to write.
    driver.clearCalls();
    QTest::mouseClick(window->compareKey(), Qt::LeftButton);
    QCOMPARE(window->compareSide(), EffectCompare::B);
    QCOMPARE(window->compareKey()->text(), QStringLiteral("B"));
    QVERIFY(window->compareKey()->isLit());
    QCOMPARE(driver.writes(), QStringList());

    // Setting B differs in two other places.
    fx.api()->SetParam(kChStripEqMidGain, unit, 44, 0, 0, 1);
    fx.api()->SetParam(kChStripBlend, unit, 60, 0, 0, 1);
    settle();
    driver.clearCalls();
    QTest::mouseClick(window->compareKey(), Qt::LeftButton);
    QCOMPARE(window->compareSide(), EffectCompare::A);
    // Back to A: exactly the two that differ, in one burst.
    QStringList writes = driver.writes();
    writes.sort();
    QCOMPARE(writes,
             (QStringList{QStringLiteral("Set %1/%2=36 opt0").arg(kChStripEqMidGain).arg(unit),
                          QStringLiteral("Set %1/%2=100 opt0").arg(kChStripBlend).arg(unit)}));
    QCOMPARE(valueOf(fx, kChStripEqLowGain, unit), 28);
    QCOMPARE(valueOf(fx, kChStripCompRatio, unit), 5);

    driver.clearCalls();
    QTest::mouseClick(window->compareKey(), Qt::LeftButton);
    QCOMPARE(driver.writes().size(), 2);
    QCOMPARE(valueOf(fx, kChStripEqMidGain, unit), 44);
    QCOMPARE(valueOf(fx, kChStripBlend, unit), 60);
}

void TestEffectCompare::copyMakesBothSidesAlike()
{
    Effects fx;
    RecordingDevice driver(fx.device());
    auto window = openStrip(fx, &driver);
    const uint16_t unit = uint16_t(unitOf(fx, 0));
    QTest::mouseClick(window->compareKey(), Qt::LeftButton); // B = A
    fx.api()->SetParam(kChStripOutputGain, unit, 30, 0, 0, 1);
    settle();
    QCOMPARE(window->copyKey()->text(), QStringLiteral("B>A"));
    QTest::mouseClick(window->copyKey(), Qt::LeftButton);
    driver.clearCalls();
    QTest::mouseClick(window->compareKey(), Qt::LeftButton);
    QCOMPARE(window->compareSide(), EffectCompare::A);
    QCOMPARE(window->copyKey()->text(), QStringLiteral("A>B"));
    QCOMPARE(driver.writes(), QStringList());
    QCOMPARE(valueOf(fx, kChStripOutputGain, unit), 30);
}

void TestEffectCompare::compareIsPerChannel()
{
    Effects fx;
    RecordingDevice driver(fx.device());
    auto window = openStrip(fx, &driver, 0);
    fx.switchOn(2);
    QTest::mouseClick(window->compareKey(), Qt::LeftButton);
    QCOMPARE(window->compareSide(), EffectCompare::B);
    window->setChannel(fx.strip(2)->channelIndex());
    QCOMPARE(window->compareSide(), EffectCompare::A);
    QCOMPARE(window->compareKey()->text(), QStringLiteral("A"));
    window->setChannel(fx.strip(0)->channelIndex());
    QCOMPARE(window->compareKey()->text(), QStringLiteral("B"));
}

void TestEffectCompare::listGroupsUserPresetsFirst()
{
    Effects fx;
    const QString factory = PresetListing::channelFactoryPresetFolder(0);
    QVERIFY(QFile::copy(factory + "/Kick.plxpreset", m_userFolder->filePath("My Kick.plxpreset")));
    QVERIFY(QFile::copy(factory + "/Brass.plxpreset", m_userFolder->filePath("Horns.plxpreset")));
    auto window = openStrip(fx, fx.api());
    const QStringList texts = itemTexts(window->presetSelector());
    QCOMPARE(texts.mid(0, 3), (QStringList{"User presets", "Horns", "My Kick"}));
    QCOMPARE(texts.at(3), QStringLiteral("Factory presets"));
    QStringList factoryNames = texts.mid(4);
    QVERIFY(factoryNames.size() >= 12);
    for (const char *name : {"Lead Vocal", "Kick", "Flat", "Electric Guitar Amp"})
        QVERIFY2(factoryNames.contains(QLatin1String(name)), name);
    QStringList sorted = factoryNames;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    QCOMPARE(factoryNames, sorted);
    // The captions are told apart from the presets.
    QVERIFY(window->presetSelector()->itemData(0).isNull());
    QVERIFY(!window->presetSelector()->itemData(1).isNull());

    // Saved under the user's folder: it joins the user's group.
    m_ui->saveAnswers << m_userFolder->filePath("Alpha");
    window->fileSave();
    QCOMPARE(itemTexts(window->presetSelector()).mid(0, 4),
             (QStringList{"User presets", "Alpha", "Horns", "My Kick"}));
    QCOMPARE(window->presetSelector()->currentIndex(), 1);
}

void TestEffectCompare::captionLoadsNothing()
{
    Effects fx;
    RecordingDevice driver(fx.device());
    auto window = openStrip(fx, &driver);
    CustomComboBoxController *list = window->presetSelector();
    pick(list, indexOf(list, "Kick"));
    QCOMPARE(list->shownText(), QStringLiteral("Kick"));
    driver.clearCalls();
    pick(list, indexOf(list, "Factory presets"));
    QCOMPARE(driver.writes(), QStringList());
    QCOMPARE(list->shownText(), QStringLiteral("Kick"));
    QVERIFY(m_ui->warnings.isEmpty());
}

void TestEffectCompare::changedPresetIsMarked()
{
    Effects fx;
    auto window = openStrip(fx, fx.api());
    const uint16_t unit = uint16_t(unitOf(fx, 0));
    CustomComboBoxController *list = window->presetSelector();
    pick(list, indexOf(list, "Lead Vocal"));
    QCOMPARE(list->shownText(), QStringLiteral("Lead Vocal"));
    QVERIFY(!window->presetChanged());
    const int threshold = valueOf(fx, kChStripCompThreshold, unit);

    // An edit (here from the device, as a knob's write comes back) marks it...
    fx.api()->SetParam(kChStripCompThreshold, unit, threshold - 6, 0, 0, 1);
    QTRY_COMPARE(list->shownText(), QStringLiteral("Lead Vocal *"));
    QVERIFY(window->presetChanged());
    // ... the list's other items keep their names ...
    QVERIFY(itemTexts(list).contains("Kick"));
    QCOMPARE(itemTexts(list).filter("*").size(), 1);
    // ... and turning it back clears the mark.
    fx.api()->SetParam(kChStripCompThreshold, unit, threshold, 0, 0, 1);
    QTRY_COMPARE(list->shownText(), QStringLiteral("Lead Vocal"));

    // The other side of A/B is another setting: marked while shown.
    QTest::mouseClick(window->compareKey(), Qt::LeftButton);
    fx.api()->SetParam(kChStripBlend, unit, 20, 0, 0, 1);
    QTRY_COMPARE(list->shownText(), QStringLiteral("Lead Vocal *"));
    QTest::mouseClick(window->compareKey(), Qt::LeftButton);
    QTRY_COMPARE(list->shownText(), QStringLiteral("Lead Vocal"));

    // Saving the changed setting under the same file clears the mark too.
    fx.api()->SetParam(kChStripBlend, unit, 20, 0, 0, 1);
    QTRY_COMPARE(list->shownText(), QStringLiteral("Lead Vocal *"));
    m_ui->saveAnswers << m_userFolder->filePath("Lead Vocal");
    window->fileSave();
    QCOMPARE(list->shownText(), QStringLiteral("Lead Vocal"));
    QCOMPARE(list->itemData(list->currentIndex()).toString(),
             m_userFolder->filePath("Lead Vocal.plxpreset"));
}

void TestEffectCompare::previousAndNextStepThroughTheList()
{
    Effects fx;
    const QString factory = PresetListing::channelFactoryPresetFolder(0);
    QVERIFY(QFile::copy(factory + "/Keys.plxpreset", m_userFolder->filePath("Piano.plxpreset")));
    auto window = openStrip(fx, fx.api());
    const uint16_t unit = uint16_t(unitOf(fx, 0));
    CustomComboBoxController *list = window->presetSelector();
    const QStringList texts = itemTexts(list);
    QCOMPARE(list->currentIndex(), -1);

    // Next from nothing: the first preset (the caption is passed by).
    QTest::mouseClick(window->nextPresetKey(), Qt::LeftButton);
    QCOMPARE(list->shownText(), QStringLiteral("Piano"));
    // Next again crosses into the factory group.
    QTest::mouseClick(window->nextPresetKey(), Qt::LeftButton);
    QCOMPARE(list->shownText(), texts.at(3));
    QCOMPARE(window->lastPresetPath(fx.strip(0)->channelIndex()),
             factory + '/' + texts.at(3) + ".plxpreset");
    // Previous twice: back over the user's preset, round to the last one.
    QTest::mouseClick(window->previousPresetKey(), Qt::LeftButton);
    QCOMPARE(list->shownText(), QStringLiteral("Piano"));
    QTest::mouseClick(window->previousPresetKey(), Qt::LeftButton);
    QCOMPARE(list->shownText(), texts.last());
    // And the step loaded it: the device holds the last preset's setting.
    QVERIFY(!window->presetChanged());
    QCOMPARE(window->lastPresetPath(fx.strip(0)->channelIndex()),
             factory + '/' + texts.last() + ".plxpreset");
    Q_UNUSED(unit);
}

void TestEffectCompare::linkingCopiesTheEvenUnit()
{
    Effects fx;
    fx.switchOn(0);
    fx.switchOn(1);
    const int even = unitOf(fx, 0);
    const int odd = unitOf(fx, 1);
    QVERIFY(even != odd);
    for (auto [id, value] : {std::pair{kChStripEqMidGain, 50},
                             {kChStripCompThreshold, 22},
                             {kChStripGateOn, 1},
                             {kChStripBlend, 70}})
        fx.api()->SetParam(id, uint16_t(even), value, 0, 0, 1);
    fx.api()->SetParam(kChStripOutputGain, uint16_t(odd), 12, 0, 0, 1);
    fx.link(0);
    QVERIFY(fx.setup()->isLinked(fx.strip(0)->channelIndex()));
    for (uint16_t id = kChStripFirstId; id < kChStripGainReduction; ++id)
        QCOMPARE(valueOf(fx, id, uint16_t(odd)), valueOf(fx, id, uint16_t(even)));
    // Unlinking copies nothing back.
    fx.api()->SetParam(kChStripBlend, uint16_t(odd), 10, 0, 0, 1);
    fx.link(0);
    QCOMPARE(valueOf(fx, kChStripBlend, uint16_t(even)), 70);
}

QTEST_MAIN(TestEffectCompare)

#include "tst_effectcompare.moc"
