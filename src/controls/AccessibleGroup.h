#pragma once

#include <QAccessibleWidget>
#include <QList>

// Named groups for screen readers (a strip, a section, a view, a window) and
// the tree they see: a marked group lists the controls and groups below it
// and leaves out everything in between (layout containers, backdrops, the
// host widget of a knob) and everything hidden, so a reader moves strip by
// strip and meets only what can be used. Widgets outside any marked group keep
// the toolkit's own tree.
class AccessibleGroup : public QAccessibleWidget
{
public:
    // Makes `widget` a group with this name (the accessible name) and role
    // (Grouping for strips and sections, Window or Dialog for top levels).
    static void mark(QWidget *widget, const QString &name,
                     QAccessible::Role role = QAccessible::Grouping);
    // Takes the mark away again: readers see the widget's controls directly
    // in the enclosing group (a module that is part of a strip).
    static void unmark(QWidget *widget);
    // A group that shows nothing (a strip slot without a channel) hides
    // itself and everything in it from readers.
    static void setExposed(QWidget *widget, bool exposed);

    static bool isGroup(const QObject *object);
    // Whether readers meet the widget itself (a window, a group, a control, a
    // toolkit widget) rather than only what lies below it.
    static bool isListed(const QWidget *widget);
    // What readers see directly below a marked group, in the order Tab
    // visits them.
    static QList<QWidget *> exposedChildren(const QWidget *group);
    // The group a widget is listed under: the nearest marked ancestor, or its
    // parent widget when no ancestor is marked.
    static QWidget *exposedParent(const QWidget *widget);

    // The interface of a marked widget; null for any other object.
    static QAccessibleInterface *create(QObject *object);

    explicit AccessibleGroup(QWidget *widget);

    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
};
