/*
 * Collects counts and errors from several threads: plain figures are atomics, while the error list
 * and the latencies each sit behind a mutex. A fault window is a count of open faults plus a quiet
 * time after the last one, and refusal() uses it to choose between an expected refusal and an
 * error.
 */
#include "SoakTally.h"

#include <QStringList>

#include <algorithm>
#include <chrono>

qint64 SoakTally::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SoakTally::beginFault()
{
    ++m_faults;
}

void SoakTally::endFault(qint64 graceMs)
{
    const qint64 quietFrom = nowMs() + graceMs;
    // Moves the quiet time forward but not back: with 9000 stored, a fault ending with 7000 leaves
    // 9000. It is stored before the count drops, so inFaultWindow() sees no gap between the two.
    qint64 seen = m_quietFromMs.load();
    while (seen < quietFrom && !m_quietFromMs.compare_exchange_weak(seen, quietFrom)) {}
    --m_faults;
}

bool SoakTally::inFaultWindow() const
{
    return m_faults.load() > 0 || nowMs() < m_quietFromMs.load();
}

void SoakTally::refusal(const QString &reason)
{
    if (inFaultWindow())
        ++expectedRefusals;
    else
        error(QStringLiteral("refused outside a fault (%1)").arg(reason.left(80)));
}

void SoakTally::error(const QString &what)
{
    std::lock_guard lock(m_mutex);
    for (auto &entry : m_errors) {
        if (entry.first == what) {
            ++entry.second;
            return;
        }
    }
    m_errors.emplace_back(what, 1);
}

void SoakTally::Protocol::addLatency(double ms)
{
    std::lock_guard lock(m_mutex);
    m_latencies.push_back(ms);
}

std::vector<double> SoakTally::Protocol::takeLatencies()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_latencies, {});
}

long SoakTally::errorCount() const
{
    std::lock_guard lock(m_mutex);
    long total = 0;
    for (const auto &entry : m_errors)
        total += entry.second;
    return total;
}

QString SoakTally::errorSummary() const
{
    std::lock_guard lock(m_mutex);
    auto errors = m_errors;
    std::sort(errors.begin(), errors.end(),
              [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList lines;
    for (const auto &entry : errors)
        lines << QStringLiteral("  %1: %2").arg(entry.first).arg(entry.second);
    return lines.join(QLatin1Char('\n'));
}
