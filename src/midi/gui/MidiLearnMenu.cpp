/*
 * Answers context-menu events with a menu that holds the MIDI entries. Once installed as an event
 * filter, eventFilter() hands the widget to menuFor(), which finds its controller and builds the
 * menu; a null menu lets the event travel on as usual. The entries run later, through the service
 * and its learn table.
 */
#include "midi/MidiLearnMenu.h"

#include "controls/ControlDescription.h"
#include "device/AbstractController.h"
#include "midi/MidiControlService.h"
#include "mixer/GestureMenu.h"
#include "mixer/MixerParamMap.h"

#include <QContextMenuEvent>
#include <QToolTip>
#include <QWidget>

MidiLearnMenu::MidiLearnMenu(MidiControlService *service, QObject *parent)
    : QObject(parent), m_service(service)
{}

QString MidiLearnMenu::learnText()
{
    return tr("MIDI Learn");
}

QString MidiLearnMenu::learnHeldText()
{
    return tr("MIDI Learn (while held)");
}

QString MidiLearnMenu::forgetText()
{
    return tr("Forget MIDI");
}

GestureMenu *MidiLearnMenu::menuFor(QWidget *widget)
{
    const AbstractController *owner = ControlDescription::boundOwner(widget);
    if (!owner || !owner->isEnabled())
        return nullptr;
    auto *control = const_cast<AbstractController *>(owner);
    GestureMenu *menu = GestureMenu::create(control);
    if (!menu)
        menu = new GestureMenu(control);
    else
        menu->addSeparator();
    // The entries keep these copies, so they act on the parameter the menu was opened for.
    const quint16 id = control->functionId();
    const quint16 channel = control->channel();
    const bool available = m_service->canLearn();
    const auto learn = [this, control, id, channel](bool held) {
        if (m_service->learn(id, channel, held))
            QToolTip::showText(control->mapToGlobal(control->rect().bottomLeft()),
                               tr("Move a knob, fader or key on the controller."), control);
    };
    menu->addEntry(learnText(), [learn] { learn(false); });
    int min = 0;
    int max = 0;
    // A range of 0..1 passes this test and gets the held entry; a fader's 0..127 doesn't.
    if (MixerParamMap::localRange(id, min, max) && max - min == 1)
        menu->addEntry(learnHeldText(), [learn] { learn(true); });
    const QString hint =
        available ? QString() : tr("Turn MIDI on in Learn mode on the setup view's MIDI page.");
    // The entries are found again by their translated text, so they must be added with the same
    // text functions that are compared here.
    for (QAction *action : menu->actions()) {
        if (action->text() == learnText() || action->text() == learnHeldText()) {
            action->setEnabled(available);
            action->setToolTip(hint);
        }
    }
    bool bound = false;
    for (const MidiLearnBinding &binding : m_service->learnTable().bindings())
        bound = bound || (binding.id == id && binding.channel == channel);
    if (bound) {
        menu->addEntry(forgetText(), [this, id, channel] {
            MidiLearnTable &table = m_service->learnTable();
            // Going from the last row to the first keeps the rows still to be checked in place:
            // with matches in rows 1 and 2, removing 2 leaves 1 where it was.
            for (int row = int(table.bindings().size()) - 1; row >= 0; --row) {
                if (table.bindings().at(row).id == id
                    && table.bindings().at(row).channel == channel)
                    table.remove(row);
            }
        });
    }
    return menu;
}

bool MidiLearnMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu || !watched->isWidgetType())
        return false;
    GestureMenu *menu = menuFor(static_cast<QWidget *>(watched));
    if (!menu)
        return false;
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}
