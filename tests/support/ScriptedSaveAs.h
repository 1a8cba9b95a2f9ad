#pragma once

// The user at the downloader's save-as dialog, scripted: each dialog takes the
// next prepared answer (an empty path, a cancel, once they run out) and the
// suggested paths are recorded.

#include "update/SaveAsDialog.h"

#include <QStringList>

class ScriptedSaveAs : public SaveAsDialog
{
public:
    QString savePath(QWidget *, const QString &suggested) override
    {
        suggestions << suggested;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    QStringList suggestions;
};
