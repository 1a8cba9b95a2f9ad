#pragma once

#include <QEvent>
#include <QString>

// A report of one remote-visible parameter, posted from the driver's thread to
// the remote hub.
class RemoteChangeEvent : public QEvent
{
public:
    static QEvent::Type eventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }

    RemoteChangeEvent(quint16 id, quint16 channel, int value, const QString &text)
        : QEvent(eventType()), m_id(id), m_channel(channel), m_value(value), m_text(text)
    {}

    quint16 id() const { return m_id; }
    quint16 channel() const { return m_channel; }
    int value() const { return m_value; }
    const QString &text() const { return m_text; }

private:
    quint16 m_id;
    quint16 m_channel;
    int m_value;
    QString m_text;
};
