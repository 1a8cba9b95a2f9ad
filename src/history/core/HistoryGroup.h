#pragma once

#include <QString>

class EditHistory;

// While it lives, every write to the device is one step of the history with this label (a
// scene recall, a scene file opened, a copy of a mix), made by `source` (empty: the user at
// this editor; else the remote client). `scenes`: the step changes the scene memory too, which
// undo then restores. Groups nest: the outermost with a label names the step. A null history
// records nothing.
class HistoryGroup
{
public:
    explicit HistoryGroup(EditHistory *history, const QString &label = QString(),
                          const QString &source = QString(), bool scenes = false);
    ~HistoryGroup();
    HistoryGroup(const HistoryGroup &) = delete;
    HistoryGroup &operator=(const HistoryGroup &) = delete;

private:
    EditHistory *m_history;
};
