/*
 * Gives scene code, which knows its parent only as a QObject, the file choosers and message boxes
 * it needs.
 */
#include "scenes/SceneFileDialogs.h"

#include "app/MyMessageBox.h"

#include <QFileDialog>
#include <QWidget>

namespace {

// Null when the parent is null or is not a widget; the dialogs then open without a parent.
QWidget *widgetOf(QObject *parent)
{
    return qobject_cast<QWidget *>(parent);
}

} // namespace

QString SceneFileDialogs::saveFileName(QObject *parent, const QString &caption, const QString &startPath,
                                       const QString &filter)
{
    // The scene memory asks itself, after it has fixed the suffix.
    return QFileDialog::getSaveFileName(widgetOf(parent), caption, startPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

// Like the save dialog, returns an empty string when the user cancels.
QString SceneFileDialogs::openFileName(QObject *parent, const QString &caption, const QString &folder,
                                       const QString &filter)
{
    return QFileDialog::getOpenFileName(widgetOf(parent), caption, folder, filter);
}

bool SceneFileDialogs::askYesNo(QObject *parent, const QString &text)
{
    // Yes is the default button; any result other than Yes counts as no.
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
    // Activates the top-level window that holds the widget, and does nothing without one.
    if (QWidget *widget = widgetOf(parent))
        widget->window()->activateWindow();
}
