#pragma once

#include "device/ArbitrationCallback.h"
#include "device/CMySwitchHandler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMutex>
#include <QObject>

// Plays the main window's part: receives the arbitration's events, sets the
// acknowledgement after a request as the main window does once it locked, and
// records the callback codes as the worker reports them.
class ArbitrationRecorder : public QObject
{
public:
    static void callback(int code, void *context)
    {
        auto *self = static_cast<ArbitrationRecorder *>(context);
        {
            QMutexLocker locker(&self->m_mutex);
            self->m_codes << code;
        }
        ArbitrationCallback::postToReceiver(code, context);
    }

    QList<int> codes() const
    {
        QMutexLocker locker(&m_mutex);
        return m_codes;
    }
    QList<int> events() const { return m_events; }

    void setHandler(CMySwitchHandler *handler) { m_handler = handler; }

protected:
    void customEvent(QEvent *event) override
    {
        m_events << int(event->type());
        if (event->type() == QEvent::Type(1004) && m_handler)
            m_handler->setAcknowledgement();
    }

private:
    mutable QMutex m_mutex;
    QList<int> m_codes;
    QList<int> m_events;
    CMySwitchHandler *m_handler = nullptr;
};
