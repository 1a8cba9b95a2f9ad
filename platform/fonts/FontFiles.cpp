#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace kxplatform {

namespace {

std::string describe(const std::string &family, bool bold)
{
    return family + (bold ? " Bold" : " Regular");
}

// A font carries several family names ("DejaVu Sans" and "DejaVu Sans
// Condensed" for the condensed faces): any of them may be the one asked for.
bool hasFamily(FcPattern *font, const std::string &family)
{
    FcChar8 *name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char *>(name), family.c_str()) == 0)
            return true;
    }
    return false;
}

} // namespace

FontFile findFontFile(const std::string &family, bool bold)
{
    FontFile result;
    // The process's current configuration (the one the toolkit's font
    // database loaded already, else loaded here once): building a fresh one
    // reads every configuration file and font cache, tens of milliseconds.
    FcConfig *config = FcConfigReference(nullptr);
    if (!config) {
        result.error = "fontconfig could not be initialised";
        return result;
    }
    const int wanted = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, wanted);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult matched = FcResultNoMatch;
    FcPattern *font = FcFontMatch(config, pattern, &matched);
    FcChar8 *foundFamily = nullptr;
    FcChar8 *file = nullptr;
    int weight = -1;
    if (!font || matched != FcResultMatch
        || FcPatternGetString(font, FC_FAMILY, 0, &foundFamily) != FcResultMatch
        || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        result.error = "fontconfig finds no font for " + describe(family, bold);
    } else if (!hasFamily(font, family)
               || FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch
               || weight != wanted) {
        result.error = "no font of " + describe(family, bold) + " is installed (fontconfig offers "
            + reinterpret_cast<const char *>(foundFamily) + " instead)";
    } else {
        result.path = reinterpret_cast<const char *>(file);
    }
    if (font)
        FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config); // drops the reference taken above
    return result;
}

} // namespace kxplatform
