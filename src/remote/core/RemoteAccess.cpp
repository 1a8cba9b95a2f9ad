/*
 * Guards the remote service with a pairing token made at construction. A client's text goes
 * through verify(), which asks the attempt limiter first, then compares symbols and reports the
 * outcome back to the limiter. The same token can be published to a private file; m_published
 * remembers this, so that renewing the token rewrites the file and destruction removes it.
 */
#include "remote/RemoteAccess.h"

#include "platform/PlatformNames.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kTokenSymbols = 20;
constexpr int kGroup = 4;

// The token's symbols alone, upper case: what a typed token is compared by.
QByteArray symbolsOf(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('-') || c.isSpace())
            continue;
        out += c.toUpper().toLatin1();
    }
    return out;
}

QString runtimePath(const char *stem)
{
    const std::string path =
        kxplatform::inRuntimeDir(std::string(stem) + "." + kxplatform::userIdText());
    return QString::fromStdString(path);
}

// Writes beside the target and renames over it, so a reader sees either the old file or the whole
// new one. O_EXCL makes the open fail if anything still has the temporary name, hence the unlink
// first. A failure before the rename leaves the old target in place.
bool writePrivateFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = path.toLocal8Bit();
    const QByteArray temporary = target + ".new";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The umask can take bits away at open(), so fchmod() sets the exact mode. A short write
    // counts as a failure.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0
        && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

} // namespace

RemoteAccess::RemoteAccess() : m_token(makeToken()) {}

RemoteAccess::~RemoteAccess()
{
    if (m_published)
        publishToken(false);
}

QHostAddress RemoteAccess::listenAddress() const
{
    return m_network ? m_networkAddress : QHostAddress(QHostAddress::LocalHost);
}

void RemoteAccess::renewToken()
{
    m_token = makeToken();
    if (m_published)
        publishToken(true);
}

bool RemoteAccess::tokenMatches(const QString &presented) const
{
    const QByteArray given = symbolsOf(presented);
    const QByteArray expected = symbolsOf(m_token);
    // Runs over the expected length whatever was given.
    unsigned diff = unsigned(given.size() ^ expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        diff |= unsigned(uchar(expected[i]) ^ uchar(i < given.size() ? given[i] : 0));
    return diff == 0 && !expected.isEmpty();
}

RemoteAccess::Verdict RemoteAccess::verify(const QString &clientKey, const QString &presented)
{
    if (presented.isEmpty())
        return Verdict::TokenRequired;
    // Asked before the comparison, so during a lockout even the right token is refused.
    if (!m_attempts.mayAttempt(clientKey))
        return Verdict::TooManyAttempts;
    if (!tokenMatches(presented)) {
        m_attempts.noteFailure(clientKey);
        return Verdict::WrongToken;
    }
    m_attempts.noteSuccess(clientKey);
    return Verdict::Admitted;
}

QString RemoteAccess::describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Admitted:
        return {};
    case Verdict::TokenRequired:
        return QStringLiteral("pairing token required");
    case Verdict::WrongToken:
        return QStringLiteral("wrong pairing token");
    case Verdict::TooManyAttempts:
        return QStringLiteral("too many wrong tokens, try again later");
    }
    return {};
}

QString RemoteAccess::clientKey(const QHostAddress &peer)
{
    // An IPv6 address that maps an IPv4 one also converts, so such a peer gets the same key over
    // either kind of socket.
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR v6 = peer.toIPv6Address();
    // Bytes 8 to 15 are the low 64 bits; clearing them gives all addresses of one /64 the same
    // key.
    for (int i = 8; i < 16; ++i)
        v6[i] = 0;
    return QHostAddress(v6).toString() + QStringLiteral("/64");
}

bool RemoteAccess::publishToken(bool on)
{
    const QString path = tokenFilePath();
    // Set before anything can fail, so a later renewToken() tries the file again even if this
    // write does not succeed.
    m_published = on;
    if (path.isEmpty())
        return false;
    if (!on)
        return ::unlink(path.toLocal8Bit().constData()) == 0;
    return writePrivateFile(path, m_token.toLatin1() + '\n');
}

QString RemoteAccess::tokenFilePath()
{
    return runtimePath("kx460-remote-token");
}

QString RemoteAccess::oscSocketPath()
{
    return runtimePath("kx460-remote-osc");
}

QString RemoteAccess::makeToken()
{
    QString token;
    for (int i = 0; i < kTokenSymbols; ++i) {
        // A dash goes before symbols 4, 8, 12 and 16, counted from 0, so the token is 24
        // characters long.
        if (i > 0 && i % kGroup == 0)
            token += QLatin1Char('-');
        // The size less 1 leaves out the closing NUL, so bounded() gets 32 and gives an index from
        // 0 to 31.
        token +=
            QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))]);
    }
    return token;
}
