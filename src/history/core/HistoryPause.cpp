/*
 * Ties the history's pause() and resume() to the constructor and destructor, so the pair also
 * matches on early returns.
 */
#include "history/HistoryPause.h"

#include "history/EditHistory.h"

HistoryPause::HistoryPause(EditHistory *history) : m_history(history)
{
    if (m_history)
        m_history->pause();
}

HistoryPause::~HistoryPause()
{
    if (m_history)
        m_history->resume();
}
