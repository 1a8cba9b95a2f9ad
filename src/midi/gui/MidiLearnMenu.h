#pragma once

#include <QObject>

class GestureMenu;
class MidiControlService;
class QWidget;

// "MIDI Learn" on the right-click menu of every bound control: watches the
// application's context-menu requests and, over a control bound to a device
// parameter, opens the control's own menu (if it has one) with the MIDI
// entries added: learn the next controller move for this parameter (for
// switches also held, as a momentary key), and forget what drives it.
class MidiLearnMenu : public QObject
{
    Q_OBJECT

public:
    explicit MidiLearnMenu(MidiControlService *service, QObject *parent = nullptr);

    static QString learnText();
    static QString learnHeldText();
    static QString forgetText();

    // The menu a right click on `widget` opens, or null when it is no bound
    // control (built but not shown; the caller owns it).
    GestureMenu *menuFor(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MidiControlService *m_service;
};
