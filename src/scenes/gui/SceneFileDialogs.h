#pragma once

#include "scenes/SceneFileUi.h"

// The program's answer to what the scene files ask: the toolkit's file
// dialogs and the program's message boxes (title "ctrlDesk KX460"). Install
// it on the scene memory once the widgets exist:
//
//     setup->sceneMemory()->setFileUi(std::make_unique<SceneFileDialogs>());
class SceneFileDialogs : public SceneFileUi
{
public:
    QString saveFileName(QObject *parent, const QString &caption, const QString &startPath,
                         const QString &filter) override;
    QString openFileName(QObject *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    bool askYesNo(QObject *parent, const QString &text) override;
    void warning(QObject *parent, const QString &text) override;
    void activateWindow(QObject *parent) override;
};
