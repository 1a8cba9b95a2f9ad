#pragma once

class EditHistory;

// While it lives, the editor's writes are no steps: what the editor writes by itself to follow
// the device (the solo logic re-derived after a link re-initialisation, a layout change).
// A null history is left alone.
class HistoryPause
{
public:
    explicit HistoryPause(EditHistory *history);
    ~HistoryPause();
    HistoryPause(const HistoryPause &) = delete;
    HistoryPause &operator=(const HistoryPause &) = delete;

private:
    EditHistory *m_history;
};
