#pragma once

#include "app/SkinnedPageDialog.h"

class PushButtonController;
class QLabel;
class RemoteControlService;
class ToggleButtonController;

// The remote-control page of the setup view: whether phones and tablets may
// connect, the phone page's address, the OSC port, and, with the local network
// on, the pairing token in letters and as a QR code of the page's address.
class RemoteControlDialog : public SkinnedPageDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 360;

    explicit RemoteControlDialog(RemoteControlService *service, QWidget *parent = nullptr);

    ToggleButtonController *serviceToggle() const { return m_serviceToggle; }
    ToggleButtonController *networkToggle() const { return m_networkToggle; }
    PushButtonController *newTokenButton() const { return m_newToken; }
    QLabel *tokenLabel() const { return m_token; }
    QLabel *addressLabel() const { return m_address; }
    QLabel *qrLabel() const { return m_qr; }
    QLabel *hintLabel() const { return m_hint; }

public slots:
    void refresh();

private:
    RemoteControlService *m_service;
    ToggleButtonController *m_serviceToggle = nullptr;
    ToggleButtonController *m_networkToggle = nullptr;
    PushButtonController *m_newToken = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_osc = nullptr;
    QLabel *m_tokenCaption = nullptr;
    QLabel *m_token = nullptr;
    QLabel *m_qr = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_hint = nullptr;
};
