// The remote service's pieces that need no device: the address book, who is
// admitted, the limits on messages and wrong tokens and the OSC wire format.

#include "mixer/ParamId.h"
#include "remote/AttemptLimiter.h"
#include "remote/LruTable.h"
#include "remote/OscCodec.h"
#include "remote/RateLimiter.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteAddressBook.h"

#include <QRegularExpression>
#include <QtTest>

using Kind = RemoteParam::Kind;
// The data tables below pass Kind through addColumn and QFETCH, which store values as QVariant, so
// the type has to be known to the meta-type system before its first use there.
Q_DECLARE_METATYPE(RemoteParam::Kind)

class TstRemoteCore : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data();
    void addresses();
    void everyAddressIsUnique();
    void unknownAddresses_data();
    void unknownAddresses();
    void admission_data();
    void admission();
    void tokens();
    void tokenFile();
    void attemptLimiter();
    void lruTable();
    void rateLimit();
    void oscRoundTrip();
    void oscRefusesMalformed_data();
    void oscRefusesMalformed();
};

// Paths count mixes from 1, while the mix column counts from 0 and holds -1 for an address that
// belongs to no mix. The id depends on the mix too: the fader of ANLG1 is id 16 in mix 1 and 17 in
// mix 2, both on channel 0.
void TstRemoteCore::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("mix");

    QTest::newRow("mix 1 ANLG 1 fader")
        << "/mix/1/input/ANLG1/fader" << 16 << 0 << Kind::Fader << 0;
    QTest::newRow("mix 2 ANLG 1 fader")
        << "/mix/2/input/ANLG1/fader" << 17 << 0 << Kind::Fader << 1;
    QTest::newRow("mix 4 ADAT A3 pan") << "/mix/4/input/ADATA3/pan" << 24 << 10 << Kind::Pan << 3;
    // ADAT B and S/PDIF A sit elsewhere on the device than their index says.
    QTest::newRow("ADAT B1 mute") << "/mix/1/input/ADATB1/mute" << 11 << 18 << Kind::Mute << 0;
    // The channels expected here put S/PDIF A2 at 17, ADAT B1 to B8 at 18 to 25 and S/PDIF B2 at
    // 27, so a channel worked out from the order of the names alone would fail these rows.
    QTest::newRow("S/PDIF A2 solo") << "/mix/3/input/SPDIFA2/solo" << 9 << 17 << Kind::Solo << 2;
    QTest::newRow("S/PDIF B2 fader")
        << "/mix/1/input/SPDIFB2/fader" << 16 << 27 << Kind::Fader << 0;
    QTest::newRow("DAW fader mix 2") << "/mix/2/daw/fader" << 34 << 0 << Kind::Fader << 1;
    QTest::newRow("DAW solo mix 4") << "/mix/4/daw/solo" << 28 << 0 << Kind::Solo << 3;
    QTest::newRow("master mix 2") << "/mix/2/master" << 49 << 0 << Kind::Fader << 1;
    QTest::newRow("master mute mix 1") << "/mix/1/master/mute" << 44 << 0 << Kind::Mute << 0;
    QTest::newRow("reverb return mix 3") << "/mix/3/reverb" << 123 << 0 << Kind::Level << 2;
    QTest::newRow("reverb send ADAT B8") << "/input/ADATB8/send" << 20 << 25 << Kind::Level << -1;
    QTest::newRow("phones 1") << "/phones/1/source" << 68 << 0 << Kind::Source << -1;
    QTest::newRow("phones 2") << "/phones/2/source" << 69 << 0 << Kind::Source << -1;
}

