#pragma once

// The test-side record of device reports, shared by the control and mixer
// tests that run against the in-process device.

#include "device/IMemObserver.h"
#include "device/IMemoryApi.h"

#include <cstdint>
#include <utility>
#include <vector>

struct Report {
    uint16_t id;
    uint16_t channel;
    int32_t value;
    bool operator==(const Report &) const = default;
};

// Records the device's reports of the addresses it watches, in order (the
// in-process device reports synchronously, so in the order of the writes).
class ReportLog final : public kxdriver::IMemObserver
{
public:
    explicit ReportLog(kxdriver::IMemoryApi *api) : m_api(api) {}
    ~ReportLog()
    {
        for (const auto &[id, channel] : m_watched)
            m_api->UnadviseParam(id, channel, this);
    }
    ReportLog(const ReportLog &) = delete;
    ReportLog &operator=(const ReportLog &) = delete;

    void watch(uint16_t id, uint16_t channel)
    {
        m_watched.push_back({id, channel});
        m_api->AdviseParam(id, channel, this);
    }
    // Every input parameter channel 0..27 of an id.
    void watchInputs(uint16_t id)
    {
        for (uint16_t channel = 0; channel < 28; ++channel)
            watch(id, channel);
    }
    const std::vector<Report> &reports() const { return m_reports; }
    void clear() { m_reports.clear(); }

    int32_t QueryInterface(const kxdriver::Guid &, void **out) override
    {
        if (out)
            *out = nullptr;
        return kxdriver::kErrNoInterface;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *) override
    {
        m_reports.push_back({id, channel, value});
        return kxdriver::kOk;
    }

private:
    kxdriver::IMemoryApi *m_api;
    std::vector<std::pair<uint16_t, uint16_t>> m_watched;
    std::vector<Report> m_reports;
};
