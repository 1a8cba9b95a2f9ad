#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGHUP (logout, shutdown, `kill`) into a Qt signal on the
// user-interface thread, so that the program closes as its close button does
// and saves what it keeps. The handler only writes the signal's number into a
// pipe (the one thing a handler may safely do); a socket notifier reads it in
// the event loop. One object per process; the previous handlers come back when
// it is destroyed.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
