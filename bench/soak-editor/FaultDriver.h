#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>

class QTimer;
class SoakTally;

// The faults and gestures of the soak, on timers of the main thread: a scene
// recall every 5 s (scenes 1 and 2 in turn, picked from the editor's scene
// list with the pointer), the device unplugged for a second every 20 s, and
// a sister program taking the device for 2 s every 30 s. Their programs run
// without blocking; each failure outside a fault is an error.
class FaultDriver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRecallMs = 5000;
    static constexpr int kUnplugMs = 20000;
    static constexpr int kPeerMs = 30000;

    // `editorPid` and `window` (its main window's place on the screen) are
    // the editor's; `sentinel` reads the recall sentinel as the clients last
    // saw it (-1 when unknown); `sentinelValues` are its values in scenes 1
    // and 2.
    FaultDriver(SoakTally *tally, QString binDir, qint64 editorPid, QPoint window,
                QList<int> sentinelValues, std::function<int()> sentinel,
                QObject *parent = nullptr);

    void start();
    // Stops the timers and waits (with the event loop running) until every
    // program it started has ended and the device is plugged in.
    void stop();

private:
    void recall();
    void pickScene(int slot);
    void unplug();
    void takeDevice();
    // Runs `program` without waiting; `done` gets its exit code (-1 when it
    // crashed or took longer than 30 s) and its output.
    void run(const QString &program, const QStringList &arguments,
             std::function<void(int, const QByteArray &)> done);
    QString binary(const QString &name) const;

    SoakTally *m_tally;
    QString m_binDir;
    qint64 m_editorPid;
    QPoint m_window;
    QList<int> m_sentinelValues;
    std::function<int()> m_sentinel;
    QList<QTimer *> m_timers;
    int m_nextSlot = 2;
    int m_running = 0;
    bool m_stopped = false;
};
