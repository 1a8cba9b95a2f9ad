#pragma once

#include <string>

namespace kxplatform {

// A font file found through fontconfig for a family and weight, so that the
// fonts are found wherever the system keeps them.
struct FontFile {
    std::string path;  // empty when none was found
    std::string error; // why, when none was found
};

// The file of `family` (matched without regard to letter case) in the bold or
// regular weight, upright. Fontconfig always answers with its best substitute;
// a substitute of another family or weight counts as not found.
FontFile findFontFile(const std::string &family, bool bold);

} // namespace kxplatform