void TstRemoteCore::addresses()
{
    QFETCH(QString, address);
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(Kind, kind);
    QFETCH(int, mix);

    // Looks the path up, compares each field, then looks up the id and channel found there. Both
    // lookups have to end at the same index, or a report from the device would be sent out under
    // another path.
    const RemoteAddressBook book;
    const int index = book.find(address);
    QVERIFY(index >= 0);
    const RemoteParam &param = book.at(index);
    QCOMPARE(int(param.id), id);
    QCOMPARE(int(param.channel), channel);
    QCOMPARE(param.kind, kind);
    QCOMPARE(param.mix, mix);
    // And back from the device's address, as reports arrive.
    QCOMPARE(book.find(quint16(id), quint16(channel)), index);
}

void TstRemoteCore::everyAddressIsUnique()
{
    const RemoteAddressBook book;
    QSet<QString> addresses;
    QSet<quint32> deviceAddresses;
    int silenced = 0;
    for (const RemoteParam &param : book.params()) {
        QVERIFY2(!addresses.contains(param.address), qPrintable(param.address));
        addresses.insert(param.address);
        // Each segment is a slash followed by at least one letter or digit. That rules out blanks,
        // a trailing slash and the characters OSC reserves for address patterns.
        QVERIFY(param.address.contains(QRegularExpression(QStringLiteral("^(/[a-z0-9A-Z]+)+$"))));
        // A silenced state has no device address: reports never land on it.
        if (!param.isDeviceParam()) {
            QCOMPARE(param.kind, Kind::Silenced);
            // With no device address to compare, a silenced entry is identified by its mix and
            // channel index, so neither may be negative.
            QVERIFY2(param.mix >= 0 && param.channelIndex >= 0, qPrintable(param.address));
            ++silenced;
            continue;
        }
        // Id in the upper 16 bits and channel in the lower 16 make one number per pair: id 16 on
        // channel 0 gives 1048576, and channel 1 gives 1048577. A repeat means a report could
        // belong to two parameters.
        const quint32 key = (quint32(param.id) << 16) | param.channel;
        QVERIFY2(!deviceAddresses.contains(key), qPrintable(param.address));
        deviceAddresses.insert(key);
    }
    // Every input and the DAW return, in each of the four mixes.
    QCOMPARE(silenced, 4 * 29);
    // The silenced state and the mute of one input in one mix must name the same channel index,
    // since that index is what ties the two entries together.
    QCOMPARE(book.at(book.find(QStringLiteral("/mix/3/input/ADATB8/silenced"))).channelIndex,
             book.at(book.find(QStringLiteral("/mix/3/input/ADATB8/mute"))).channelIndex);
}

// Near misses on both sides of what the book holds: mixes run from 1 to 4, and the lookup neither
// trims a slash nor drops a blank to find a match.
void TstRemoteCore::unknownAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("mix 0") << "/mix/0/input/ANLG1/fader";
    QTest::newRow("mix 5") << "/mix/5/input/ANLG1/fader";
    QTest::newRow("name with space") << "/mix/1/input/ANLG 1/fader";
    QTest::newRow("ANLG 9") << "/mix/1/input/ANLG9/fader";
    QTest::newRow("trailing slash") << "/mix/1/master/";
    QTest::newRow("empty") << "";
}

void TstRemoteCore::unknownAddresses()
{
    QFETCH(QString, address);
    // -1 is the one answer for not found, which is why addresses() can take any index from 0 up as
    // a hit.
    QCOMPARE(RemoteAddressBook().find(address), -1);
}

