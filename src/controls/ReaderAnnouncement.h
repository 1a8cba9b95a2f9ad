#pragma once

#include "controls/AccessibleControl.h"

#include <QWidget>

class QTimer;

// A short message for screen readers that belongs to no control ("Mix 2",
// "Setup view"): an invisible notification in the window that readers speak
// when it shows. Nothing is drawn and it takes neither focus nor the pointer.
class ReaderAnnouncement : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    // Says `text` through the announcement of `anywhere`'s window, made on
    // first use.
    static void say(QWidget *anywhere, const QString &text);
    // The same in the program's main window (a window of role Window), for
    // a dialog that closes as it speaks.
    static void sayInMainWindow(const QString &text);

    QAccessible::Role accessibleRole() const override { return QAccessible::Notification; }
    QString accessibleText() const override { return m_text; }

private:
    explicit ReaderAnnouncement(QWidget *window);
    void present(const QString &text);

    QString m_text;
    QTimer *m_showTimer;
    QTimer *m_hideTimer;
};
