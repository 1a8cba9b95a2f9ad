#pragma once

#include <QMetaObject>
#include <QPoint>

#include <functional>

class QObject;

// An open effect editor window as the effect assignments drive it. The window
// itself is a widget (EffectWindow); the assignments live beside the setup
// state, which has no widgets, so they reach it through this interface. The
// window deletes itself when it closes.
class EffectEditor
{
public:
    using ClosedHandler = std::function<void(int channel, int state, int type)>;
    using ChannelHandler = std::function<void(int channel)>;

    virtual ~EffectEditor() = default;

    // The window's object: it lives as long as the window, and blocking its
    // signals silences the reports below.
    virtual QObject *editorObject() = 0;
    // Calls `handler` while `context` lives, in `context`'s thread: when the
    // window closes (channel, state 1, effect type or reverb type), and when
    // the channel selector picks a channel.
    virtual QMetaObject::Connection onClosed(QObject *context, ClosedHandler handler) = 0;
    virtual QMetaObject::Connection onChannelChanged(QObject *context, ChannelHandler handler) = 0;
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
