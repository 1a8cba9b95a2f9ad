#pragma once

#include <QObject>

class MidiControlService;
class PushButtonController;
class QWidget;

// The "MIDI CONTROL" key in the setup view's title band, which opens the MIDI
// page; placed on the view by attach(), so the view itself knows nothing of MIDI.
class MidiSetupButton : public QObject
{
    Q_OBJECT

public:
    static PushButtonController *attach(QWidget *setupView, MidiControlService *service,
                                        QWidget *pageParent);
};
