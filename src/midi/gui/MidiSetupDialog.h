#pragma once

#include "app/SkinnedPageDialog.h"

class MidiControlService;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class ToggleButtonController;

// The MIDI page of the setup view: MIDI on or off, the MIDI system (ALSA or
// JACK), the controller's input and output ports, the protocol (Mackie
// Control, or Learn for any controller) and the table of learned controls,
// which the user can thin out or clear.
class MidiSetupDialog : public SkinnedPageDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 430;

    explicit MidiSetupDialog(MidiControlService *service, QWidget *parent = nullptr);

    ToggleButtonController *enableToggle() const { return m_enable; }
    QComboBox *systemBox() const { return m_system; }
    QComboBox *inputBox() const { return m_input; }
    QComboBox *outputBox() const { return m_output; }
    QComboBox *protocolBox() const { return m_protocol; }
    QTableWidget *learnedTable() const { return m_table; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *clearButton() const { return m_clear; }
    QLabel *statusLabel() const { return m_status; }

public slots:
    void refresh();

private:
    QComboBox *comboBox(const QRect &geometry);
    QPushButton *button(const QRect &geometry, const QString &text);
    void fillPorts();
    void portsChosen();
    void fillTable();

    MidiControlService *m_service;
    ToggleButtonController *m_enable = nullptr;
    QComboBox *m_system = nullptr;
    QComboBox *m_input = nullptr;
    QComboBox *m_output = nullptr;
    QComboBox *m_protocol = nullptr;
    QPushButton *m_rescan = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_clear = nullptr;
};
