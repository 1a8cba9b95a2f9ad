#pragma once

#include <QByteArray>
#include <QProcess>

// A JACK server of one test's own (the dummy back end: no sound hardware) and
// kx460-test-surface on it, a controller the test plays and listens to. The
// server's name goes into JACK_DEFAULT_SERVER of this process, so the programs
// the test starts find it. start() records failures with QVERIFY; the caller
// returns when QTest::currentTestFailed().
class JackSession
{
public:
    ~JackSession();

    void start();
    void stop();
    // The surface alone: unplugged, plugged in again.
    void stopSurface();
    void startSurface();

    // Plays one message: hex bytes, "90 2f 7f".
    void play(const QByteArray &hexBytes);
    // Waits for a line the surface printed ("recv e0 32 32"); what came
    // before it is used up.
    bool hears(const QByteArray &line, int timeoutMs = 8000);
    // The server's MIDI ports now (what the surface heard before is used up).
    QList<QByteArray> ports();
    // Whether a port whose name starts with `prefix` exists (asked until
    // `wanted` holds or the time is up).
    bool portsWith(const QByteArray &prefix, bool wanted, int timeoutMs = 8000);

private:
    QProcess m_jack;
    QProcess m_surface;
    QByteArray m_heard;
};
