/*
 * Routes menu and menu-bar painting and measuring through three QProxyStyle overrides, with
 * private helpers for the single parts: items, separators, check boxes and bar items. Both the
 * overrides and the helpers are const and the class declares no data members, so what is drawn
 * depends on the option, painter and widget passed in.
 */
#pragma once

#include <QProxyStyle>

// The panel look of popup menus and menu bars: dark items, a blue highlight,
// grey text, a one-pixel white frame. Everything else is Fusion's.
class CMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CMenuStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget = nullptr) const override;

    // The colours are static and public, so code that has no CMenuStyle instance can paint in the
    // same shades. Each call returns a new opaque QColor by value.
    static QColor itemBackground() { return QColor(51, 51, 51); }
    static QColor selectedBackground() { return QColor(3, 148, 208); }
    static QColor disabledSelectedBackground() { return QColor(102, 102, 102); }
    static QColor enabledText() { return QColor(153, 153, 153); }

private:
    void drawMenuItem(const class QStyleOptionMenuItem *item, QPainter *painter,
                      const QWidget *widget) const;
    void drawSeparator(const QStyleOptionMenuItem *item, QPainter *painter) const;
    void drawCheckBox(const QStyleOptionMenuItem *item, QPainter *painter) const;
    void drawMenuBarItem(const QStyleOptionMenuItem *item, QPainter *painter,
                         const QWidget *widget) const;
    int mnemonicFlag(const QStyleOption *option, const QWidget *widget) const;
};