void TstRemoteCore::admission_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("peer");
    // The column names the role of the token, not its text, because each RemoteAccess makes its
    // own token and the table is filled before that object exists.
    QTest::addColumn<QString>("presented"); // "right", "typed", "wrong" or ""
    // Kept as int because no meta-type is declared here for the verdict, unlike for Kind.
    QTest::addColumn<int>("verdict");

    using V = RemoteAccess::Verdict;
    // Loopback proves nothing: every user of the computer can reach it.
    QTest::newRow("loopback only, loopback, no token") << false << "127.0.0.1"
                                                       << "" << int(V::TokenRequired);
    QTest::newRow("loopback only, IPv6 loopback, wrong") << false << "::1"
                                                         << "wrong" << int(V::WrongToken);
    QTest::newRow("loopback only, loopback, right") << false << "127.0.0.1"
                                                    << "right" << int(V::Admitted);
    QTest::newRow("loopback only, typed lower case, no dashes") << false << "127.0.0.1"
                                                                << "typed" << int(V::Admitted);
    QTest::newRow("network, other host, no token") << true << "192.0.2.7"
                                                   << "" << int(V::TokenRequired);
    // The peer is only text that becomes a client key. Nothing connects to it, so any well-formed
    // address would do.
    QTest::newRow("network, other host, wrong token") << true << "192.0.2.7"
                                                      << "wrong" << int(V::WrongToken);
    QTest::newRow("network, other host, right token") << true << "192.0.2.7"
                                                      << "right" << int(V::Admitted);
}

void TstRemoteCore::admission()
{
    QFETCH(bool, network);
    QFETCH(QString, peer);
    QFETCH(QString, presented);
    QFETCH(int, verdict);

    RemoteAccess access;
    access.setNetworkEnabled(network);
    QString token;
    // An empty entry matches no branch and leaves the token null, which has to read as required,
    // not as wrong. The wrong one comes from makeToken, so it has the proper form and fails by its
    // value alone.
    if (presented == QLatin1String("right"))
        token = access.token();
    else if (presented == QLatin1String("typed"))
        token = access.token().toLower().remove(QLatin1Char('-'));
    else if (presented == QLatin1String("wrong"))
        token = RemoteAccess::makeToken();
    const QString key = RemoteAccess::clientKey(QHostAddress(peer));
    QCOMPARE(int(access.verify(key, token)), verdict);
    // Each refusal needs a text to show and admission has none, so the description is empty
    // exactly when the expected verdict is Admitted.
    QCOMPARE(RemoteAccess::describe(RemoteAccess::Verdict(verdict)).isEmpty(),
             verdict == int(RemoteAccess::Verdict::Admitted));
    // The listen address follows the network switch alone; neither the peer nor the verdict plays
    // a part.
    QCOMPARE(access.listenAddress(),
             network ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::LocalHost));
}

void TstRemoteCore::tokens()
{
    RemoteAccess access;
    // The alphabet has 24 letters and 8 digits. I, O, 0 and 1 are left out because they are easily
    // mistaken for one another when read aloud or typed.
    const QString first = access.token();
    // 20 symbols of 32 (100 bits) in five groups of four.
    QVERIFY2(first.contains(
                 QRegularExpression(QStringLiteral("^[A-HJ-NP-Z2-9]{4}(-[A-HJ-NP-Z2-9]{4}){4}$"))),
             qPrintable(first));
    // Renewing takes effect at once: the old token stops matching as soon as the new one exists.
    access.renewToken();
    QVERIFY(access.token() != first);
    QVERIFY(!access.tokenMatches(first));
    QVERIFY(access.tokenMatches(access.token()));
    QVERIFY(access.tokenMatches(QLatin1Char(' ') + access.token().toLower() + QLatin1Char(' ')));
    // A token is 24 characters long with its dashes, so 23 drops just the last symbol. A correct
    // beginning must not pass, and neither must a correct token with something after it.
    QVERIFY(!access.tokenMatches(access.token().left(23)));
    QVERIFY(!access.tokenMatches(access.token() + QLatin1Char('A')));
    QVERIFY(!access.tokenMatches(QString()));
    // Dashes may be left out when typing, so input made only of dashes can shrink to nothing. It
    // must be refused just like an empty token.
    QVERIFY(!access.tokenMatches(QStringLiteral("----")));
}

