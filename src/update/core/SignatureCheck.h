#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The check a program fetched by the update passes before it is started: a
// detached Ed25519 signature in "<program>.sig" (the 64 signature bytes)
// that verifies against one of the pinned public keys.
namespace SignatureCheck {

enum class Result { Valid, NoKeys, MissingProgram, MissingSignature, Invalid };

Result verifyFile(const QString &program, const QList<QByteArray> &publicKeys);
inline bool isTrusted(const QString &program, const QList<QByteArray> &publicKeys)
{
    return verifyFile(program, publicKeys) == Result::Valid;
}
QString signaturePath(const QString &program);
// What the user is told when a program is not started.
QString describe(Result result, const QString &program);

} // namespace SignatureCheck
