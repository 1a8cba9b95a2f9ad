/*
 * Builds the blank entry of a slot, carrying just its index.
 */
#include "scenes/SceneEntry.h"

SceneEntry SceneEntry::empty(int index)
{
    SceneEntry entry;
    entry.index = index;
    return entry;
}
