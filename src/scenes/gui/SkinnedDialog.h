#pragma once

#include "app/WindowDrag.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

class ListBox;
class PushButtonController;

// The frame of the scene dialogs: no caption or sizing border (system menu
// and minimise box kept), a fixed size drawn entirely from one background
// picture, deleted when closed, mouse tracking, and dragged by a top strip.
// A close request posted to it (a QCloseEvent, as the area manager sends when
// the device goes away) closes and deletes it: the dialog's own close event
// handling rejects it.
class SkinnedDialog : public QDialog
{
    Q_OBJECT

public:
    SkinnedDialog(const QSize &size, const QString &backgroundPath, const QRect &dragStrip);

    bool isDragging() const { return m_drag.isFollowing(); }

protected:
    // A push button with a disabled row.
    PushButtonController *createButton(const QPoint &topLeft, const QString &picturePath,
                                       const QString &name);
    // A list of the twenty scene slots laid out on an item picture, numbered
    // from 1, each item showing text(i) for slot i + 1.
    ListBox *createSlotList(const QRect &geometry, const QString &itemPicturePath,
                            const QString &name);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect m_dragStrip;
    WindowDrag m_drag;
};
