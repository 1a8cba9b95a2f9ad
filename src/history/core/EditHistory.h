#pragma once

#include "history/HistoryStep.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

class QTimer;
class SetupData;
namespace kxdriver {
class IMemoryApi;
}

// The undo history of the user's changes while the editor runs, most recent first, at most
// kMaxSteps steps. Every write of the editor to the device passes HistoryMemoryApi, which
// reports it here before and after; this object keeps the device values (and the editor's own
// state around them) before and after each step, so that undo writes the values before and
// redo the values after, whatever the device has done in between. Changes the device or
// another program make never pass here and are no steps.
//
// What makes one step:
// - a group (HistoryGroup: a scene recall, a file opened, a copy of a mix, a remote client's
//   write), with its label;
// - a gesture: every write from a mouse press to its release (the user interface reports
//   both), so a drag is one step and a click with everything it switched is one;
// - otherwise the writes of one turn of the event loop (a key, a typed value, a menu entry),
//   where a wheel or key burst on one level (writes less than kBurstMs apart) joins the step
//   before it.
// User-interface thread only.
class EditHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 500;
    static constexpr int kBurstMs = 1000;
    using Clock = std::function<qint64()>; // milliseconds, never going back

    // `device` is the driver's own memory interface: the history reads and writes through it.
    // `setup` gives the solo logic, the effect bytes, the scene memory and the lock state.
    // Both outlive this object.
    EditHistory(SetupData *setup, kxdriver::IMemoryApi *device, QObject *parent = nullptr);
    ~EditHistory() override;

    // --- recording (HistoryMemoryApi) ---
    // False while a step is undone or redone, or while paused.
    bool isRecording() const { return m_device && m_paused == 0 && !m_replaying; }
    // Before a write of these addresses (an empty list: every address the device holds).
    void aboutToWrite(const QList<HistoryAddress> &addresses);
    // After that write went to the device.
    void written(const QList<HistoryAddress> &addresses);
    // Around a snapshot write: the device's whole mixer block before and after.
    void snapshotWritten(const QByteArray &before, const QByteArray &after);

    // --- what makes a step (HistoryGroup, HistoryPause, the user interface) ---
    void beginGroup(const QString &label, const QString &source, bool scenes);
    void endGroup();
    void pause();
    void resume();
    void beginGesture();
    void endGesture();
    bool gestureActive() const { return m_gesture; }
    // Ends the step being recorded now (also done before every undo and redo).
    void closeOpenStep();
    // Test seam: the clock bursts are measured with.
    void setClock(Clock clock);

    // --- the history ---
    int undoCount() const { return int(m_done.size()); }
    int redoCount() const { return int(m_undone.size()); }
    // 0 is the most recent step done, or the next step to redo.
    QString undoLabel(int i) const;
    QString redoLabel(int i) const;
    const HistoryStep *undoStep(int i) const;
    // Why nothing can be written now (the device held by another program, the editor locked,
    // no device), or empty.
    QString blockedReason() const;
    // Each answers false, writing nothing, when blocked or when there is nothing to do.
    bool undo();
    bool redo();
    // Undoes steps 0..i / redoes steps 0..i.
    bool undoTo(int i);
    bool redoTo(int i);
    void clear();

signals:
    // The steps or their labels changed.
    void changed();

private:
    void openStep();
    void armClose();
    HistoryEditorState captureState(bool scenes) const;
    HistoryEditorState withScenes(HistoryEditorState state) const;
    void finishStep(HistoryStep step);
    bool sameValues(const HistoryStep &a, const HistoryStep &b) const;
    // Moves steps 0..i of `from` to `to`, writing each (undone or redone).
    bool travel(std::deque<HistoryStep> &from, std::deque<HistoryStep> &to, int i, bool forward);
    void apply(const HistoryStep &step, bool forward);
    void applyPatches(const HistoryStep &step, bool forward, QHash<int, int> &unitMap);
    void applyValues(const HistoryStep &step, bool forward, const QHash<int, int> &unitMap);
    void applyState(const HistoryEditorState &state);
    int read(quint16 id, quint16 channel, bool *ok = nullptr) const;
    QByteArray snapshot() const;
    static quint32 key(quint16 id, quint16 channel) { return (quint32(id) << 16) | channel; }

    SetupData *m_setup = nullptr;
    kxdriver::IMemoryApi *m_device = nullptr;
    std::deque<HistoryStep> m_done;   // front: most recent
    std::deque<HistoryStep> m_undone; // front: next to redo
    std::optional<HistoryStep> m_open;
    QHash<quint32, int> m_openIndex; // address -> index in m_open->changes
    int m_depth = 0;                 // open groups and the gesture
    bool m_gesture = false;
    bool m_openGrouped = false; // the open step belongs to a group or gesture
    bool m_wantScenes = false;
    QString m_groupLabel;
    QString m_groupSource;
    int m_paused = 0;
    bool m_replaying = false;
    bool m_mayCoalesce = false; // the front step may take the next burst
    // The user's step set aside while a remote client's write is recorded.
    struct Aside {
        std::optional<HistoryStep> open;
        QHash<quint32, int> index;
        bool grouped = false;
        QString label;
        QString source;
        bool wantScenes = false;
        int depth = 0;
        bool gesture = false;
    };
    std::optional<Aside> m_aside;
    HistoryEditorState m_idle; // the editor state between steps
    QTimer *m_closeTimer = nullptr;
    Clock m_clock;
};
