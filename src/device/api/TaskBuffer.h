#pragma once

#include "device/TaskMemory.h"

#include <utility>

// A text or block the driver handed out through an out-parameter, freed with
// the task allocator when the holder goes.
template <typename T>
class TaskBuffer
{
public:
    TaskBuffer() = default;
    ~TaskBuffer() { reset(); }
    TaskBuffer(const TaskBuffer &) = delete;
    TaskBuffer &operator=(const TaskBuffer &) = delete;

    // For the driver call to fill; what was held before is freed first.
    T **out()
    {
        reset();
        return &m_data;
    }
    T *get() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }
    void reset()
    {
        if (T *data = std::exchange(m_data, nullptr))
            kxdriver::taskMemFree(data);
    }

private:
    T *m_data = nullptr;
};

// A UTF-16 text from ParamToText.
using TaskText = TaskBuffer<char16_t>;
