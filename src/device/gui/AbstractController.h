#pragma once

#include "device/ParamBinding.h"

#include <QWidget>

class ParamChangeEvent;
class QPainter;

namespace kxdriver {
class IMemoryApi;
}

// The base of every control bound to one device parameter (function id and
// parameter channel), through its ParamBinding. A control writes the parameter
// when the user changes it and shows what the device reports back: every
// report, including the echo of its own write and the value read when it is
// bound, arrives as a ParamChangeEvent posted to the control on the
// user-interface thread and goes to onParameterChanged().
class AbstractController : public QWidget
{
    Q_OBJECT

public:
    explicit AbstractController(QWidget *parent = nullptr);
    ~AbstractController() override;

    // Binds, rebinds or, with a null interface, unbinds the control. The old
    // address is unadvised first; the new address's current value and text
    // arrive as an event in a later turn of the event loop.
    void bindParameter(quint16 id, quint16 channel, kxdriver::IMemoryApi *memoryApi);

    // SetParam(id, channel, value) when bound; the result is not examined.
    void writeParameter(int value);
    // GetParamRange of the bound id. False when unbound or when the driver
    // fails; *flag (when given) tells whether the driver's flag word is nonzero.
    bool readRange(int &min, int &max, bool *flag = nullptr) const;
    // GetParamDefault of the bound address; result rule as readRange.
    bool readDefault(int &value, bool *flag = nullptr);

    // The bound interface with one added reference (the caller releases it),
    // or null while unbound.
    kxdriver::IMemoryApi *interface() const;

    // The parent widget given at construction.
    QWidget *ownerWidget() const { return m_parent; }
    quint16 functionId() const { return m_binding.functionId(); }
    quint16 channel() const { return m_binding.channel(); }
    bool isBound() const { return m_binding.isBound(); }

    // The user's name for the parameter the control was last bound to ("ANLG
    // 1 fader"); empty before the first binding and for unnamed addresses.
    virtual QString parameterName() const;

    // Posts a ParamChangeEvent (value, text converted from UTF-16, empty when
    // null) to this control when bound. Safe on any thread: the observer
    // calls it on the driver's thread.
    void postChange(int value, const char16_t *text);

protected:
    // Draws the control; the base draws nothing.
    virtual void paintControl(QPainter *painter);
    // Applies a reported value and text; the base does nothing.
    virtual void onParameterChanged(ParamChangeEvent *event);

    // The address changed (a new mix, a new layout): the name follows it.
    virtual void onAddressChanged();

    bool event(QEvent *event) override;
    // Space, Return and Enter press a control without a value (a button, a
    // list) as its accessible press action does.
    void keyPressEvent(QKeyEvent *event) override;
    void customEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Keep the keyboard focus mark (KeyboardFocusMark) up to date.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *m_parent;
    ParamBinding m_binding{this}; // posts its reports to this control
};
