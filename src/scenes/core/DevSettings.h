#pragma once

#include <QPoint>

#include <functional>
#include <optional>

class QXmlStreamReader;
class QXmlStreamWriter;
class SetupData;

// The "Dev" element of the settings file as the area manager reads and writes
// it: the scene memory's part plus the setup that is restored at start.
class DevSettings
{
public:
    // The reader stands on the start of "Dev". When the scene memory exists and
    // the reader is not at its end: the scene memory reads the element, then
    // the saved sampling frequency, digital mode (written to the device),
    // digital layout, `refreshSceneList`, knob and slider modes and output mix
    // are applied in this order.
    static void restore(SetupData &setup, QXmlStreamReader &reader,
                        const std::function<void()> &refreshSceneList);

    // Fills the scene memory's setting values from the setup (the digital mode
    // read afresh from the device) and the positions of the effect editor
    // windows that are open, then writes the element's content.
    static void save(SetupData &setup, QXmlStreamWriter &writer, std::optional<QPoint> fxWindow0,
                     std::optional<QPoint> reverbWindow);
};
