/*
 * Stores the driver's reports on whichever thread delivers them and hands them to the test. The
 * Notify overloads and the readers take the same mutex, and the readers return copies, so a test
 * can poll while reports keep coming. Two reader calls in a row may therefore see different
 * states.
 */
#include "RecordingObserver.h"

#include <QThread>

int32_t RecordingObserver::QueryInterface(const kxdriver::Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return kxdriver::kErrNoInterface;
}

int32_t RecordingObserver::Notify(uint16_t id, uint16_t channel, int32_t value,
                                  const char16_t *text)
{
    QMutexLocker lock(&m_mutex);
    m_threads.insert(QThread::currentThreadId());
    m_journal << QStringLiteral("param %1 %2 %3").arg(id).arg(channel).arg(value);
    m_lastText = text ? QString::fromUtf16(text) : QString();
    return 0;
}

int32_t RecordingObserver::Notify(int32_t kind, const void *data, int32_t value)
{
    QMutexLocker lock(&m_mutex);
    m_threads.insert(QThread::currentThreadId());
    m_journal << QStringLiteral("status %1 %2").arg(kind).arg(value);
    if (kind == kxdriver::kStatusVersions && data) {
        const auto *texts = static_cast<const char16_t *const *>(data);
        // Replaces the earlier texts, so the list holds just the latest report's three; a null
        // pointer keeps its place as an empty string.
        m_versions.clear();
        for (int i = 0; i < 3; ++i)
            m_versions << (texts[i] ? QString::fromUtf16(texts[i]) : QString());
    }
    return 0;
}

int32_t RecordingObserver::Notify(const uint32_t *values, int32_t count)
{
    QMutexLocker lock(&m_mutex);
    m_threads.insert(QThread::currentThreadId());
    ++m_frames;
    // Never writes past the 64 words. A shorter frame leaves the remaining words as the previous
    // frame set them.
    for (int i = 0; i < 64 && i < count; ++i)
        m_lastFrame[size_t(i)] = values[i];
    return 0;
}

QStringList RecordingObserver::journal() const
{
    QMutexLocker lock(&m_mutex);
    return m_journal;
}

QString RecordingObserver::lastText() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastText;
}

QStringList RecordingObserver::versionTexts() const
{
    QMutexLocker lock(&m_mutex);
    return m_versions;
}

int RecordingObserver::meterFrames() const
{
    QMutexLocker lock(&m_mutex);
    return m_frames;
}

std::array<uint32_t, 64> RecordingObserver::lastFrame() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastFrame;
}

QSet<Qt::HANDLE> RecordingObserver::threads() const
{
    QMutexLocker lock(&m_mutex);
    return m_threads;
}

// Leaves the set of threads alone, so threads() still covers reports from before the call.
void RecordingObserver::clear()
{
    QMutexLocker lock(&m_mutex);
    m_journal.clear();
    m_lastText.clear();
    m_versions.clear();
    m_frames = 0;
    m_lastFrame.fill(0);
}
