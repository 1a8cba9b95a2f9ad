/*
 * Builds the MIDI page with fixed geometry and keeps it in step with the control service. Choices
 * go from the widgets to the service, and the service's signals come back to refresh(),
 * fillPorts() and fillTable(), which redraw from its state. The page holds no settings of its own,
 * so the service has to outlive its use here. Whatever writes to a widget from code must not look
 * like a choice by the user, hence the signal blockers and the use of activated.
 */
#include "midi/MidiSetupDialog.h"

#include "app/SharedFonts.h"
#include "controls/ToggleButtonController.h"
#include "midi/MidiControlService.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The panels use the same page coordinates as the widgets below, so moving a panel means moving
// its rows too. The first ends at y 212, the second runs from 220 to 420 on a page 430 high.
const QRect kControllerPanel(10, 36, 440, 176);
const QRect kLearnedPanel(10, 220, 440, 200);

} // namespace

MidiSetupDialog::MidiSetupDialog(MidiControlService *service, QWidget *parent)
    : SkinnedPageDialog(QSize(kWidth, kHeight), QStringLiteral("MidiCloseButton"), parent),
      m_service(service)
{
    setObjectName(QStringLiteral("MidiSetupDialog"));
    setWindowTitle(tr("MIDI control"));
    setCaptions(tr("MIDI CONTROL"),
                {{kControllerPanel, tr("CONTROLLER")}, {kLearnedPanel, tr("LEARNED CONTROLS")}});

    m_enable = new ToggleButtonController(this, QPoint(22, 64),
                                          QStringLiteral(":/images/kx_btn_square.png"), true);
    m_enable->setObjectName(QStringLiteral("MidiEnableToggle"));
    m_enable->setAccessibleName(tr("MIDI control"));
    label(QRect(48, 64, 380, 19), tr("MIDI control from a fader controller"), true);

    label(QRect(22, 94, 90, 20), tr("System"), false);
    m_system = comboBox(QRect(112, 94, 120, 20));
    m_system->setObjectName(QStringLiteral("MidiSystemBox"));
    // Each item carries its enum value as data. Handlers and refresh() go by that value, so the
    // order and the translated text of the items can change freely.
    m_system->addItem(tr("ALSA"), int(MidiPort::System::Alsa));
    m_system->addItem(tr("JACK"), int(MidiPort::System::Jack));
    m_rescan = button(QRect(244, 94, 120, 20), tr("Look again"));
    m_rescan->setObjectName(QStringLiteral("MidiRescanButton"));
    m_rescan->setToolTip(tr("Look for controllers that were plugged in since"));

    label(QRect(22, 120, 90, 20), tr("From"), false);
    m_input = comboBox(QRect(112, 120, 326, 20));
    m_input->setObjectName(QStringLiteral("MidiInputBox"));
    m_input->setToolTip(tr("The controller's output, which the editor listens to"));
    label(QRect(22, 146, 90, 20), tr("To"), false);
    m_output = comboBox(QRect(112, 146, 326, 20));
    m_output->setObjectName(QStringLiteral("MidiOutputBox"));
    m_output->setToolTip(tr("The controller's input, which shows the mixer"));
    label(QRect(22, 172, 90, 20), tr("Protocol"), false);
    m_protocol = comboBox(QRect(112, 172, 200, 20));
    m_protocol->setObjectName(QStringLiteral("MidiProtocolBox"));
    m_protocol->addItem(tr("Mackie Control"), int(MidiControlService::Protocol::Mackie));
    m_protocol->addItem(tr("Learn"), int(MidiControlService::Protocol::Learn));
    m_status = label(QRect(22, 194, 420, 16), QString(), false);
    m_status->setObjectName(QStringLiteral("MidiStatus"));

    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("MidiLearnedTable"));
    m_table->setGeometry(22, 246, 416, 134);
    m_table->setHorizontalHeaderLabels({tr("Controller"), tr("Parameter")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->resizeSection(0, 170);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFont(SharedFonts::regular8());
    m_remove = button(QRect(22, 388, 120, 22), tr("Forget selected"));
    m_remove->setObjectName(QStringLiteral("MidiRemoveButton"));
    m_clear = button(QRect(150, 388, 120, 22), tr("Forget all"));
    m_clear->setObjectName(QStringLiteral("MidiClearButton"));
    label(QRect(282, 384, 160, 30), tr("Right-click a control and choose \"MIDI Learn\"."), false)
        ->setWordWrap(true);

    connect(m_enable, &ToggleButtonController::toggled, m_service, &MidiControlService::setEnabled);
    // activated is emitted for a choice by the user, not for setCurrentIndex(), so refresh() can
    // set the box without calling the service back.
    connect(m_system, qOverload<int>(&QComboBox::activated), this, [this] {
        m_service->setSystem(MidiPort::System(m_system->currentData().toInt()));
        // The lists on show belong to the system chosen before, so new ones are asked for right
        // after the switch.
        m_service->requestPorts();
    });
    connect(m_rescan, &QPushButton::clicked, m_service, &MidiControlService::requestPorts);
    connect(m_input, qOverload<int>(&QComboBox::activated), this, &MidiSetupDialog::portsChosen);
    connect(m_output, qOverload<int>(&QComboBox::activated), this, &MidiSetupDialog::portsChosen);
    connect(m_protocol, qOverload<int>(&QComboBox::activated), this, [this] {
        m_service->setProtocol(MidiControlService::Protocol(m_protocol->currentData().toInt()));
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no row is current, which can happen while the button is enabled.
        // A table row is also the index of its binding, because fillTable() writes them in the
        // same order.
        const int row = m_table->currentRow();
        if (row >= 0)
            m_service->learnTable().remove(row);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_service->learnTable().clear(); });
    connect(m_service, &MidiControlService::stateChanged, this, &MidiSetupDialog::refresh);
    connect(m_service, &MidiControlService::portsListed, this, &MidiSetupDialog::fillPorts);
    connect(&m_service->learnTable(), &MidiLearnTable::changed, this, &MidiSetupDialog::fillTable);
    connect(&m_service->learnTable(), &MidiLearnTable::learningChanged, this,
            &MidiSetupDialog::refresh);
    // The page starts from what the service already knows; the answer to the request at the end
    // arrives through portsListed, which is connected above and fills the boxes again.
    fillPorts();
    fillTable();
    refresh();
    // Listing the ports opens no port; it runs on the port thread.
    m_service->requestPorts();
}

QComboBox *MidiSetupDialog::comboBox(const QRect &geometry)
{
    auto *box = new QComboBox(this);
    box->setGeometry(geometry);
    box->setFont(SharedFonts::regular8());
    return box;
}

QPushButton *MidiSetupDialog::button(const QRect &geometry, const QString &text)
{
    auto *push = new QPushButton(text, this);
    push->setGeometry(geometry);
    push->setFont(SharedFonts::regular8());
    return push;
}

// Rebuilds both port boxes from the service's lists and reselects the chosen ports. It runs on
// every refresh as well, so it must not depend on what the boxes held before.
void MidiSetupDialog::fillPorts()
{
    const auto fill = [](QComboBox *box, const QStringList &names, const QString &chosen) {
        const QSignalBlocker blocker(box);
        box->clear();
        // The empty data stands for no port and is what portsChosen() passes on. This entry stays
        // at index 0, which the fallback below relies on.
        box->addItem(tr("(none: connect it yourself)"), QString());
        for (const QString &name : names)
            box->addItem(name, name);
        // A chosen port that is not plugged in stays chosen.
        if (!chosen.isEmpty() && !names.contains(chosen))
            box->addItem(tr("%1 (not there)").arg(chosen), chosen);
        // findData() gives -1 when nothing matches, and max() turns that into the first entry.
        // With ports A and B listed and C chosen, the items are none, A, B and C (not there), so
        // index 3 is selected.
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
    };
    fill(m_input, m_service->knownInputs(), m_service->input());
    fill(m_output, m_service->knownOutputs(), m_service->output());
}

// Serves both boxes: the service takes the two ports together, so a change in one sends the
// other's current choice along.
void MidiSetupDialog::portsChosen()
{
    m_service->setPorts(m_input->currentData().toString(), m_output->currentData().toString());
}

void MidiSetupDialog::fillTable()
{
    const QList<MidiLearnBinding> &bindings = m_service->learnTable().bindings();
    // Shrinking the row count drops the surplus rows with their items, and setItem() below
    // replaces the items of the rows that stay. The table owns them, so nothing is deleted by
    // hand.
    m_table->setRowCount(int(bindings.size()));
    for (int row = 0; row < bindings.size(); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(bindings.at(row).sourceText()));
        m_table->setItem(row, 1, new QTableWidgetItem(bindings.at(row).targetText()));
    }
    // Both buttons follow the number of bindings, not the selection.
    m_remove->setEnabled(!bindings.isEmpty());
    m_clear->setEnabled(!bindings.isEmpty());
}

