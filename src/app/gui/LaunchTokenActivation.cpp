/*
 * Waits as an event filter for the window's first exposure, then uses the token once and clears
 * it. Without a window or a valid token no filter is installed and the object stays idle.
 */
#include "app/LaunchTokenActivation.h"

#include "app/ActivationTokenChannel.h"
#include "app/WaylandActivation.h"
#include "device/LogCategories.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

QByteArray LaunchTokenActivation::takeToken()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // A prefix test, because Qt also has platform names such as "wayland-egl".
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return ActivationTokenChannel::takeFromEnvironment();
#endif
    return {};
}

LaunchTokenActivation::LaunchTokenActivation(QWindow *window, const QByteArray &token)
    : m_window(window), m_token(token)
{
    if (m_window && ActivationTokenChannel::isValidToken(m_token))
        m_window->installEventFilter(this);
}

bool LaunchTokenActivation::eventFilter(QObject *watched, QEvent *event)
{
    // Expose events also arrive when a window is hidden, so isExposed() decides. Removing the
    // filter keeps later exposures from activating again.
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
        m_window->removeEventFilter(this);
        // After the exposure has been painted and committed: the compositor
        // activates only a surface it shows.
        QTimer::singleShot(0, this, [this] {
            if (WaylandActivation::activate(m_window, m_token))
                qCInfo(lcInstance) << "activated the window with the launcher's token";
            m_token.clear();
        });
    }
    return QObject::eventFilter(watched, event);
}