void TstRemoteCore::tokenFile()
{
    // The runtime folder is the test's own (run-isolated.sh).
    const QString path = RemoteAccess::tokenFilePath();
    QVERIFY(!path.isEmpty());
    {
        // The inner scope ends the life of access before the last check, which expects the file to
        // be gone with it.
        RemoteAccess access;
        QVERIFY(access.publishToken(true));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()).trimmed(), access.token());
        file.close();
        // Masks out reading and writing by the owner, which Qt can report as Owner and as User
        // flags. Any bit left over would let the group or others in, or make the file executable.
        QCOMPARE(file.permissions()
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        access.renewToken(); // the file follows the token
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()).trimmed(), access.token());
    }
    QVERIFY2(!QFile::exists(path), "the token file outlives the service");
}

void TstRemoteCore::attemptLimiter()
{
    // The limiter reads this variable as its clock, in milliseconds, so the test moves time by
    // adding to it and never has to wait.
    qint64 now = 1000;
    AttemptLimiter::Limits limits;
    limits.clientBurst = 3;
    limits.clientPerSecond = 1;
    limits.totalBurst = 10;
    limits.totalPerSecond = 0.5;
    limits.capacity = 4;
    AttemptLimiter limiter(limits, [&now] { return now; });

    // Per client: three failures, then one a second.
    for (int i = 0; i < 3; ++i) {
        // Asking costs nothing; only noteFailure spends. Three failures use up the client's burst
        // of 3 and take the total from 10 to 7.
        QVERIFY(limiter.mayAttempt(QStringLiteral("a")));
        limiter.noteFailure(QStringLiteral("a"));
    }
    QVERIFY(!limiter.mayAttempt(QStringLiteral("a")));
    QVERIFY(limiter.mayAttempt(QStringLiteral("b"))); // another client is not held back
    // One second gives "a" one attempt back and the total half of one, now 7.5. The next failure
    // brings them to 0 and 6.5.
    now += 1000;
    QVERIFY(limiter.mayAttempt(QStringLiteral("a")));
    limiter.noteFailure(QStringLiteral("a"));
    QVERIFY(!limiter.mayAttempt(QStringLiteral("a")));
    // Success clears only this client's own count. The total stays at 6.5, or the loop below would
    // admit more than six.
    limiter.noteSuccess(QStringLiteral("a")); // a right token forgets the failures
    QVERIFY(limiter.mayAttempt(QStringLiteral("a")));

    // In total: many clients together get the total burst, then its rate.
    int admitted = 0;
    for (int i = 0; i < 100; ++i) {
        const QString key = QStringLiteral("c%1").arg(i);
        if (limiter.mayAttempt(key)) {
            ++admitted;
            limiter.noteFailure(key);
        }
    }
    QCOMPARE(admitted, 6); // 10, less the four on "a", plus half a second of refill
    // The six failures left 0.5 in the total, less than a whole attempt, so even a client never
    // seen before is refused.
    QVERIFY(!limiter.mayAttempt(QStringLiteral("fresh")));
    // Half an attempt is refilled in this second, and 0.5 + 0.5 makes exactly the one that is
    // needed.
    now += 1000;
    QVERIFY(limiter.mayAttempt(QStringLiteral("fresh")));

    // The table is bounded and evicts one at a time, least recently seen first.
    QCOMPARE(limiter.followedClients(), 4);
}

void TstRemoteCore::lruTable()
{
    // Room for three entries. The result of find tells whether the key is there, not what it
    // holds: key 0 stores the value 0 and still counts as found.
    LruTable<int> table(3);
    for (int i = 0; i < 3; ++i)
        table.obtain(QString::number(i), [i] { return i; });
    QVERIFY(table.find(QStringLiteral("0"))); // 0 is now the most recent
    // From least to most recent the keys now stand as 1, 2, 0, because the find above counted as a
    // use. A fourth entry therefore pushes out 1, not 0.
    table.obtain(QStringLiteral("3"), [] { return 3; });
    QCOMPARE(table.size(), 3);
    QVERIFY(!table.find(QStringLiteral("1"))); // the least recently used went
    QVERIFY(table.find(QStringLiteral("0")));
    QVERIFY(table.find(QStringLiteral("2")));
    QCOMPARE(*table.find(QStringLiteral("3")), 3);
    table.remove(QStringLiteral("2"));
    QCOMPARE(table.size(), 2);
}

