#pragma once

#include "EchoClock.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

class SoakTally;

// What the soak's remote clients share: the address each writes, the clock of
// its writes and echoes, and the last value the service reported for every
// address. A client lives in a worker thread; its slots are called through
// queued invocations, the getters from any thread. It writes from
// setWriting(true) on.
class SoakClient : public QObject
{
    Q_OBJECT

public:
    const QString &address() const { return m_address; }
    // Whether a timed write still waits for its echo.
    bool waiting() const { return m_waiting.load(); }
    int lastConfirmed() const { return m_lastConfirmed.load(); }
    int lastSent() const { return m_lastSent.load(); }
    bool recalledSince() const { return m_recalledSince.load(); }
    QHash<QString, int> seen() const;

public slots:
    virtual void start() = 0;
    virtual void setWriting(bool on) = 0;
    // One more timed write of a fresh value.
    virtual void writeOnce() = 0;
    virtual void stop() = 0;

protected:
    SoakClient(int number, QString address, SoakTally *tally, SoakTally::Protocol *figures,
               bool dropsExpected);

    // The service reported `value` at `address`.
    void reported(const QString &address, int value);
    // Makes the clock's state readable from other threads.
    void publish();

    int m_number;
    SoakTally *m_tally;
    EchoClock m_clock;

private:
    QString m_address;
    std::atomic<bool> m_waiting{false};
    std::atomic<int> m_lastConfirmed{-1};
    std::atomic<int> m_lastSent{-1};
    std::atomic<bool> m_recalledSince{false};
    mutable std::mutex m_mutex;
    QHash<QString, int> m_seen;
};
