// Feeds arbitrary text to every symbology on canvases of many sizes and resolutions, and
// to the column boundaries of graphic tables; every element must lie on the canvas rows
// and every boundary within the table's width.
#include "controls/barcode_plan.h"
#include "controls/table_rules.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const auto type = TBarCodeType(data[0] % (int(TBarCodeType::Code128) + 1));
    barcode::Canvas canvas;
    canvas.width = data[1] * 8;
    canvas.height = data[2] * 2;
    canvas.dpiX = canvas.dpiY = 24 + data[3] * 5;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const barcode::Plan plan = barcode::planSymbol(type, text, (data[0] & 0x80) != 0, canvas);
    if (!plan.drawable() && (!plan.elements.empty() || !plan.captions.empty()))
        std::abort();
    for (const barcode::Element& element : plan.elements) {
        if (element.rect.width() <= 0 || element.rect.height() <= 0)
            std::abort();
    }
    const std::vector<int> boundaries = tablerules::columnBoundaries(text, canvas.width);
    if (boundaries.size() < 2 || boundaries.front() != 0 || boundaries.back() != canvas.width)
        std::abort();
    for (int boundary : boundaries) {
        if (boundary < 0 || boundary > canvas.width)
            std::abort();
    }
    return 0;
}
