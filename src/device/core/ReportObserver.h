#pragma once

#include "device/UncountedObserver.h"

// The common shape of the program's driver observers: each keeps one
// receiver and hands every report, on the driver's thread, to its own
// `Observer::report(receiver, ...)` with the arguments of its interface's
// Notify. A report without a receiver fails. The report functions only post
// an event (or hand the data to a receiver that does): all handling happens
// on the user-interface thread.
//
//   class StatusObserver final
//       : public ReportObserver<StatusObserver, kxdriver::IStatusObserver, QObject>
//   {
//   public:
//       using ReportObserver::ReportObserver;
//       static int32_t report(QObject &receiver, int32_t kind, const void *data, int32_t value);
//   };
template <class Observer, class Interface, class Receiver,
          class NotifyMember = decltype(&Interface::Notify)>
class ReportObserver;

template <class Observer, class Interface, class Receiver, class... Args>
class ReportObserver<Observer, Interface, Receiver, int32_t (Interface::*)(Args...)>
    : public UncountedObserver<Interface>
{
public:
    explicit ReportObserver(Receiver *receiver) : m_receiver(receiver) {}
    ReportObserver(const ReportObserver &) = delete;
    ReportObserver &operator=(const ReportObserver &) = delete;

    int32_t Notify(Args... args) final
    {
        if (!m_receiver)
            return kxdriver::kErrFail;
        return Observer::report(*m_receiver, args...);
    }

protected:
    ~ReportObserver() = default;

private:
    Receiver *const m_receiver;
};
