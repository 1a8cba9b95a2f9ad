#pragma once

// Display texts of parameter values and the reading of typed texts.

#include "ParamTable.h"

#include <string>
#include <string_view>

namespace kxvdev {

class ParamText
{
public:
    // The value must lie in the parameter's range.
    static std::string toText(const ParamInfo &info, int32_t value);
    // Status: kOk with the nearest value in range, kErrInvalidArg for text
    // that does not read as a value of this parameter, kErrOutOfRange for a
    // choice that does not exist.
    static int32_t fromText(const ParamInfo &info, std::string_view text, int32_t *value);

private:
    static int32_t nearest(const ParamInfo &info, double target,
                           double (*law)(const ParamInfo &, int32_t), bool logarithmic);
};

} // namespace kxvdev
