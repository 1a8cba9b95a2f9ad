/*
 * Opens a history group on construction and closes it on destruction, so an early return cannot
 * leave it open.
 */
#include "history/HistoryGroup.h"

#include "history/EditHistory.h"

HistoryGroup::HistoryGroup(EditHistory *history, const QString &label, const QString &source,
                           bool scenes)
    : m_history(history)
{
    if (m_history)
        m_history->beginGroup(label, source, scenes);
}

HistoryGroup::~HistoryGroup()
{
    if (m_history)
        m_history->endGroup();
}
