#pragma once

#include <QMenu>

#include <functional>

// The right-click menu of a fader, knob or mute/solo button: each modifier
// gesture of the control as a plain entry, for window managers that take Alt
// and for users who cannot hold a modifier. Drawn in the panel's menu style.
class GestureMenu : public QMenu
{
    Q_OBJECT

public:
    using Fill = std::function<void(GestureMenu *)>;

    explicit GestureMenu(QWidget *parent = nullptr);

    // Gives `control` the menu (right click, the menu key), filled by `fill`
    // each time it opens so that the entries fit the control's state then.
    static void attach(QWidget *control, Fill fill);
    // The menu `control` opens, built but not shown (the caller owns it); null
    // when the control has none.
    static GestureMenu *create(QWidget *control);

    void addEntry(const QString &text, std::function<void()> run);
    // The entry with this text, or null.
    QAction *entry(const QString &text) const;

    static QString allMixesText();
    static QString allInputsText();
    static QString zeroDecibelsText();
    static QString defaultText();
    static QString clearSolosText();
};
