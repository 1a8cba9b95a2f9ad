#pragma once

#include "remote/RemoteAddressBook.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class ChannelNames;
class RemoteObserver;
class SetupData;

// What remote clients see of the mixer and how their changes reach it. The hub
// follows every remote-visible parameter through the driver's reports and
// keeps the last confirmed value and text of each; clients are told only what
// the device confirmed (valueChanged), whoever made the change: the editor's
// controls, the device itself, a scene recall or another client.
//
// Writes take the same paths as the editor's controls: levels, pans and
// selections are written directly, mute and solo go through the mute and solo
// logic, so a remote solo silences the other channels as a click does.
//
// Whether an entry is silenced by solo has no device parameter: the mute and
// solo logic answers it. The hub asks again, once per turn of the event loop,
// after the logic reports a change and after the device reports a mute or solo
// switch, and tells clients only of entries whose answer changed.
class RemoteHub : public QObject
{
    Q_OBJECT

public:
    enum class WriteResult { Ok, UnknownAddress, BadValue, Locked, NoDevice, ReadOnly };

    struct Value {
        int value = 0; // as clients read it (a mute is 1 when muted)
        QString text;  // the driver's display text
    };

    explicit RemoteHub(SetupData *setup, QObject *parent = nullptr);
    ~RemoteHub() override;

    const RemoteAddressBook &book() const { return m_book; }
    // The user's channel and mix names; null without a setup.
    ChannelNames *channelNames() const;
    Value value(int index) const;

    // Writes a client's value (as clients read it, clamped to the parameter's
    // range). Refused while another program holds the device or the editor is
    // masked, and without a device; a silenced state is never written. The
    // change is a step of the undo history made by `source` (the client, in
    // words; empty: "remote control").
    WriteResult write(int index, int value, const QString &source = QString());
    // The range write() clamps a value of `index` to; false for switches and
    // when the range is not known.
    bool valueRange(int index, int &min, int &max) const;
    // Writes a typed value ("-6.5", "L8", "on"), read through the driver.
    WriteResult writeText(int index, const QString &text, const QString &source = QString());

    // The input channel indexes the mixer shows under the current digital
    // layout, in strip order.
    QList<int> shownInputs() const;

    // A message for a refused write.
    static QString describe(WriteResult result);

signals:
    void valueChanged(int index);
    void layoutChanged();

protected:
    void customEvent(QEvent *event) override;

private:
    void adviseAll();
    void unadviseAll();
    void readAll();
    Value fromDevice(const RemoteParam &param, int deviceValue, const QString &text) const;
    QString deviceText(const RemoteParam &param, int deviceValue) const;
    bool deviceRange(const RemoteParam &param, int &min, int &max) const;
    void writeSwitch(const RemoteParam &param, bool on);
    // Asks the mute and solo logic for every silenced state; with `notify`,
    // tells clients of each that changed.
    void refreshSilenced(bool notify);

    SetupData *m_setup;
    RemoteAddressBook m_book;
    std::vector<Value> m_values;
    std::unique_ptr<RemoteObserver> m_observer;
    QTimer m_silencedRefresh;
};
