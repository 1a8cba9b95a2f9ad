#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A second user of this computer, made for a test (as root, with useradd: no
// home, no login shell) and removed again when the object goes, so a test can
// run a client as somebody else.
class OtherLocalUser
{
public:
    OtherLocalUser() = default;
    ~OtherLocalUser() { remove(); }
    OtherLocalUser(const OtherLocalUser &) = delete;
    OtherLocalUser &operator=(const OtherLocalUser &) = delete;

    // Makes the user `name`; false with `error` set when it cannot be made
    // (not root, useradd or setpriv missing, useradd refused).
    bool create(const QString &name, QString *error);
    // Removes the user; false when it is still there afterwards.
    bool remove();
    bool exists() const { return m_uid != 0; }

    struct Run {
        int exitCode = -1; // -1: did not end in time
        QByteArray output; // standard output and errors together
    };
    // Runs `command` (program, then its arguments) as the user, in "/" with a
    // bare PATH, `timeoutMs` at most.
    Run run(const QStringList &command, int timeoutMs = 15000) const;

private:
    QString m_name;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
