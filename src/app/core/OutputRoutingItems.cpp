/*
 * Builds the source lists and row names for output routing. The append helpers fill the lists in
 * display order and pair each text with its routing value; the sampling-frequency index decides
 * how many pairs they add, while each group's first value stays fixed.
 */
#include "app/OutputRoutingItems.h"

#include <QCoreApplication>

namespace OutputRoutingItems {

namespace {

constexpr int kMixes = 4;
constexpr int kFirstDawValue = 4;
// Mixes take 0 to 3 and DAW pairs 4 to 11 at most, so the inputs start at 12; port A's four ADAT
// pairs end at 15, just below port B.
constexpr int kPortAInputValue = 12;
constexpr int kPortBInputValue = 16;
// Equal to port A's first value without a clash: analog inputs appear only in the digital outputs'
// list, port inputs only in the line outputs' list.
constexpr int kAnalogInputValue = 12;
constexpr int kAnalogPairs = 4;

QString pairText(int pair)
{
    // Pairs count from 0, channels from 1: pair 0 gives "1/2", pair 3 gives "7/8".
    return QStringLiteral("%1/%2").arg(2 * pair + 1).arg(2 * pair + 2);
}

// Pairs an ADAT port carries: 4 at base rates, 2 at double rates.
int adatPairs(int fsIndex)
{
    return isDoubleRate(fsIndex) ? 2 : 4;
}

// DAW output pairs: 8 at base rates, 4 at double rates.
int dawPairs(int fsIndex)
{
    return isDoubleRate(fsIndex) ? 4 : 8;
}

void appendMixesAndDaw(QList<Item> &items, int fsIndex)
{
    for (int mix = 0; mix < kMixes; ++mix)
        items.append({QStringLiteral("Mix %1 L/R").arg(mix + 1), mix});
    // At double rates this stops at value 7; 8 to 11 stay unused and later groups do not move
    // down.
    for (int pair = 0; pair < dawPairs(fsIndex); ++pair)
        items.append({QStringLiteral("DAW Out ") + pairText(pair), kFirstDawValue + pair});
}

void appendPortInputs(QList<Item> &items, int fsIndex, QChar port, bool spdif, int firstValue)
{
    // One stereo pair at any rate, on the port's first value.
    if (spdif) {
        items.append({QStringLiteral("S/PDIF %1 In L/R").arg(port), firstValue});
        return;
    }
    for (int pair = 0; pair < adatPairs(fsIndex); ++pair)
        items.append({QStringLiteral("ADAT %1 In ").arg(port) + pairText(pair), firstValue + pair});
}

} // namespace

bool isDoubleRate(int fsIndex)
{
    return fsIndex >= 2;
}

QList<Item> lineOutputItems(int fsIndex, bool portASpdif, bool portBSpdif)
{
    QList<Item> items;
    appendMixesAndDaw(items, fsIndex);
    appendPortInputs(items, fsIndex, QLatin1Char('A'), portASpdif, kPortAInputValue);
    appendPortInputs(items, fsIndex, QLatin1Char('B'), portBSpdif, kPortBInputValue);
    return items;
}

QList<Item> digitalOutputItems(int fsIndex)
{
    QList<Item> items;
    appendMixesAndDaw(items, fsIndex);
    for (int pair = 0; pair < kAnalogPairs; ++pair)
        items.append({QStringLiteral("Analog In ") + pairText(pair), kAnalogInputValue + pair});
    return items;
}

QString lineOutputName(int row)
{
    return QCoreApplication::translate("SetupView", "LINE OUT %1/%2")
        .arg(2 * row + 1)
        .arg(2 * row + 2);
}

QString digitalOutputName(Port port, bool spdif, int row)
{
    const QChar letter = port == PortA ? QLatin1Char('A') : QLatin1Char('B');
    if (spdif)
        return QCoreApplication::translate("SetupView", "S/PDIF (%1) OUT").arg(letter);
    return QCoreApplication::translate("SetupView", "ADAT (%1) OUT %2/%3")
        .arg(letter)
        .arg(2 * row + 1)
        .arg(2 * row + 2);
}

bool digitalRowEnabled(bool spdif, int fsIndex, int row)
{
    if (row == 0)
        return true;
    if (spdif)
        return false;
    // With fsIndex 2, rows 0 and 1 are enabled and rows 2 and 3 are not.
    return row < adatPairs(fsIndex);
}

} // namespace OutputRoutingItems
