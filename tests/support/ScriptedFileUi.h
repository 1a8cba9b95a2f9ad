#pragma once

// The user at the scene files' dialogs, scripted: each dialog takes the next
// prepared answer (an empty path or "No" once they run out) and every call is
// recorded.

#include "scenes/SceneFileUi.h"

#include <QList>
#include <QStringList>

class ScriptedFileUi : public SceneFileUi
{
public:
    struct Dialog {
        QString caption;
        QString start;
        QString filter;
    };

    QString saveFileName(QObject *, const QString &caption, const QString &startPath,
                         const QString &filter) override
    {
        saveDialogs.append({caption, startPath, filter});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString openFileName(QObject *, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        openDialogs.append({caption, folder, filter});
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    bool askYesNo(QObject *, const QString &text) override
    {
        questions.append(text);
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
    }
    void warning(QObject *, const QString &text) override { warnings.append(text); }
    void activateWindow(QObject *) override { ++activations; }

    QStringList saveAnswers;
    QStringList openAnswers;
    QList<bool> yesNoAnswers;

    QList<Dialog> saveDialogs;
    QList<Dialog> openDialogs;
    QStringList questions;
    QStringList warnings;
    int activations = 0;
};
