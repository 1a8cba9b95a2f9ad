#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// A set of measured figures (microseconds, milliseconds, megabytes: the
// caller's unit) and their order statistics.
class Samples
{
public:
    Samples() = default;
    explicit Samples(std::vector<double> values) : m_values(std::move(values)) {}
    void add(double value) { m_values.push_back(value); }
    void add(const Samples &more)
    {
        m_values.insert(m_values.end(), more.m_values.begin(), more.m_values.end());
    }
    bool empty() const { return m_values.empty(); }
    size_t size() const { return m_values.size(); }
    const std::vector<double> &values() const { return m_values; }

    // The value at rank ceil(p * n) of the sorted set (p in 0..1); 0 when empty.
    double percentile(double p) const;
    double median() const { return percentile(0.5); }
    double min() const;
    double max() const;

    // figure / floor, or 0 when the floor is not above zero.
    static double ratio(double figure, double floor) { return floor > 0 ? figure / floor : 0.0; }

private:
    std::vector<double> m_values;
};