void TstRemoteCore::rateLimit()
{
    // 100 a second with a burst of 10, on the real clock. The loop may take long enough to earn a
    // token or two at 10 ms each, hence the upper bound of 12.
    RateLimiter limiter(100.0, 10.0);
    int taken = 0;
    for (int i = 0; i < 50; ++i)
        taken += limiter.take() ? 1 : 0;
    QVERIFY2(taken >= 10 && taken <= 12, qPrintable(QString::number(taken))); // the burst, not more
    QCOMPARE(limiter.dropped(), 50 - taken);
    // 120 ms would earn 12 tokens and one is enough, so a slightly early wake-up does no harm.
    QTest::qWait(120); // refills at 100 a second
    QVERIFY(limiter.take());
}

void TstRemoteCore::oscRoundTrip()
{
    // One argument of each type that has to survive. -6.5 is exact even as a 32-bit float, whereas
    // -6.4 would come back slightly changed from one.
    const QByteArray bytes = OscCodec::encode(QStringLiteral("/mix/2/input/ANLG1/fader"),
                                              {-6.5, 95, QStringLiteral("-6.50"), true});
    // OSC pads each part to a multiple of four bytes, so the whole message has to be one as well.
    QCOMPARE(bytes.size() % 4, 0);
    const auto message = OscCodec::decode(bytes);
    QVERIFY(message);
    QCOMPARE(message->path, QStringLiteral("/mix/2/input/ANLG1/fader"));
    QCOMPARE(message->arguments.size(), 4);
    QCOMPARE(message->arguments[0].toDouble(), -6.5);
    QCOMPARE(message->arguments[1].toInt(), 95);
    QCOMPARE(message->arguments[2].toString(), QStringLiteral("-6.50"));
    QCOMPARE(message->arguments[3].toBool(), true);
}

void TstRemoteCore::oscRefusesMalformed_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // A valid message to damage: 16 bytes of padded path, 4 of type tags and 4 for the integer.
    // Cutting 3 bytes off leaves the integer incomplete.
    const QByteArray good = OscCodec::encode(QStringLiteral("/mix/1/master"), {100});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << good.left(good.size() - 3);
    // The lengths are given explicitly because the literals contain NUL bytes, at which a plain C
    // string would end.
    QTest::newRow("no path") << QByteArray("\0\0\0\0,i\0\0\0\0\0\1", 12);
    QTest::newRow("path without slash") << QByteArray("mix\0,i\0\0\0\0\0\1", 12);
    // A well-formed empty bundle, 8 bytes of marker and 8 of time tag, is refused too: the decoder
    // takes single messages only.
    QTest::newRow("bundle") << QByteArray("#bundle\0\0\0\0\0\0\0\0\1", 16);
    // Path, tags and the NULs that end the tag string take four bytes each and fill all 12,
    // leaving no data for the three integers.
    QTest::newRow("type tag claims more than there is") << QByteArray("/a\0\0,iii\0\0\0\0\1", 12);
    // Keeps only the padded path of an encoded message and appends a correct blob of length 4, so
    // the argument's type is the sole reason to refuse it.
    QTest::newRow("blob argument") << OscCodec::encode(QStringLiteral("/a"), {}).left(4)
            + QByteArray(",b\0\0\0\0\0\4abcd", 12);
}

void TstRemoteCore::oscRefusesMalformed()
{
    QFETCH(QByteArray, datagram);
    QVERIFY(!OscCodec::decode(datagram));
}

QTEST_GUILESS_MAIN(TstRemoteCore)
#include "tst_remotecore.moc"
