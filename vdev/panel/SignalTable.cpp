/*
 * Builds the grid of kind and level widgets and turns the choices made there into signalChosen.
 * addRow wires a row to choose, or to chooseForAllInputs for the first row, whose channel is
 * kInputs. That row lives on in m_allKind and m_allLevel, while m_rows keeps the inputs and the
 * DAW return, which rowOf searches.
 */
#include "SignalTable.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

constexpr double kDefaultLevel = -12.0;

QFrame *separator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The other kinds have no level to set, so callers disable the level box and send kDefaultLevel
// for them.
bool hasLevel(int kind)
{
    return kind == SignalTable::Sine || kind == SignalTable::Noise;
}

} // namespace

SignalTable::SignalTable(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    auto *channelHeader = new QLabel(tr("<b>Channel</b>"), this);
    auto *signalHeader = new QLabel(tr("<b>Signal</b>"), this);
    auto *levelHeader = new QLabel(tr("<b>Peak</b>"), this);
    grid->addWidget(channelHeader, 0, 0);
    grid->addWidget(signalHeader, 0, 1);
    grid->addWidget(levelHeader, 0, 2);

    // kInputs (28) is one past the last input, so it marks this row without clashing with a real
    // channel. The widgets outlive removeLast because this widget is their parent.
    const Row all = addRow(1, tr("All inputs"), kInputs);
    m_allKind = all.kind;
    m_allLevel = all.level;
    m_rows.removeLast(); // not a channel of its own
    grid->addWidget(separator(), 2, 0, 1, 3);
    // Headers, the all-inputs row and a separator fill grid rows 0 to 2, so input 0 lands in row 3
    // and input 27 in row 30.
    for (int channel = 0; channel < kInputs; ++channel)
        addRow(channel + 3, channelName(channel), channel);
    grid->addWidget(separator(), kInputs + 3, 0, 1, 3);
    addRow(kInputs + 4, channelName(kDawChannel), kDawChannel);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(kInputs + 5, 1);
}

QString SignalTable::channelName(int channel)
{
    // Tested before the range check, which would give -1 an empty name.
    if (channel == kDawChannel)
        return tr("DAW return");
    if (channel < 0 || channel >= kInputs)
        return QString();
    if (channel < 8)
        return tr("Analog %1").arg(channel + 1);
    // Numbers restart at 1 in each block: channel 9 becomes ADAT A 2 and channel 20 becomes ADAT B
    // 3.
    if (channel < 16)
        return tr("ADAT A %1").arg(channel - 8 + 1);
    if (channel < 18)
        return channel == 16 ? tr("S/PDIF A L") : tr("S/PDIF A R");
    if (channel < 26)
        return tr("ADAT B %1").arg(channel - 18 + 1);
    return channel == 26 ? tr("S/PDIF B L") : tr("S/PDIF B R");
}

SignalTable::Row SignalTable::addRow(int gridRow, const QString &name, int channel)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    auto *label = new QLabel(name, this);
    auto *kind = new QComboBox(this);
    // The order must match Kind, because the item's index is sent as the kind.
    kind->addItems({tr("off"), tr("sine"), tr("noise"), tr("program")});
    kind->setAccessibleName(tr("%1 test signal").arg(name));
    auto *level = new QDoubleSpinBox(this);
    level->setRange(-80.0, 0.0);
    level->setSingleStep(1.0);
    level->setDecimals(1);
    level->setSuffix(tr(" dBFS"));
    level->setValue(kDefaultLevel);
    // A typed level is reported once when editing ends, not at each keystroke.
    level->setKeyboardTracking(false);
    level->setEnabled(false);
    level->setAccessibleName(tr("%1 peak level").arg(name));
    label->setBuddy(kind);
    grid->addWidget(label, gridRow, 0);
    grid->addWidget(kind, gridRow, 1);
    grid->addWidget(level, gridRow, 2);

    const Row row{channel, kind, level};
    m_rows.append(row);
    // activated fires only on a user's choice and the default level is already set, so building
    // the table emits nothing.
    if (channel == kInputs) {
        connect(kind, &QComboBox::activated, this, [this] { chooseForAllInputs(); });
        connect(level, &QDoubleSpinBox::valueChanged, this, [this] { chooseForAllInputs(); });
    } else {
        connect(kind, &QComboBox::activated, this, [this, row] { choose(row); });
        connect(level, &QDoubleSpinBox::valueChanged, this, [this, row] { choose(row); });
    }
    return row;
}

void SignalTable::choose(const Row &row)
{
    const int kind = row.kind->currentIndex();
    row.level->setEnabled(hasLevel(kind));
    emit signalChosen(row.channel, kind, hasLevel(kind) ? row.level->value() : kDefaultLevel);
}

void SignalTable::chooseForAllInputs()
{
    const int kind = m_allKind->currentIndex();
    m_allLevel->setEnabled(hasLevel(kind));
    for (const Row &row : std::as_const(m_rows)) {
        if (row.channel < 0)
            continue;
        // Without the blockers, a changed level would run choose through valueChanged and emit
        // signalChosen twice for the row.
        const QSignalBlocker blockKind(row.kind);
        const QSignalBlocker blockLevel(row.level);
        row.kind->setCurrentIndex(kind);
        row.level->setValue(m_allLevel->value());
        row.level->setEnabled(hasLevel(kind));
        emit signalChosen(row.channel, kind, hasLevel(kind) ? row.level->value() : kDefaultLevel);
    }
}

// The pointer goes into m_rows, so it holds only until that list changes. Null for an unknown
// channel, kInputs included, since its row was removed.
const SignalTable::Row *SignalTable::rowOf(int channel) const
{
    for (const Row &row : m_rows) {
        if (row.channel == channel)
            return &row;
    }
    return nullptr;
}

QComboBox *SignalTable::kindBox(int channel) const
{
    const Row *row = rowOf(channel);
    return row ? row->kind : nullptr;
}

QDoubleSpinBox *SignalTable::levelBox(int channel) const
{
    const Row *row = rowOf(channel);
    return row ? row->level : nullptr;
}
