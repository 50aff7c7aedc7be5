// The palette pages of the class registry as stored in the settings, and the two ways
// they are rearranged: from the stored entries at start-up and from the palette
// configuration window.
#pragma once

#include "core/settings/main_preferences.h"

#include <QList>

namespace palettearrangement {

// Every palette page of the registry, in order, with its classes in order.
QList<PalettePage> registryPages();

// Moves each stored class to the front of its page, in stored order; entries naming an
// unregistered class or no class are ignored, a missing page is created first.
void applyStoredEntries(const QList<PaletteEntry>& entries);

// The registry's pages as entries in stored order.
QList<PaletteEntry> storedEntries();

// Gives the registry exactly these classes per page, in this order.
void replacePages(const QList<PalettePage>& pages);

} // namespace palettearrangement
