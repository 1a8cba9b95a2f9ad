#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;

// The test signals of the virtual KX460: one row per input (parameter channel
// 0..27) and one for the DAW return, each with a kind (off, sine, noise,
// program) and, for sine and noise, a peak level in dBFS; a first row applies
// one choice to every input. The device cannot report its test signals, so
// the rows show what was chosen here.
class SignalTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInputs = 28;
    static constexpr int kDawChannel = -1;
    enum Kind { Off = 0, Sine = 1, Noise = 2, Program = 3 };

    explicit SignalTable(QWidget *parent = nullptr);

    // The name of parameter channel 0..27, or of the DAW return (-1).
    static QString channelName(int channel);

    // Row widgets of a channel (0..27 or -1), for tests and screen readers.
    QComboBox *kindBox(int channel) const;
    QDoubleSpinBox *levelBox(int channel) const;
    QComboBox *allInputsKindBox() const { return m_allKind; }
    QDoubleSpinBox *allInputsLevelBox() const { return m_allLevel; }

signals:
    void signalChosen(int channel, int kind, double peakDbfs);

private:
    struct Row {
        int channel;
        QComboBox *kind;
        QDoubleSpinBox *level;
    };
    Row addRow(int gridRow, const QString &name, int channel);
    void choose(const Row &row);
    void chooseForAllInputs();
    const Row *rowOf(int channel) const;

    QList<Row> m_rows;
    QComboBox *m_allKind = nullptr;
    QDoubleSpinBox *m_allLevel = nullptr;
};
