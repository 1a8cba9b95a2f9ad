/*
 * Gathers the callbacks of three observer interfaces in one object, so that reports of different
 * kinds share one journal. A test hands it to the driver, then reads back what has arrived through
 * the const getters.
 */
#pragma once

#include "device/IMemObserver.h"
#include "device/IMeterObserver.h"
#include "device/IStatusObserver.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <array>

// Records every report the driver delivers, with the thread that delivered
// it, in one journal so that tests can check their order ("status 2 1",
// "param 16 0 90").
class RecordingObserver final : public kxdriver::IMemObserver,
                                public kxdriver::IStatusObserver,
                                public kxdriver::IMeterObserver
{
public:
    int32_t QueryInterface(const kxdriver::Guid &, void **out) override;
    // The fixed count means that Release() never deletes the object: whoever created it owns it
    // and must keep it alive while the driver may still call it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text) override;
    int32_t Notify(int32_t kind, const void *data, int32_t value) override;
    int32_t Notify(const uint32_t *values, int32_t count) override;

    QStringList journal() const;
    // Matches whole entries: "param 16 0 9" does not find "param 16 0 90".
    bool saw(const QString &entry) const { return journal().contains(entry); }
    qsizetype indexOf(const QString &entry) const { return journal().indexOf(entry); }
    QString lastText() const;
    QStringList versionTexts() const;
    int meterFrames() const;
    std::array<uint32_t, 64> lastFrame() const;
    QSet<Qt::HANDLE> threads() const;
    void clear();

private:
    // Mutable so that const getters can lock it.
    mutable QMutex m_mutex;
    QStringList m_journal;
    QString m_lastText;
    QStringList m_versions;
    int m_frames = 0;
    std::array<uint32_t, 64> m_lastFrame{};
    QSet<Qt::HANDLE> m_threads;
};
