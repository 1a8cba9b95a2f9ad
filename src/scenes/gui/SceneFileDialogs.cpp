#include "scenes/SceneFileDialogs.h"

#include "app/MyMessageBox.h"

#include <QFileDialog>
#include <QWidget>

namespace {

QWidget *widgetOf(QObject *parent)
{
    return qobject_cast<QWidget *>(parent);
}

// Runs one file dialog; the chosen path, or an empty text when cancelled.
// Scene files are written as ".KX460" but arrive under any letter case (a
// copy from another system, a renamed file): on Linux the toolkit's own
// dialog is used, whose name filter ignores letter case, so "*.KX460" lists
// "live.kx460" too while the filter reads as given.
QString runFileDialog(QObject *parent, const QString &caption, const QString &startPath,
                      const QString &filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(widgetOf(parent), caption, startPath, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    // The scene memory asks itself, after it has fixed the suffix.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
#ifdef Q_OS_LINUX
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
#endif
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString SceneFileDialogs::saveFileName(QObject *parent, const QString &caption,
                                       const QString &startPath, const QString &filter)
{
    return runFileDialog(parent, caption, startPath, filter, QFileDialog::AcceptSave);
}

QString SceneFileDialogs::openFileName(QObject *parent, const QString &caption,
                                       const QString &folder, const QString &filter)
{
    return runFileDialog(parent, caption, folder, filter, QFileDialog::AcceptOpen);
}

bool SceneFileDialogs::askYesNo(QObject *parent, const QString &text)
{
    return MyMessageBox::question(widgetOf(parent), text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Yes)
        == QMessageBox::Yes;
}

void SceneFileDialogs::warning(QObject *parent, const QString &text)
{
    MyMessageBox::warning(widgetOf(parent), text, QMessageBox::Ok);
}

void SceneFileDialogs::activateWindow(QObject *parent)
{
    if (QWidget *widget = widgetOf(parent))
        widget->window()->activateWindow();
}
