/*
 * Makes a fresh Ed25519 key pair with libsodium on construction and signs data with its secret
 * half. A test gives the public half, raw or as Base64, to the code that verifies, then signs
 * bytes in memory or a whole file. Both routes make the same detached signature from the same key,
 * so everything one object signs verifies against one public key.
 */
#pragma once

// A signing key made for one test, and the detached signatures the update's
// signature check expects ("<program>.sig", 64 bytes).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sodium.h>

class TestSigner
{
public:
    TestSigner()
    {
        // sodium_init() returns 1 when the library is already set up, so only a negative result is
        // a failure and a second signer in one process works.
        if (sodium_init() < 0)
            return;
        m_public.resize(crypto_sign_PUBLICKEYBYTES);
        m_secret.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(m_public.data()),
                            reinterpret_cast<unsigned char *>(m_secret.data()));
    }

    QByteArray publicKey() const { return m_public; }
    QString publicKeyBase64() const { return QString::fromLatin1(m_public.toBase64()); }

    QByteArray sign(const QByteArray &data) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char *>(m_secret.constData()));
        return signature;
    }

    // Writes "<path>.sig" for the file as it is now.
    bool signFile(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QFile sig(path + ".sig");
        return sig.open(QIODevice::WriteOnly)
            && sig.write(sign(file.readAll())) == crypto_sign_BYTES;
    }

private:
    QByteArray m_public;
    QByteArray m_secret;
};
