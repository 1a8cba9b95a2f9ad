#pragma once

#include <QString>

class QWidget;

// Asks the user where to save a file under another name: the file dialog,
// starting at `suggested`. Answers the chosen path, or empty when the user
// cancelled. A test gives the downloader one that answers without a dialog.
class SaveAsDialog
{
public:
    virtual ~SaveAsDialog() = default;
    virtual QString savePath(QWidget *parent, const QString &suggested);
};
