// Every OSC address the manual's remote chapter lists is one the editor
// answers: the table's addresses, with M and IN spelled out as the chapter
// says (the mixes 1 to 4, the inputs it names), are each asked of the OSC
// server on loopback, and each answer must come back under the same address.
// And the chapter lists every address of the editor's address book.
//
// What is asked and how lives in OscAsker (over UDP, with the pairing token).

#include "RemoteDeviceFixture.h"

#include "remote/OscCodec.h"
#include "remote/OscRemoteServer.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteAddressBook.h"
#include "remote/RemoteHub.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QUdpSocket>
#include <QtTest>

namespace {

// The addresses of the chapter's table ("| /mix/M/... |"), spelled out.
QStringList manualAddresses(const QString &chapter)
{
    // "IN is an input: ANLG1 to ANLG8, ..., SPDIFB2."
    const QString inputsLine =
        chapter.section(QStringLiteral("IN is an input:"), 1).section('.', 0, 0);
    QStringList inputs;
    static const QRegularExpression range(QStringLiteral("([A-Z]+)([0-9]+)\\s+to\\s+\\1([0-9]+)"));
    static const QRegularExpression single(QStringLiteral("\\b([A-Z]+[0-9]+)\\b"));
    QString rest = inputsLine;
    for (auto it = range.globalMatch(inputsLine); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (int n = match.captured(2).toInt(); n <= match.captured(3).toInt(); ++n)
            inputs << match.captured(1) + QString::number(n);
        rest.replace(match.captured(0), QString());
    }
    for (auto it = single.globalMatch(rest); it.hasNext();)
        inputs << it.next().captured(1);

    QStringList addresses;
    static const QRegularExpression row(QStringLiteral("^\\| (/[^ |]+) \\|"),
                                        QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(chapter); it.hasNext();) {
        QStringList spelled{it.next().captured(1)};
        const auto expand = [&spelled](const QString &word, const QStringList &values) {
            QStringList out;
            for (const QString &address : std::as_const(spelled)) {
                if (!address.contains(word)) {
                    out << address;
                    continue;
                }
                for (const QString &value : values)
                    out << QString(address).replace(word, value);
            }
            spelled = out;
        };
        expand(QStringLiteral("/M/"), {"/1/", "/2/", "/3/", "/4/"});
        expand(QStringLiteral("/IN/"), [&] {
            QStringList parts;
            for (const QString &input : inputs)
                parts << QLatin1Char('/') + input + QLatin1Char('/');
            return parts;
        }());
        addresses << spelled;
    }
    return addresses;
}

// Asks the editor's OSC server for one address's value, as a client on this
// computer does over UDP: the address with no value but the pairing token;
// the answer is the next message that comes back.
class OscAsker
{
public:
    OscAsker(quint16 port, const QString &token) : m_port(port), m_token(token)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
    }

    std::optional<OscCodec::Message> ask(const QString &address)
    {
        m_socket.writeDatagram(OscCodec::encode(address, {m_token}), QHostAddress::LocalHost,
                               m_port);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            if (m_socket.hasPendingDatagrams())
                return OscCodec::decode(m_socket.receiveDatagram().data());
            QTest::qWait(1);
        }
        return std::nullopt;
    }

private:
    quint16 m_port;
    QString m_token;
    QUdpSocket m_socket;
};

} // namespace

class TstManualOsc : public QObject
{
    Q_OBJECT

private slots:
    void everyAddressIsAnswered();
};

void TstManualOsc::everyAddressIsAnswered()
{
    QFile file(QStringLiteral(KX_MANUAL_REMOTE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QStringList addresses = manualAddresses(QString::fromUtf8(file.readAll()));
    // And the chapter leaves none of the editor's addresses out.
    const RemoteAddressBook book;
    QStringList missing;
    for (const RemoteParam &param : book.params()) {
        if (!addresses.contains(param.address))
            missing << param.address;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));

    RemoteDeviceFixture device;
    RemoteAccess access;
    RemoteHub hub(device.setup.get());
    OscRemoteServer server(&hub, &access);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OscAsker asker(server.port(), access.token());
    QElapsedTimer pace;
    pace.start();
    for (const QString &address : addresses) {
        const std::optional<OscCodec::Message> answer = asker.ask(address);
        QVERIFY2(answer, qPrintable(address + QStringLiteral(": no answer")));
        QVERIFY2(answer->path == address,
                 qPrintable(address + QStringLiteral(": answered ") + answer->path
                            + QLatin1Char(' ') + answer->arguments.value(0).toString()));
        // Below the server's flood limit (200 messages a second).
        while (pace.elapsed() < 6)
            QTest::qWait(1);
        pace.restart();
    }
}

QTEST_MAIN(TstManualOsc)
#include "tst_manualosc.moc"
