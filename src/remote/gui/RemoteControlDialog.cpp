/*
 * Shows the remote service's state and passes the user's choices to it. The constructor builds the
 * controls and connects them to the service's slots; the service's stateChanged signal leads to
 * refresh(), which rewrites the changing texts, colours and visibility from the service. The
 * dialog keeps no copy of that state, so anything new that depends on the service belongs in
 * refresh(). The pairing token appears in letters and inside the page address, which feeds the
 * link, the tooltips and the QR code.
 */
#include "remote/RemoteControlDialog.h"

#include "app/SharedFonts.h"
#include "controls/PushButtonController.h"
#include "controls/ToggleButtonController.h"
#include "remote/QrCodeImage.h"
#include "remote/RemoteControlService.h"

#include <QLabel>
#include <QUrl>

namespace {

// Panel frames in dialog coordinates. The controls below are placed by absolute positions too, so
// moving a panel means moving its contents; only the QR label is derived from its panel.
const QRect kConnectionPanel(10, 36, 420, 112);
const QRect kPairingPanel(10, 156, 420, 194);
constexpr int kQrSide = 150;

} // namespace

RemoteControlDialog::RemoteControlDialog(RemoteControlService *service, QWidget *parent)
    : SkinnedPageDialog(QSize(kWidth, kHeight), QStringLiteral("RemoteCloseButton"), parent),
      m_service(service)
{
    setObjectName(QStringLiteral("RemoteControlDialog"));
    setWindowTitle(tr("Remote control"));
    setCaptions(tr("REMOTE CONTROL"),
                {{kConnectionPanel, tr("THIS COMPUTER")}, {kPairingPanel, tr("LOCAL NETWORK")}});

    m_serviceToggle = new ToggleButtonController(
        this, QPoint(22, 66), QStringLiteral(":/images/kx_btn_square.png"), true);
    m_serviceToggle->setObjectName(QStringLiteral("RemoteServiceToggle"));
    m_serviceToggle->setAccessibleName(tr("Remote control from this computer"));
    label(QRect(48, 66, 360, 19), tr("Remote control from this computer (OSC and phone page)"),
          true);
    m_address = label(QRect(48, 90, 370, 16), QString(), false);
    m_address->setObjectName(QStringLiteral("RemotePageAddress"));
    // The address carries the token: the link opens the page in this user's
    // browser, which is how the page gets in on this computer.
    m_address->setTextFormat(Qt::RichText);
    m_address->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_address->setOpenExternalLinks(true);
    m_osc = label(QRect(48, 110, 370, 16), QString(), false);
    m_status = label(QRect(48, 128, 370, 16), QString(), false);

    m_networkToggle = new ToggleButtonController(
        this, QPoint(22, 186), QStringLiteral(":/images/kx_btn_square.png"), true);
    m_networkToggle->setObjectName(QStringLiteral("RemoteNetworkToggle"));
    m_networkToggle->setAccessibleName(tr("Allow phones and tablets on the local network"));
    label(QRect(48, 186, 200, 19), tr("Allow phones and tablets"), true);
    label(QRect(48, 204, 200, 16), tr("on the local network"), true);
    m_tokenCaption = label(QRect(22, 230, 220, 16), tr("PAIRING TOKEN"), false);
    // Five groups of four, in two lines.
    m_token = label(QRect(22, 246, 240, 48), QString(), true);
    m_token->setObjectName(QStringLiteral("RemoteToken"));
    QFont tokenFont = SharedFonts::bold10();
    tokenFont.setPixelSize(20);
    tokenFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_token->setFont(tokenFont);
    // Lets the user select the token and copy it.
    m_token->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_hint = label(QRect(22, 296, 240, 30), QString(), false);
    m_hint->setWordWrap(true);

    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("RemoteQrCode"));
    // QRect::right() is left + width - 1, here 429, so the label starts at x = 429 - 150 - 14 =
    // 265, just clear of the token and hint labels, which end before 262.
    m_qr->setGeometry(kPairingPanel.right() - kQrSide - 14, kPairingPanel.top() + 22, kQrSide,
                      kQrSide);
    m_qr->setAlignment(Qt::AlignCenter);

    m_newToken = new PushButtonController(this, QPoint(22, 326),
                                          QStringLiteral(":/images/kx_btn_newtoken.png"), true);
    m_newToken->setObjectName(QStringLiteral("RemoteNewTokenButton"));
    m_newToken->setToolTip(tr("Make a new pairing token; paired phones must pair again"));

    // The controls call the service directly; the labels follow only when it reports stateChanged.
    connect(m_serviceToggle, &ToggleButtonController::toggled, m_service,
            &RemoteControlService::setEnabled);
    connect(m_networkToggle, &ToggleButtonController::toggled, m_service,
            &RemoteControlService::setNetworkEnabled);
    // qOverload<>() picks the clicked signal that has no arguments.
    connect(m_newToken, qOverload<>(&PushButtonController::clicked), m_service,
            &RemoteControlService::renewToken);
    connect(m_service, &RemoteControlService::stateChanged, this, &RemoteControlDialog::refresh);
    // Fills the labels for the first time, without waiting for a change in the service.
    refresh();
}

