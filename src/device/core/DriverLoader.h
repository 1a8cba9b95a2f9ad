#pragma once

#include "device/DriverExports.h"
#include "device/IMemoryApi.h"

#include <QString>

namespace kxdriver {

// Finds and loads the driver component (libkx460mixer.so) and creates its
// object, the way the program obtains the device: beside the program first
// (an installed tree keeps them together), then through the system's library
// search path. KX460_DRIVER_LIBRARY names the library file instead (tests).
// Once loaded, the library stays loaded for the life of the process: the
// objects it made and its receive threads run its code.
class DriverLoader
{
public:
    DriverLoader() = default;

    // Loads the library and resolves its three exports; installs its task
    // allocator for taskMemFree(). Repeated calls return the first result.
    bool load();
    bool isLoaded() const { return m_create != nullptr; }
    QString libraryPath() const { return m_path; }
    QString errorString() const { return m_error; }

    // Creates the component and returns its IMemoryApi with one reference
    // held by the caller (the created object's own reference is released), or
    // null when the library or the interface is not available.
    IMemoryApi *createMemoryApi();

    // Where load() looks, in order.
    static QStringList candidatePaths();

private:
    bool tryLoad(const QString &path);

    Kx460CreateInstanceFn m_create = nullptr;
    QString m_path;
    QString m_error;
    bool m_tried = false;
};

} // namespace kxdriver
