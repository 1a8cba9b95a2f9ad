#pragma once

#include "update/UpdateAction.h"

#include <QMap>
#include <QString>

class QWidget;

// An install step: starts a program found in a downloaded archive, after the
// user has agreed and the program's signature has been checked against the
// pinned keys. Nothing fetched is started without a valid signature.
class Launcher : public UpdateAction
{
    Q_OBJECT

public:
    Launcher(QWidget *parent, const QString &program, const QMap<int, int> &groups);

    QString program() const { return m_program; }
    const QMap<int, int> &groups() const { return m_groups; }

protected:
    // Asks with "Continue" and "Cancel"; anything but Continue reports false.
    // Text that holds anything from a server is shown as plain text.
    bool confirm(const QString &text, Qt::TextFormat format);
    // Checks the program's signature; an untrusted program is reported to
    // the user and the step reports false.
    bool verify();
    // Reports once, whatever calls it afterwards.
    void report(bool ok);

    QWidget *m_parent;
    QString m_program;
    QMap<int, int> m_groups;

private:
    bool m_reported = false;
};
