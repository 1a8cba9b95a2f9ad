#pragma once

// What the control tests share: the in-process KX460, hand-made input events
// (QTest's mouse moves carry no modifiers), and a log of the device's reports
// in the order the writes happened.

#include "InProcessDevice.h"

#include "ReportLog.h"
#include "device/IMemObserver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace ControlTest {

// One in-process device, released at the end.
class LocalDevice : public InProcessDevice
{
public:
    kxdriver::IMemoryApi *api() const { return memoryApi(); }
};

// Delivers the device's reports (posted events) to the controls.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

inline void mouse(QWidget *widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(position), QPointF(widget->mapToGlobal(position)), button,
                      buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, QPoint position,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton, modifiers);
}

inline void move(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton, modifiers);
}

inline void release(QWidget *widget, QPoint position,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton, modifiers);
}

inline void doubleClick(QWidget *widget, QPoint position)
{
    press(widget, position);
    release(widget, position);
    mouse(widget, QEvent::MouseButtonDblClick, position, Qt::LeftButton, Qt::LeftButton);
    release(widget, position);
}

inline void wheel(QWidget *widget, QPoint position, int delta)
{
    QWheelEvent event(QPointF(position), QPointF(widget->mapToGlobal(position)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A picture of equal rows, each filled with its own colour, saved where a
// control can load it by path.
inline QString writeRowPicture(const QTemporaryDir &dir, const QString &name, QSize row,
                               const QList<QColor> &colours)
{
    QPixmap picture(row.width(), row.height() * int(colours.size()));
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        for (int i = 0; i < colours.size(); ++i)
            painter.fillRect(QRect(0, i * row.height(), row.width(), row.height()), colours.at(i));
    }
    const QString path = dir.filePath(name);
    picture.save(path, "PNG");
    return path;
}

} // namespace ControlTest
