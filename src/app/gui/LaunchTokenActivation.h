#pragma once

#include <QByteArray>
#include <QObject>

class QWindow;

// A first start's own launcher token on Wayland: taken from the environment (so
// that the programs the editor starts do not inherit it) and used to activate the
// main window once the compositor has it on screen, as a launcher expects. Qt 6.4's
// Wayland plug-in does not read the token; later versions do, and are left to it.
class LaunchTokenActivation : public QObject
{
    Q_OBJECT

public:
    // Call after the application object exists and before anything is started.
    static QByteArray takeToken();

    // Activates `window` with `token` at its first exposure; nothing without a token.
    LaunchTokenActivation(QWindow *window, const QByteArray &token);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWindow *m_window;
    QByteArray m_token;
};
