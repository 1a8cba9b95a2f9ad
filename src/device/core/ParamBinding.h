#pragma once

#include "device/DriverRef.h"

#include <QObject>

#include <atomic>

class MemObserver;
class ParamChangeEvent;

namespace kxdriver {
class IMemoryApi;
}

// The link of one device parameter (function id and parameter channel) to the
// user-interface thread, without any widget: it holds the driver interface,
// registers its observer for the address and unregisters it again, and turns
// every report of the driver (from any thread) into a ParamChangeEvent posted
// to its event target. When the event is handed back to deliver() on the
// user-interface thread, changed() gives the value as the parameter can hold
// it. The value read when the binding is made travels the same way, in a later
// turn of the event loop.
class ParamBinding : public QObject
{
    Q_OBJECT

public:
    // Events go to `eventTarget` (a control holding the binding, which hands
    // them to deliver()), or to the binding itself when it is null.
    explicit ParamBinding(QObject *eventTarget = nullptr, QObject *parent = nullptr);
    // Unregisters the observer first: the driver waits for a report that is
    // running, and events already posted to the binding go with it.
    ~ParamBinding() override;

    // Binds, rebinds or, with a null interface, unbinds. The old address is
    // unregistered before the new one is registered; the new address's current
    // value and text are posted as a fresh event.
    void bind(quint16 id, quint16 channel, kxdriver::IMemoryApi *memoryApi);
    // Unregisters and releases the interface; the address is kept.
    void unbind();

    quint16 functionId() const { return m_id; }
    quint16 channel() const { return m_channel; }
    // Whether bind() was called at all (with or without an interface).
    bool hasAddress() const { return m_addressed; }
    bool isBound() const { return m_bound.load(); }

    // SetParam(id, channel, value) when bound; the result is not examined.
    void write(int value) const;
    // GetParamRange of the bound id. False when unbound or when the driver
    // fails; *flag (when given) tells whether the driver's flag word is nonzero.
    bool readRange(int &min, int &max, bool *flag = nullptr) const;
    // GetParamDefault of the bound address; result rule as readRange.
    bool readDefault(int &value, bool *flag = nullptr) const;
    // The bound interface with one added reference (the caller releases it),
    // or null while unbound.
    kxdriver::IMemoryApi *interface() const;

    // Posts a ParamChangeEvent (value, text converted from UTF-16, empty when
    // null) to the event target when bound. Safe on any thread: the observer
    // calls it on the driver's thread.
    void post(int value, const char16_t *text);
    // A report that reached the event target. Dropped while unbound; a value
    // outside the parameter's range (a misbehaving device) is shown as the
    // nearest end of the range, with that value's own text.
    void deliver(const ParamChangeEvent &change);

signals:
    void changed(int value, const QString &text);

protected:
    void customEvent(QEvent *event) override;

private:
    QObject *const m_eventTarget;
    quint16 m_id = 0;
    quint16 m_channel = 0;
    bool m_addressed = false;
    DriverRef<kxdriver::IMemoryApi> m_memoryApi; // held while bound
    MemObserver *m_observer = nullptr;           // owned while bound
    std::atomic<bool> m_bound{false};            // read by post() on the driver's thread
};
