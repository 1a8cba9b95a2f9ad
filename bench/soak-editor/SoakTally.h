#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

// What every part of the editor soak counts, shared by the client threads and
// the main thread. Refusals and unanswered writes while a fault is on (the
// device unplugged, a sister program holding it, and a few seconds after) are
// expected; outside such a window they count as errors.
class SoakTally
{
public:
    // Milliseconds on the steady clock, shared by every thread.
    static qint64 nowMs();

    // The device is away until endFault() and for `graceMs` after it.
    void beginFault();
    void endFault(qint64 graceMs);
    bool inFaultWindow() const;

    // A write the service refused or never answered: an error outside a
    // fault window, expected inside one.
    void refusal(const QString &reason);
    // Anything else that went wrong, with a word on what it was.
    void error(const QString &what);

    // The figures of one kind of client (the pages, the OSC clients).
    class Protocol
    {
    public:
        void addLatency(double ms);
        // Write-to-echo times since the last call.
        std::vector<double> takeLatencies();

        std::atomic<long> writes{0};
        std::atomic<long> timed{0};
        std::atomic<long> echoes{0};     // timed writes that came back
        std::atomic<long> unanswered{0}; // timed writes dropped in silence (rate limit)
        std::atomic<long> received{0};   // every message the clients received

    private:
        std::mutex m_mutex;
        std::vector<double> m_latencies;
    };
    Protocol pages;
    Protocol osc;
    std::atomic<long> expectedRefusals{0};
    std::atomic<long> reconnects{0};
    std::atomic<long> recalls{0};
    std::atomic<long> recallsSeen{0};
    std::atomic<long> peerRounds{0};
    std::atomic<long> unplugRounds{0};

    long errorCount() const;
    // "what: count" for each kind of error, most frequent first.
    QString errorSummary() const;

private:
    std::atomic<int> m_faults{0};
    std::atomic<qint64> m_quietFromMs{0};
    mutable std::mutex m_mutex;
    std::vector<std::pair<QString, long>> m_errors;
};
