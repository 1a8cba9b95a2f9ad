#pragma once

#include <QList>
#include <QString>

// The sources the setup page offers for each output pair, with the routing
// parameter's value of each, and the names and enable rules of the digital
// ports' output rows. Everything depends on the sampling-frequency index
// (0, 1: base rates; 2, 3: double rates) and on the ports' modes (S/PDIF or
// ADAT).
namespace OutputRoutingItems {

struct Item {
    QString text;
    int value = 0;
};

enum Port { PortA, PortB };

bool isDoubleRate(int fsIndex);

// The sources of a line output pair: the four mixes, the DAW outputs, then the
// inputs of port A and of port B in their current modes.
QList<Item> lineOutputItems(int fsIndex, bool portASpdif, bool portBSpdif);
// The sources of a digital output pair (both ports): the mixes, the DAW
// outputs and the analog inputs; independent of the ports' modes.
QList<Item> digitalOutputItems(int fsIndex);

// "LINE OUT 1/2" .. "LINE OUT 7/8" for rows 0..3.
QString lineOutputName(int row);
// "S/PDIF (A) OUT" in S/PDIF mode, else "ADAT (A) OUT 1/2" .. "ADAT (A) OUT 7/8".
QString digitalOutputName(Port port, bool spdif, int row);
// Whether output row 0..3 of a port is usable: row 0 always; S/PDIF carries
// no further rows; ADAT carries all four at base rates and two at double rates.
bool digitalRowEnabled(bool spdif, int fsIndex, int row);

} // namespace OutputRoutingItems
