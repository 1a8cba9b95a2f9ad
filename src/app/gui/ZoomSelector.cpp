/*
 * Fills an item list with the zoom steps and turns a selection into a request to the zoom
 * controller. Each item carries its percentage as data, and the controller's answer decides which
 * item ends up selected.
 */
#include "app/ZoomSelector.h"

#include "app/ZoomController.h"
#include "app/ZoomPreferences.h"
#include "app/ZoomStart.h"
#include "app/ZoomSteps.h"
#include "controls/ItemSelector.h"

ZoomSelector::ZoomSelector(ItemSelector *list) : QObject(list), m_list(list)
{
    list->setObjectName(QStringLiteral("ZoomList"));
    list->setAccessibleName(tr("Zoom"));
    list->setToolTip(tr("Size of the editor's windows (Ctrl+plus, Ctrl+minus, Ctrl+0)"));
    const int applied = ZoomStart::state().applied;
    for (const int step : ZoomSteps::kSteps) {
        list->addItem(itemText(step), false, step);
        if (step == applied)
            list->setCurrentIndex(list->count() - 1, false);
    }
    // Connected after the filling, so selecting the applied step above cannot reach chosen() and
    // ask for a zoom.
    connect(list, &ItemSelector::selected, this, &ZoomSelector::chosen);
}

QString ZoomSelector::itemText(int percent)
{
    return QStringLiteral("%1 %").arg(percent);
}

void ZoomSelector::chosen(int index)
{
    if (index < 0)
        return;
    const int step = m_list->itemData(index).toInt();
    ZoomController *controller = ZoomController::instance();
    if (!controller) {
        // ZoomStart::apply() reads this stored step at the next start.
        ZoomPreferences::setChosen(step);
        return;
    }
    const int shown = controller->choose(step);
    // A step that does not fit: the list shows the one the window keeps.
    for (int item = 0; item < m_list->count(); ++item) {
        if (m_list->itemData(item).toInt() == shown && item != m_list->currentIndex())
            m_list->setCurrentIndex(item, false);
    }
}
