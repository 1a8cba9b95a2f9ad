/*
 * Carries settings between the setup and the file, with the scene memory's SettingValues as the
 * staging place in both directions. Without a scene memory neither method does anything.
 */
#include "scenes/DevSettings.h"

#include "device/SetupData.h"
#include "scenes/SceneMemory.h"

#include <QXmlStreamReader>

void DevSettings::restore(SetupData &setup, QXmlStreamReader &reader,
                          const std::function<void()> &refreshSceneList)
{
    SceneMemory *memory = setup.sceneMemory();
    if (!memory || reader.atEnd())
        return;
    // Must come first: it fills the values that the calls below apply.
    memory->readSettingsElement(reader);
    const SettingValues &values = memory->settingValues();
    setup.setSamplingFrequency(values.fsIndex);
    setup.setDigitalMode(values.digitalModeValue, 0);
    setup.updateDigitalLayout();
    // An empty std::function would throw if called.
    if (refreshSceneList)
        refreshSceneList();
    setup.setKnobMouseControl(values.knob);
    setup.setSliderMouseControl(values.slider);
    setup.setOutputChannel(values.outCh);
}

void DevSettings::save(SetupData &setup, QXmlStreamWriter &writer, std::optional<QPoint> fxWindow0,
                       std::optional<QPoint> reverbWindow)
{
    SceneMemory *memory = setup.sceneMemory();
    if (!memory)
        return;
    // An empty position means there is nothing new to store, so the remembered one stays.
    if (fxWindow0)
        memory->setFxWindowPos(0, *fxWindow0);
    // A reference, so the assignments below change the scene memory itself and must all precede
    // writeSettingsElement().
    SettingValues &values = memory->settingValues();
    if (reverbWindow)
        values.reverbWindowPos = *reverbWindow;
    values.viewMode = setup.digitalLayout();
    values.outCh = setup.outputChannel();
    values.knob = setup.knobMouseControl();
    values.slider = setup.sliderMouseControl();
    values.digitalModeValue = setup.digitalMode();
    values.fsIndex = setup.samplingFrequency();
    memory->writeSettingsElement(writer);
}