// Brings every control except the learned table in line with the service; the table has its own
// signal and its own fill method.
void MidiSetupDialog::refresh()
{
    {
        // Without the blocker, setting the toggle here could come back through toggled as a
        // request to the service. The inner scope ends the block as soon as the toggle is set.
        const QSignalBlocker a(m_enable);
        m_enable->setChecked(m_service->isEnabled());
    }
    m_system->setCurrentIndex(std::max(0, m_system->findData(int(m_service->system()))));
    m_protocol->setCurrentIndex(std::max(0, m_protocol->findData(int(m_service->protocol()))));
    fillPorts();
    QPalette palette = m_status->palette();
    // A problem takes precedence over every other status, whether MIDI is on or off.
    if (!m_service->problem().isEmpty()) {
        m_status->setText(m_service->problem());
        palette.setColor(QPalette::WindowText, warningColour());
    } else {
        // The tests run from the most basic state upwards, so "Learning" shows only when MIDI is
        // on and the ports are open. If none of them applies, this first text stays.
        QString status = tr("On: the ports are open.");
        if (!m_service->isEnabled())
            status = tr("Off: no MIDI port is open.");
        else if (!m_service->isOpen())
            status = tr("Opening the ports...");
        else if (m_service->learnTable().isLearning())
            status = tr("Learning: move a knob, fader or key on the controller.");
        m_status->setText(status);
        palette.setColor(QPalette::WindowText, dimTextColour());
    }
    // palette is a copy, so the colour takes effect only once it is set back.
    m_status->setPalette(palette);
    update();
}
