#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

class AccessibleControl;

// One item of a list for screen readers: a list item named by its number and
// text, selected and focused while it is the list's current item. The list's
// interface (ControlAccessible) makes one per item and keeps it.
class ListItemAccessible : public QAccessibleInterface
{
public:
    ListItemAccessible(QWidget *list, AccessibleControl *control, int index);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    int index() const { return m_index; }

private:
    QPointer<QWidget> m_list;
    AccessibleControl *m_control;
    int m_index;
};
