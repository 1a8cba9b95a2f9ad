/*
 * Puts a button on the setup view that builds the MIDI page on the first click and shows the same
 * page again on later ones.
 */
#include "midi/MidiSetupButton.h"

#include "controls/PushButtonController.h"
#include "midi/MidiSetupDialog.h"

#include <QPointer>

namespace {

// Left of the remote-control key in the view's title band.
constexpr QPoint kButtonPos(410, 14);

} // namespace

PushButtonController *MidiSetupButton::attach(QWidget *setupView, MidiControlService *service,
                                              QWidget *pageParent)
{
    auto *button = new PushButtonController(setupView, kButtonPos,
                                            QStringLiteral(":/images/kx_btn_midi.png"), true);
    button->setObjectName(QStringLiteral("MidiControlButton"));
    button->setAccessibleName(tr("MIDI control"));
    button->setToolTip(tr("Fader controllers over MIDI: Mackie Control, or learned controls"));
    // The lambda's own captures are const, so the pointer sits behind a shared one where a click
    // can set it. The QPointer turns null if the page is destroyed, and the next click then builds
    // and centres a new one.
    auto page = std::make_shared<QPointer<MidiSetupDialog>>();
    QObject::connect(
        button, qOverload<>(&PushButtonController::clicked), button, [service, pageParent, page] {
            if (!*page) {
                *page = new MidiSetupDialog(service, pageParent);
                (*page)->move(pageParent->geometry().center() - (*page)->rect().center());
            }
            (*page)->show();
            (*page)->raise();
        });
    button->show();
    return button;
}
