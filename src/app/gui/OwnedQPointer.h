#pragma once

#include <QPointer>

// A guarded pointer (it becomes null when its object is deleted elsewhere, for
// example a view that deletes itself when closed) that deletes the object it
// still points to when it goes. Assigning only re-points it. Declared as a
// member, it makes the object's lifetime part of the owner's declared order
// of members.
template <typename T>
class OwnedQPointer : public QPointer<T>
{
public:
    OwnedQPointer() = default;
    OwnedQPointer(T *object) : QPointer<T>(object) {}
    ~OwnedQPointer() { delete this->data(); }

    OwnedQPointer(const OwnedQPointer &) = delete;
    OwnedQPointer &operator=(const OwnedQPointer &) = delete;
    OwnedQPointer &operator=(T *object)
    {
        QPointer<T>::operator=(object);
        return *this;
    }
};
