#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The installed versions the update check compares the server's packages
// with. Each version is packed one component per byte from the top: the
// first in bits 24..31, the second in 16..23, the third in 8..15. A value that
// could not be read is 0, so anything published counts as newer.
struct InstalledVersions {
    enum Part { Boot = 0, Main = 1, Sub = 2, Driver = 3, Application = 4, kPartCount = 5 };

    std::array<uint32_t, kPartCount> values{};

    uint32_t operator[](int part) const
    {
        return part >= 0 && part < kPartCount ? values[size_t(part)] : 0;
    }
    uint32_t &operator[](int part) { return values[size_t(part)]; }

    // Packs `components` numbers of a version text such as "V1.02",
    // "Main,V1.02 (build 7)" or "1.6.2": the text after the first "V<digit>?<digit>"
    // (the whole text without one), then each piece up to the next "." cut at
    // its first letter and read as a decimal number (0 when it is none).
    static uint32_t packVersionText(const QString &text, int components);

    // The firmware values from the about view's entries ("Boot,V1.02", ...:
    // entry i fills value i), the application and driver values from the
    // machine-wide settings the installers write.
    static InstalledVersions collect(const QStringList &firmwareTexts);
};
