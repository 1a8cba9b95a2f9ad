// The setup view's remote-control page with a real service on the in-process
// device: switching the service and the local network on and off from the
// page, the pairing token in letters and as a QR code, a new token, and that
// nothing listens while the service is off. The servers listen on loopback
// even with the local network on (the listen address is a preference).

#include "RemoteDeviceFixture.h"

#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "app/SharedFonts.h"
#include "controls/PushButtonController.h"
#include "controls/ToggleButtonController.h"
#include "remote/QrCodeImage.h"
#include "remote/RemoteControlDialog.h"
#include "remote/RemoteControlService.h"

#include <QDir>
#include <QLabel>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace {

bool accepts(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(500);
}

} // namespace

class TstRemoteDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switchesAndPairing();
    void widestTokenIsShownWhole();
    void busyPortIsSaid();
};

void TstRemoteDialog::initTestCase()
{
    SharedFonts::create(96);
    MySettings settings;
    settings.setValue(QLatin1String(PreferenceKeys::kRemoteNetworkAddress),
                      QStringLiteral("127.0.0.1"));
    settings.setValue(QLatin1String(PreferenceKeys::kRemoteOscPort), 0);
    settings.setValue(QLatin1String(PreferenceKeys::kRemoteHttpPort), 0);
}

void TstRemoteDialog::switchesAndPairing()
{
    // Port 0: the system picks free ones.
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteOscPort), 0);
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteHttpPort), 0);
    RemoteDeviceFixture device;
    RemoteControlService service(device.setup.get());
    service.applyPreferences();
    QVERIFY(service.isRunning()); // on for this computer by default
    QVERIFY(!service.isNetworkEnabled());
    QVERIFY(service.pageUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
    // The token even here: the page's socket needs it on loopback too.
    QVERIFY(service.pageUrl().endsWith(QStringLiteral("/?token=") + service.token()));

    RemoteControlDialog page(&service);
    page.show();
    // The link opens the page with the token in this user's browser.
    QVERIFY(
        page.addressLabel()->text().contains(QStringLiteral("href=\"%1\"").arg(service.pageUrl())));
    QVERIFY(page.addressLabel()->openExternalLinks());
    QVERIFY(page.serviceToggle()->isChecked());
    QVERIFY(!page.networkToggle()->isChecked());
    QVERIFY(!page.tokenLabel()->isVisible());
    QVERIFY(!page.qrLabel()->isVisible());

    // The local network on: the page shows the token and a code of the address.
    QTest::mouseClick(page.networkToggle(), Qt::LeftButton);
    QVERIFY(service.isNetworkEnabled());
    QCOMPARE(MySettings().value(QLatin1String(PreferenceKeys::kRemoteNetwork)).toBool(), true);
    QVERIFY(page.tokenLabel()->isVisible());
    QCOMPARE(page.tokenLabel()->text().replace(QLatin1Char('\n'), QLatin1Char('-')),
             service.token());
    QVERIFY(service.pageUrl().endsWith(QStringLiteral("?token=") + service.token()));
    QVERIFY(page.qrLabel()->isVisible());
    const QImage code = page.qrLabel()->pixmap().toImage();
    QVERIFY(!code.isNull());
    QVERIFY(code.width() <= RemoteControlDialog::kWidth);
    QCOMPARE(code.width() % (QrCodeImage::modulesFor(service.pageUrl()) + 8), 0);
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    page.grab().save(QStringLiteral(KX_SCREENSHOT_DIR "/remote-control-page-network.png"));

    const QString oldToken = service.token();
    QTest::mouseClick(page.newTokenButton(), Qt::LeftButton);
    QVERIFY(service.token() != oldToken);
    QCOMPARE(page.tokenLabel()->text().replace(QLatin1Char('\n'), QLatin1Char('-')),
             service.token());
    QVERIFY(page.addressLabel()->text().contains(service.token()));

    // Off: nothing listens, and the page says so.
    const quint16 httpPort = service.httpPort();
    QVERIFY(accepts(httpPort));
    QTest::mouseClick(page.serviceToggle(), Qt::LeftButton);
    QVERIFY(!service.isRunning());
    QVERIFY(!accepts(httpPort));
    QCOMPARE(service.oscPort(), quint16(0));
    QVERIFY(!page.networkToggle()->isEnabled());
    QVERIFY(!page.tokenLabel()->isVisible());

    // The choice outlives the program.
    RemoteControlService later(device.setup.get());
    later.applyPreferences();
    QVERIFY(!later.isRunning());
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteControl), true);
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteNetwork), false);
}

void TstRemoteDialog::widestTokenIsShownWhole()
{
    RemoteDeviceFixture device;
    RemoteControlService service(device.setup.get());
    service.applyPreferences();
    service.setNetworkEnabled(true);
    RemoteControlDialog page(&service);
    page.show();
    QVERIFY(page.tokenLabel()->isVisible());

    // Whatever symbols a token draws, both of its lines fit the label and stay
    // clear of the QR code beside it.
    const QFontMetrics metrics(page.tokenLabel()->font());
    QChar widest;
    for (const QChar symbol : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        if (widest.isNull()
            || metrics.horizontalAdvance(symbol) > metrics.horizontalAdvance(widest))
            widest = symbol;
    const QString group(4, widest);
    const QString line = QStringList{group, group, group}.join(QLatin1Char('-'));
    const QRect drawn =
        metrics.boundingRect(QRect(QPoint(), page.tokenLabel()->size()),
                             Qt::AlignLeft | Qt::AlignVCenter, line + QLatin1Char('\n') + group);
    QVERIFY2(drawn.width() <= page.tokenLabel()->width(),
             qPrintable(QStringLiteral("%1 pixels wide in a label of %2")
                            .arg(drawn.width())
                            .arg(page.tokenLabel()->width())));
    QVERIFY(drawn.height() <= page.tokenLabel()->height());
    QVERIFY(page.tokenLabel()->geometry().right() < page.qrLabel()->geometry().left());
    service.setNetworkEnabled(false);
}

void TstRemoteDialog::busyPortIsSaid()
{
    QUdpSocket taken;
    QVERIFY(taken.bind(QHostAddress::LocalHost, 0));
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteOscPort), taken.localPort());
    RemoteDeviceFixture device;
    RemoteControlService service(device.setup.get());
    service.applyPreferences();
    QCOMPARE(service.problem(),
             QStringLiteral("OSC port %1 cannot be used.").arg(taken.localPort()));
    QVERIFY(service.httpPort() != 0); // the page still works
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteOscPort), 0);
}

QTEST_MAIN(TstRemoteDialog)
#include "tst_remotedialog.moc"
