#pragma once

// What a view may ask of the window's masks: whether the "No device found."
// mask is shown.
class NoDeviceState
{
public:
    virtual bool isNoDeviceShown() const = 0;

protected:
    ~NoDeviceState() = default;
};
