/*
 * Gives each of three reverb types its preset class, title and panel over one shared parameter
 * list. The constructor hands the base class the type's own id and the ids it accepts, and
 * makePanel builds the panel from the stored type and colour.
 */
#include "ReverbPlugin.h"

#include "ReverbPanel.h"
#include "ReverbParams.h"
#include "effects/ReverbTypeNames.h"

namespace {
QList<Quellmar::FUID> acceptedBy(int reverbType)
{
    // Its own class first: the host takes the first class that matches.
    QList<Quellmar::FUID> ids{ReverbPlugin::classIdOf(reverbType)};
    // Type 1 yields the order 1, 0, 2.
    for (int other = 0; other < 3; ++other)
        if (other != reverbType)
            ids.append(ReverbPlugin::classIdOf(other));
    return ids;
}
} // namespace

Quellmar::FUID ReverbPlugin::classIdOf(int reverbType)
{
    // Only the last byte tells the types apart: 0x10, 0x11 and 0x12 for 0 to 2.
    return Quellmar::FUID::fromBytes({0x3F, 0x9A, 0x12, 0xC4, 0x5E, 0x07, 0x4B, 0x8D, 0x91, 0x2A,
                                      0x6C, 0xE3, 0x04, 0x77, 0xB1, uint8_t(0x10 + reverbType)});
}

QString ReverbPlugin::titleOf(int reverbType)
{
    return QString::fromLatin1(reverbTypeName(reverbType));
}

ReverbPlugin::ReverbPlugin(int reverbType, const QColor &accent)
    : FxPluginBase(ReverbParams::ids(), ReverbParams::ids(), classIdOf(reverbType),
                   acceptedBy(reverbType), ReverbPanel::kSize),
      m_type(reverbType),
      m_accent(accent)
{}

QWidget *ReverbPlugin::makePanel(QWidget *parent)
{
    return new ReverbPanel(*this, m_type, titleOf(m_type), m_accent, parent);
}
