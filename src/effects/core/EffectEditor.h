#pragma once

#include <QPoint>

class QObject;

// An open effect editor window as the effect assignments drive it. The window
// itself is a widget (EffectWindow); the assignments live beside the setup
// state, which has no widgets, so they reach it through this interface and
// connect to its signals through editorObject():
//   closed(int,int,int)  (channel, state 1, effect type or reverb type)
//   closed(int,int)      (channel, state 1)
//   changedCh(int)       (channel picked in the window's channel selector)
// The window deletes itself when it closes.
class EffectEditor
{
public:
    virtual ~EffectEditor() = default;

    virtual QObject *editorObject() = 0;
    virtual int currentChannel() const = 0;
    // Switches the window to a channel (its plug-in, presets and selector).
    virtual void setChannel(int channel) = 0;
    virtual void showEditor() = 0;
    virtual void hideEditor() = 0;
    // Shows, activates and raises the window.
    virtual void presentEditor() = 0;
    // Closes the window now (it reports state 1 unless its signals are blocked).
    virtual void closeEditor() = 0;
    // Posts a close event, handled when the event loop runs.
    virtual void requestCloseEditor() = 0;
    virtual QPoint editorPosition() const = 0;
};
