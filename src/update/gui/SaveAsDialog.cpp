/*
 * Blocks in Qt's save dialog, which by default confirms replacing a file.
 */
#include "update/SaveAsDialog.h"

#include <QFileDialog>

QString SaveAsDialog::savePath(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggested);
}
