#pragma once

#include "ProcessFigures.h"
#include "SoakSandbox.h"
#include "SoakTally.h"

#include "remote/RemoteAddressBook.h"

#include <QProcess>
#include <QString>
#include <QThread>

#include <memory>
#include <vector>

class OscClient;
class PageClient;
class SoakClient;

// The editor soak: the real editor on a private Xvfb display against a
// private kx460-vdev, with every remote client and fault of the soak at once
// for a number of minutes, a table of the two processes' resources every
// minute, and at the end the write-to-echo times, the errors and whether any
// confirmed value was lost. Prints figures; its result is always 0 (when it
// cannot start, it says why and prints no figures).
class SoakRun
{
public:
    struct Options {
        int minutes = 30;
        double oscRate = 200.0; // messages a second per OSC client
        QString editorLog;      // where the editor's output goes; empty: nowhere kept
        QString screenshot;     // a PNG of the screen at the end; empty: none
    };

    explicit SoakRun(Options options);
    ~SoakRun();

    int run();

private:
    struct Row {
        int minute;
        ProcessFigures editor;
        ProcessFigures daemon;
        long pageWrites;
        long pageIn;
        double pageP99;
        long oscWrites;
        long oscIn;
        double oscP99;
        long errors;
    };

    bool setUp(QString *error);
    bool startDevice(QString *error);
    bool startEditor(QString *error);
    void startClients();
    void setClientsWriting(bool on);
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    void wait(int ms);
    void readEditorOutput();
    void printRow(int minute);
    void printFigures();
    // How many values differ from the device; -1 when it was not checked.
    int checkViews();
    // How many writers' last confirmed writes the device does not hold; -1
    // when it was not checked.
    int checkFinalWrites();
    void takeScreenshot();
    void tearDown();
    QString binary(const QString &name) const;
    QString vdevctl(const QStringList &arguments) const;
    int sentinelSeen() const;

    Options m_options;
    SoakSandbox m_sandbox;
    SoakTally m_tally;
    RemoteAddressBook m_book;
    QProcess m_daemon;
    QProcess m_editor;
    QByteArray m_editorPartial;
    QString m_editorState;
    QStringList m_editorLines;
    int m_editorLineCount = 0;
    quint16 m_oscPort = 0;
    quint16 m_httpPort = 0;
    QThread m_pageThread;
    QThread m_oscThread;
    std::vector<PageClient *> m_pages;
    std::vector<OscClient *> m_oscClients;
    std::vector<SoakClient *> m_clients; // both kinds, the pages first
    std::vector<Row> m_rows;
    std::vector<double> m_pageLatencies;
    std::vector<double> m_oscLatencies;
    qint64 m_lastRowMs = 0;
    bool m_editorEnded = false;
};
