#pragma once

#include <utility>

// One counted reference to a driver interface (anything with AddRef and
// Release), given back when the handle goes, is reset or takes another.
template <typename T>
class DriverRef
{
public:
    DriverRef() = default;
    // Takes over a reference the caller already holds (from a query or a create).
    static DriverRef adopt(T *object)
    {
        DriverRef ref;
        ref.m_object = object;
        return ref;
    }
    // Takes a reference of its own.
    static DriverRef share(T *object)
    {
        if (object)
            object->AddRef();
        return adopt(object);
    }

    ~DriverRef() { reset(); }
    DriverRef(DriverRef &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    DriverRef &operator=(DriverRef &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    DriverRef(const DriverRef &) = delete;
    DriverRef &operator=(const DriverRef &) = delete;

    void reset()
    {
        if (T *object = std::exchange(m_object, nullptr))
            object->Release();
    }
    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object = nullptr;
};
