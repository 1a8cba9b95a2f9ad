#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace kxdriver {
class IMemoryApi;
}
class FxParamObserver;
class QWidget;

// The effect parameters one panel edits, as the device holds them: the
// values of one parameter channel (the effect unit, or 0 for the reverb),
// their ranges, defaults and display texts, all asked from the driver.
//
// The device owns the values: setValue() writes and the model shows what the
// device then reports. Reports arrive on the driver's thread and are posted
// to this object, so valueChanged() is always emitted on its own thread.
class FxParamModel : public QObject
{
    Q_OBJECT

public:
    explicit FxParamModel(QList<uint16_t> ids, QObject *parent = nullptr);
    ~FxParamModel() override;

    const QList<uint16_t> &ids() const { return m_ids; }
    bool has(uint16_t id) const { return m_ids.contains(id); }

    // Not owned. Re-reads every value and follows the device's reports.
    void setDriver(kxdriver::IMemoryApi *driver);
    kxdriver::IMemoryApi *driver() const { return m_driver; }
    void setChannel(int channel);
    int channel() const { return m_channel; }
    // A second channel that every write is copied to (-1 for none): the
    // partner's unit of a linked stereo pair. Reports of it are not shown.
    void setMirrorChannel(int channel) { m_mirrorChannel = channel; }
    int mirrorChannel() const { return m_mirrorChannel; }

    int value(uint16_t id) const { return m_values.value(id); }
    // Whether the device holds `value` for `id` now (asked, not the shown
    // value, whose report may still be on its way).
    bool deviceHolds(uint16_t id, int value) const;
    int minimum(uint16_t id) const;
    int maximum(uint16_t id) const;
    int defaultValue(uint16_t id) const;
    // The device's text for the current value, or for `value`.
    QString text(uint16_t id) const { return text(id, value(id)); }
    QString text(uint16_t id, int value) const;

    // Writes `value` (clamped to the range) to the device; false when there
    // is no driver or the device refused it.
    bool setValue(uint16_t id, int value);
    // Parses what a user typed with the device's own parser; false when the
    // device does not accept the text.
    bool setText(uint16_t id, const QString &text);

    // Repaints `widget` whenever `id` changes or every value may have.
    void repaintOnChange(QWidget *widget, uint16_t id);

signals:
    void valueChanged(uint16_t id, int value);
    // Every value may have changed (new driver or channel).
    void reloaded();

protected:
    void customEvent(QEvent *event) override;

private:
    void advise(bool on);
    void reload();

    QList<uint16_t> m_ids;
    QHash<uint16_t, int> m_values;
    struct Range {
        int min = 0, max = 0, def = 0;
    };
    QHash<uint16_t, Range> m_ranges;
    kxdriver::IMemoryApi *m_driver = nullptr;
    int m_channel = 0;
    int m_mirrorChannel = -1;
    std::unique_ptr<FxParamObserver> m_observer;
};
