#include "app/AfterFirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void AfterFirstFrame::call(QWidget *window, std::function<void()> function)
{
    new AfterFirstFrame(window, std::move(function));
}

AfterFirstFrame::AfterFirstFrame(QWidget *window, std::function<void()> function)
    : QObject(window), m_window(window), m_function(std::move(function))
{
    // The window itself may get no paint event when opaque children cover
    // it: the paint events of every widget are watched until the first one.
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(kFallbackMs, this, &AfterFirstFrame::run);
}

bool AfterFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_scheduled && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window) {
        m_scheduled = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Two turns of the loop later: the first ends this paint pass (the
        // frame reaches the window system) and runs what else waits for it,
        // the start-up trace's report of the frame among them.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &AfterFirstFrame::run); });
    }
    return false;
}

void AfterFirstFrame::run()
{
    if (!m_function)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    const std::function<void()> function = std::move(m_function);
    m_function = nullptr;
    deleteLater();
    function();
}
