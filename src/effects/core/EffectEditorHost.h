#pragma once

#include <QRect>
#include <QString>

class EffectEditor;
class SetupData;

// What the effect assignments need from the widget side: the main window they
// place their editors under, the editor windows themselves and the warning
// box. The area manager installs the program's host on SetupData; without a
// host there is no main widget, so no editor can be opened and no box shown.
class EffectEditorHost
{
public:
    virtual ~EffectEditorHost() = default;

    // Geometry of the main widget's top-level window as (left, top)-(right,
    // bottom), both edges inclusive.
    virtual QRect mainWindowRect() const = 0;
    // A channel-strip editor of `effectType` on `channel`; it places and shows
    // itself. Null when it cannot be created.
    virtual EffectEditor *createChannelEditor(SetupData *setupData, int effectType, int channel,
                                              const QRect &mainRect) = 0;
    // The reverb editor of `reverbType`, addressed as `channel` (30).
    virtual EffectEditor *createReverbEditor(SetupData *setupData, int reverbType, int channel,
                                             const QRect &mainRect) = 0;
    // A modal warning box with the application title and one OK button.
    virtual void warn(const QString &text) = 0;
};