void RemoteControlDialog::refresh()
{
    {
        // Setting the toggles from code must not emit toggled, which would call back into the
        // service. The enclosing block ends the blocking before the rest of the method runs.
        const QSignalBlocker a(m_serviceToggle);
        const QSignalBlocker b(m_networkToggle);
        m_serviceToggle->setChecked(m_service->isEnabled());
        m_networkToggle->setChecked(m_service->isNetworkEnabled());
    }
    // Network access can be switched only while the service itself is enabled, though the toggle
    // still shows the stored choice.
    m_networkToggle->setEnabled(m_service->isEnabled());
    const QString url = m_service->pageUrl();
    if (url.isEmpty()) {
        m_address->setText(tr("Phone page: off").toHtmlEscaped());
        m_address->setToolTip(QString());
    } else {
        // Shown without the token (it has its own place), linked with it.
        const QString shown = QUrl(url).adjusted(QUrl::RemoveQuery).toString();
        // The label is rich text, so each inserted part is escaped. Passing all three to one arg()
        // call matters: chained calls could take a percent escape in the URL, such as %20, for a
        // place marker.
        m_address->setText(QStringLiteral("%1 &nbsp;<a href=\"%2\" style=\"color:#2ea8e6\">%3</a>")
                               .arg(tr("Phone page: %1").arg(shown).toHtmlEscaped(),
                                    url.toHtmlEscaped(),
                                    tr("Open in the browser").toHtmlEscaped()));
        m_address->setToolTip(url);
    }
    // Port 0 means that OSC is not listening.
    m_osc->setText(m_service->oscPort() ? tr("OSC over UDP: port %1").arg(m_service->oscPort())
                                        : tr("OSC over UDP: off"));
    // Both branches set WindowText on this copy, so the warning colour goes away once the problem
    // is gone.
    QPalette statusPalette = m_status->palette();
    // A problem takes precedence over the client count and the off text.
    if (!m_service->problem().isEmpty()) {
        m_status->setText(m_service->problem());
        statusPalette.setColor(QPalette::WindowText, warningColour());
    } else {
        m_status->setText(m_service->isRunning()
                              ? tr("Clients connected: %1").arg(m_service->clientCount())
                              : tr("Nothing listens while remote control is off."));
        statusPalette.setColor(QPalette::WindowText, dimTextColour());
    }
    m_status->setPalette(statusPalette);

    // The pairing controls need a running service as well as network access, because the network
    // choice alone can be on while nothing listens.
    const bool pairing = m_service->isRunning() && m_service->isNetworkEnabled();
    m_tokenCaption->setVisible(pairing);
    m_token->setVisible(pairing);
    m_newToken->setVisible(pairing);
    m_qr->setVisible(pairing && !url.isEmpty());
    QString token = m_service->token();
    // The search starts at the middle, so the break falls on the first dash from there. Five
    // groups of four make 24 characters with dashes at 4, 9, 14 and 19; the search from 12 finds
    // 14, leaving three groups above and two below. Without a dash the token stays on one line.
    const qsizetype split = token.indexOf(QLatin1Char('-'), token.size() / 2);
    if (split > 0)
        token[split] = QLatin1Char('\n');
    // Outside pairing the text is cleared as well as hidden.
    m_token->setText(pairing ? token : QString());
    m_hint->setText(pairing
                        ? tr("Scan the code with the phone, or open the address in its browser.")
                        : tr("Off: only you, on this computer, with the token."));
    if (pairing && !url.isEmpty()) {
        // The 8 is the quiet zone of four modules on both sides that make() adds, so the two must
        // change together. For 29 modules, 150 / 37 gives 4 pixels each and an image of 148. Whole
        // pixels keep the modules equally wide, and qMax holds the size at 1 or more, below which
        // make() returns a null image.
        const int modules = QrCodeImage::modulesFor(url) + 8;
        const int moduleSize = modules > 0 ? qMax(1, kQrSide / modules) : 1;
        m_qr->setPixmap(QPixmap::fromImage(QrCodeImage::make(url, moduleSize)));
        m_qr->setToolTip(url);
    }
    update();
}
