#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class AccessibleControl;

// The accessibility interface of every control of the kit: role, name and
// value text (ControlDescription), check state, a press action, and the value
// interface for the controls that have a value. Its parent is the group it is
// listed under (AccessibleGroup).
class ControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    ControlAccessible(QWidget *widget, AccessibleControl *control);
    ~ControlAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface *parent() const override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    // A list's children are its items.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // The display text of the value with its unit, for the reader's
    // "valuetext" attribute; empty for a control without a value.
    QString valueTextAttribute() const;
    // A meter: readers present it as a level bar.
    bool isLevelBar() const;

private:
    // Enabled, not read-only and shown by the current view.
    bool isUsable() const;

    AccessibleControl *m_control;
    // The items' interfaces, made when first asked for (ids of the toolkit's
    // registry, which owns them until this list's interface goes).
    mutable QList<QAccessible::Id> m_items;
};
