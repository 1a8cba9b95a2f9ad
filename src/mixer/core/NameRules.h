#pragma once

#include <QString>

// What a user name may be: at most 12 characters, no control characters, not
// only spaces. An empty name is allowed: it gives the device's name back.
// Every way in (the strip's editor, the remote control, a file) goes through
// here, so a refused name never reaches the mixer or a file.
class NameRules
{
public:
    static constexpr int kMaxLength = 12;

    // The name as it is kept: surrounding spaces removed.
    static QString normalised(const QString &name);
    // Why `name` is refused, in the user's language; empty when it is fine.
    static QString problem(const QString &name);
    static bool isAcceptable(const QString &name) { return problem(name).isEmpty(); }
};
