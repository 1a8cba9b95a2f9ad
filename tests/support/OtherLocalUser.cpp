/*
 * Makes a local account with useradd, runs commands under its ids through setpriv and deletes it
 * with userdel. The stored name and ids link the steps: remove() acts on the name, run() on the
 * ids. run() belongs after a successful create(), since the ids are 0, root's, until then.
 */
#include "OtherLocalUser.h"

#include "platform/UserAccount.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString systemTool(const QString &name)
{
    // Searches just these two directories, which need not be on the PATH.
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

} // namespace

bool OtherLocalUser::create(const QString &name, QString *error)
{
    if (::geteuid() != 0) {
        *error = QStringLiteral("needs root to create a second local user");
        return false;
    }
    const QString useradd = systemTool(QStringLiteral("useradd"));
    // Only run() needs setpriv, but checking here reports its absence before an account is made.
    if (useradd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        *error = QStringLiteral("useradd and setpriv are needed");
        return false;
    }
    QProcess add;
    add.start(useradd,
              {"--no-create-home", "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
               "--user-group", name});
    if (!add.waitForFinished(20000) || add.exitCode() != 0) {
        *error = QStringLiteral("useradd %1: %2")
                     .arg(name, QString::fromLocal8Bit(add.readAllStandardError()));
        return false;
    }
    // Stored only after useradd succeeded, so a name it refused because it already exists is not
    // deleted by remove(). Stored before the check below, so an account failing that check can
    // still be removed.
    m_name = name;
    const auto entry = kxplatform::userNamed(name.toStdString());
    if (!entry || entry->uid == 0) {
        *error = QStringLiteral("%1 was not made as an ordinary user").arg(name);
        return false;
    }
    m_uid = entry->uid;
    m_gid = entry->gid;
    return true;
}

bool OtherLocalUser::remove()
{
    if (m_name.isEmpty())
        return true;
    QProcess del;
    del.start(systemTool(QStringLiteral("userdel")), {QStringLiteral("--force"), m_name});
    del.waitForFinished(20000);
    // The user database decides, not userdel's exit code. While the account remains, the name is
    // kept and a later call tries again.
    const bool gone = !kxplatform::userNamed(m_name.toStdString());
    if (gone) {
        m_name.clear();
        m_uid = 0;
    }
    return gone;
}

OtherLocalUser::Run OtherLocalUser::run(const QStringList &command, int timeoutMs) const
{
    QProcess process;
    // Starts empty, so the command inherits none of the test's own variables.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QStringLiteral("/"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Clearing the groups matters because root's supplementary groups would otherwise stay with
    // the process. The "--" stops setpriv from taking the command's options as its own.
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                              QStringLiteral("--regid=%1").arg(m_gid),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")}
                      + command);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.output = process.readAll();
    result.exitCode = process.exitCode();
    return result;
}
