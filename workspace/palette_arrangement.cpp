#include "workspace/palette_arrangement.h"

#include "core/class_registry.h"

namespace palettearrangement {

QList<PalettePage> registryPages()
{
    const TClassRegistry& registry = TClassRegistry::instance();
    QList<PalettePage> pages;
    for (int p = 0; p < registry.pageCount(); ++p) {
        PalettePage page{registry.pageName(p), {}};
        for (int i = 0; i < registry.entryCount(p); ++i)
            page.classNames.append(registry.className(p, i));
        pages.append(page);
    }
    return pages;
}

void applyStoredEntries(const QList<PaletteEntry>& entries)
{
    TClassRegistry& registry = TClassRegistry::instance();
    for (const PaletteEntry& entry : entries) {
        if (entry.className.isEmpty() || entry.pageName.isEmpty())
            continue;
        registry.move(entry.pageName, entry.className);
    }
}

QList<PaletteEntry> storedEntries()
{
    return paletteEntriesInStoredOrder(registryPages());
}

// Moving every class to the front of its page, last class of the last page first,
// leaves each page holding exactly its listed classes in list order.
void replacePages(const QList<PalettePage>& pages)
{
    TClassRegistry& registry = TClassRegistry::instance();
    for (auto page = pages.crbegin(); page != pages.crend(); ++page)
        for (auto name = page->classNames.crbegin(); name != page->classNames.crend(); ++name)
            registry.move(page->name, *name);
}

} // namespace palettearrangement
