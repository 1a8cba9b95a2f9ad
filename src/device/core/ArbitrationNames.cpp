/*
 * Reads the configured prefix anew at each call and converts it to the local 8-bit encoding.
 */
#include "ArbitrationNames.h"

#include "app/FamilySettings.h"

namespace ArbitrationNames {

std::string currentPrefix()
{
    return FamilySettings::devicePrefix().toLocal8Bit().toStdString();
}

} // namespace ArbitrationNames
