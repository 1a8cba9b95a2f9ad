#pragma once

#include "remote/AttemptLimiter.h"

#include <QHostAddress>
#include <QString>

// Who may use the remote service.
//
// Every client over TCP or UDP, loopback included, proves the pairing token:
// a loopback socket is open to every user of the computer, so loopback alone
// proves nothing. The token is made afresh for each run and whenever the user
// asks for a new one; it is never stored beyond the run.
//
// This user's own programs have two private ways in, both inside the private
// runtime folder (a folder of this user's, mode 0700; see kxplatform::runtimeDir):
//  - the token file (tokenFilePath(), mode 0600), which holds the current
//    token while the service runs, so a local program reads it and presents it;
//  - for OSC, a Unix datagram socket (oscSocketPath(), mode 0600; liblo's
//    osc.unix:// URLs) that needs no token: only this user (and root) can
//    write to it.
//
// Wrong tokens are limited per client and in total (attempts()), so guessing
// is slow from one address and from many.
class RemoteAccess
{
public:
    enum class Verdict { Admitted, TokenRequired, WrongToken, TooManyAttempts };

    RemoteAccess();
    ~RemoteAccess();

    bool networkEnabled() const { return m_network; }
    void setNetworkEnabled(bool on) { m_network = on; }

    // The address the servers listen on: loopback, or with the local network
    // on the network address (every interface unless the user chose one).
    QHostAddress listenAddress() const;
    void setNetworkAddress(const QHostAddress &address) { m_networkAddress = address; }

    // The token as shown to the user: groups of four joined by '-'.
    const QString &token() const { return m_token; }
    // A new token; the token file, when published, follows it.
    void renewToken();

    // Whether `presented` is the token. Case, spaces and '-' are ignored (a
    // typed token need not be grouped); the comparison takes the same time
    // wherever the texts differ. Does not count attempts.
    bool tokenMatches(const QString &presented) const;

    // The whole check for a client presenting `presented` (empty: none):
    // refused without looking when `clientKey` (see clientKey()) or everyone
    // has guessed wrong too often; a wrong token counts against both, a right
    // one clears the client's count. A missing token is not a guess.
    Verdict verify(const QString &clientKey, const QString &presented);
    // The reason sent back for a refusal: "pairing token required", "wrong
    // pairing token", "too many wrong tokens, try again later"; empty when admitted.
    static QString describe(Verdict verdict);

    // The key the failed-attempt limiter counts under for a peer: the IPv4
    // address, or the /64 prefix of an IPv6 one (one host owns a whole /64).
    static QString clientKey(const QHostAddress &peer);
    AttemptLimiter &attempts() { return m_attempts; }

    // Writes the token file (mode 0600, replaced atomically) or removes it.
    // False when there is no private runtime folder or the file cannot be written.
    bool publishToken(bool on);
    // <runtimeDir>/kx460-remote-token.<uid>; empty without a private runtime folder.
    static QString tokenFilePath();
    // <runtimeDir>/kx460-remote-osc.<uid>; empty without a private runtime folder.
    static QString oscSocketPath();

    // 20 symbols of an alphabet of 32 without look-alikes (100 bits), in
    // five groups of four.
    static QString makeToken();

private:
    bool m_network = false;
    bool m_published = false;
    QHostAddress m_networkAddress{QHostAddress::AnyIPv4};
    QString m_token;
    AttemptLimiter m_attempts;
};
