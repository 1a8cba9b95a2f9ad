#include "mixer/MeterReading.h"

#include "mixer/MeterScale.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MeterReading", text);
}

// Below the first LED (the same threshold on both scales) a meter is dark.
bool belowFloor(quint32 word)
{
    return MeterScale::ledCount(word, 2) == 0;
}

QString decibelText(quint32 word)
{
    return tr("%1 dB").arg(MeterReading::decibels(word), 0, 'f', 1);
}

} // namespace

double MeterReading::decibels(quint32 word)
{
    return (double(word & 0xffffu) - kZeroDbWord) / kWordsPerDb;
}

bool MeterReading::isOverload(quint32 word)
{
    return (word & 0xffffu) >= MeterScale::kOverloadThreshold;
}

int MeterReading::wholeDecibels(quint32 word)
{
    if (isOverload(word))
        return 0;
    return std::clamp(int(std::lround(decibels(word))), int(kFloorDb), 0);
}

QString MeterReading::text(quint32 levelWord, quint32 peakWord)
{
    QString level;
    if (isOverload(levelWord))
        level = tr("overload");
    else if (belowFloor(levelWord))
        level = tr("no signal");
    else
        level = decibelText(levelWord);

    if (isOverload(peakWord))
        return tr("%1, peak overload").arg(level);
    // A peak that says no more than the level is left out.
    if (belowFloor(peakWord) || peakWord == levelWord || isOverload(levelWord))
        return level;
    return tr("%1, peak %2").arg(level, decibelText(peakWord));
}
