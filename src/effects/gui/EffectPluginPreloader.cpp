/*
 * Waits as an event filter for the main widget's first paint, then loads the plug-in folder from a
 * zero timer and shows one message listing the libraries that failed, if there are any.
 */
#include "effects/EffectPluginPreloader.h"

#include "app/MyMessageBox.h"
#include "effects/EffectPluginLoader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <QWidget>

EffectPluginPreloader::EffectPluginPreloader(QWidget *mainWindow, const QString &pluginFolder)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_pluginFolder(pluginFolder)
{
    if (mainWindow)
        mainWindow->installEventFilter(this);
}

bool EffectPluginPreloader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Paint && !m_scheduled) {
        // Queued behind this paint: the frame is on the screen first.
        m_scheduled = true;
        // One paint is enough: the filter goes, and m_scheduled keeps a second load from being
        // queued.
        m_mainWindow->removeEventFilter(this);
        QTimer::singleShot(0, this, &EffectPluginPreloader::load);
    }
    // The paint event is passed on, so the widget still draws itself.
    return QObject::eventFilter(watched, event);
}

QString EffectPluginPreloader::failureText(const QString &folder)
{
    QStringList lines;
    // Each failure gives one line; a library marked as having crashed before gets a fixed text
    // instead of its stored reason.
    for (const EffectPluginLoader::Failure &failure : EffectPluginLoader::failures(folder)) {
        const QString name = QFileInfo(failure.path).fileName();
        lines.append(
            failure.crashedBefore
                ? QCoreApplication::translate("EffectPluginPreloader",
                                              "%1: it ended the editor the last time it was loaded")
                      .arg(name)
                : QStringLiteral("%1: %2").arg(name, failure.reason));
    }
    if (lines.isEmpty())
        return QString();
    return QCoreApplication::translate(
               "EffectPluginPreloader",
               "These effect plug-ins were not loaded, so their effect editors stay empty:\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

void EffectPluginPreloader::load()
{
    EffectPluginLoader::loadFolder(m_pluginFolder);
    // Set before the message box runs, so isDone() is already true while the user reads it.
    m_done = true;
    const QString text = failureText(m_pluginFolder);
    if (text.isEmpty())
        return;
    MyMessageBox box(nullptr, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
    box.run();
}
