#pragma once

#include "device/CEventImp.h"
#include "platform/NamedSignal.h"

#include <memory>

// A named event on a signal of the private runtime folder (kxplatform::NamedSignal). Only
// auto-reset events exist on this side: the protocol uses no other kind.
class CPosixEventImp : public CEventImp
{
public:
    bool create(const std::string &name, bool manualReset) override;
    void set() override;
    void reset() override;
    int wait(int milliseconds) override;

private:
    std::unique_ptr<kxplatform::NamedSignal> m_signal;
};
