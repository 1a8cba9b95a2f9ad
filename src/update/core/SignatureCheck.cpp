/*
 * Decides whether a program may be started by verifying its detached signature against a list of
 * public keys, and words the refusal for the user. verifyFile reads the signature file named by
 * signaturePath, then takes the program's bytes and tries the keys in turn; describe turns the
 * result into a message. The first check that fails decides the result.
 */
#include "update/SignatureCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace SignatureCheck {

QString signaturePath(const QString &program)
{
    return program + QStringLiteral(".sig");
}

Result verifyFile(const QString &program, const QList<QByteArray> &publicKeys)
{
    // sodium_init returns 1 when the library is already set up, so just a negative value counts as
    // failure.
    if (sodium_init() < 0 || publicKeys.isEmpty())
        return Result::NoKeys;

    QFile signatureFile(signaturePath(program));
    if (!signatureFile.open(QIODevice::ReadOnly))
        return Result::MissingSignature;
    // One byte more than a signature is asked for: a longer file then yields 65 bytes and fails
    // the size test instead of being cut to 64.
    const QByteArray signature = signatureFile.read(crypto_sign_BYTES + 1);
    if (signature.size() != crypto_sign_BYTES)
        return Result::Invalid;

    QFile file(program);
    if (!QFileInfo(program).isFile() || !file.open(QIODevice::ReadOnly))
        return Result::MissingProgram;
    // Installers can be large: the file is mapped, not read.
    const qint64 size = file.size();
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    // Declared out here because data may point into it until the last key has been tried.
    QByteArray copy;
    if (size > 0 && !data) {
        copy = file.readAll();
        data = reinterpret_cast<const uchar *>(copy.constData());
    }
    static const uchar empty = 0;
    if (size == 0)
        data = &empty;

    for (const QByteArray &key : publicKeys) {
        // The verification reads a fixed number of key bytes, so a key of another length is passed
        // over.
        if (key.size() != crypto_sign_PUBLICKEYBYTES)
            continue;
        if (crypto_sign_verify_detached(reinterpret_cast<const uchar *>(signature.constData()),
                                        data, static_cast<unsigned long long>(size),
                                        reinterpret_cast<const uchar *>(key.constData()))
            == 0)
            return Result::Valid;
    }
    return Result::Invalid;
}

QString describe(Result result, const QString &program)
{
    const QString name = QFileInfo(program).fileName();
    switch (result) {
    case Result::Valid:
        return {};
    case Result::NoKeys:
        return QCoreApplication::translate(
                   "SignatureCheck",
                   "%1 was not started: no signing key is configured to verify it.")
            .arg(name);
    case Result::MissingProgram:
        return QCoreApplication::translate("SignatureCheck",
                                           "%1 was not started: the file cannot be read.")
            .arg(name);
    case Result::MissingSignature:
        return QCoreApplication::translate("SignatureCheck",
                                           "%1 was not started: it has no signature.")
            .arg(name);
    case Result::Invalid:
        break;
    }
    return QCoreApplication::translate("SignatureCheck",
                                       "%1 was not started: its signature is not valid.")
        .arg(name);
}

} // namespace SignatureCheck
