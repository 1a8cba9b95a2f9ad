#pragma once

#include "scenes/SceneEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A device parameter address.
struct HistoryAddress {
    quint16 id = 0;
    quint16 channel = 0;
};

// One value a step changed on the device.
struct HistoryChange {
    quint16 id = 0;
    quint16 channel = 0;
    qint32 before = 0;
    qint32 after = 0;
};

// The editor's own state that goes with the device's values, before and after a step: the
// saved mute matrix of the solo logic and the per-channel effect insert points and types
// (cheap, always kept), and the scene memory (only for the steps that changed it).
struct HistoryEditorState {
    QByteArray savedMutes;
    QByteArray fxInsPoints;
    QByteArray fxTypes;
    std::optional<SceneList> scenes;
    int currentScene = 0;
};

// One undoable change of the user: every device value it changed with the values before and
// after, in the order they were first written, and the editor state around it.
struct HistoryStep {
    QString label;  // what changed, in the user's words
    QString source; // empty for this editor, else the remote client that made it
    QList<HistoryChange> changes;
    // The device's whole mixer snapshot around a step that wrote one (a scene recall): undone
    // with one snapshot write while nothing else has changed the mixer since.
    QByteArray snapshotBefore;
    QByteArray snapshotAfter;
    HistoryEditorState stateBefore;
    HistoryEditorState stateAfter;
    // A wheel or key burst on one level: later steps on the same values join it.
    bool coalescible = false;
    qint64 lastWriteMs = 0;
};
