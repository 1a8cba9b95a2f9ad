#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Loads the effect plug-ins of a folder once the main widget has drawn its
// first frame, so that the program shows itself before any plug-in library
// runs, and then tells the user which libraries were not loaded.
class EffectPluginPreloader : public QObject
{
    Q_OBJECT

public:
    // Watches `mainWindow` (the main widget), and goes with it.
    EffectPluginPreloader(QWidget *mainWindow, const QString &pluginFolder);

    bool isDone() const { return m_done; }
    // The text the user is shown for the libraries of `folder` that did not
    // load, or empty when all did.
    static QString failureText(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();

    QPointer<QWidget> m_mainWindow;
    QString m_pluginFolder;
    bool m_scheduled = false;
    bool m_done = false;
};
