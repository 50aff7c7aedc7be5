// QR Code, Data Matrix, PDF417 and Code 128, encoded by libzint; its module matrix is
// laid out here at whole device pixels per module.
#include "controls/barcode_plan.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace barcode::detail {

namespace {

// Frees the libzint symbol when the SymbolPtr holding it goes away, including on each early return
// in planMatrix.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

int zintSymbology(TBarCodeType type)
{
    switch (type) {
    case TBarCodeType::QRCode:
        return BARCODE_QRCODE;
    case TBarCodeType::DataMatrix:
        return BARCODE_DATAMATRIX;
    case TBarCodeType::PDF417:
        return BARCODE_PDF417;
    // Every other type, Code128 among them, is encoded as Code 128.
    default:
        return BARCODE_CODE128;
    }
}

// Quiet zone on each side, in modules.
int quietModules(TBarCodeType type)
{
    switch (type) {
    case TBarCodeType::QRCode:
        return 4;
    case TBarCodeType::DataMatrix:
        return 1;
    case TBarCodeType::PDF417:
        return 2;
    default:
        return 10;
    }
}

// Reads a row's modules packed eight per byte, lowest bit first: column 10 is bit 2 of byte 1.
bool moduleSet(const zint_symbol& symbol, int row, int column)
{
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// Row heights in modules: stacked symbols keep their rows' heights, the others are square.
std::vector<int> rowHeights(const zint_symbol& symbol, bool linear)
{
    std::vector<int> heights;
    for (int row = 0; row < symbol.rows; ++row) {
        const int stored = int(std::lround(symbol.row_height[row]));
        // Code 128 rows get height 0, so they add nothing to totalHeight and take the control's
        // full height when drawn.
        heights.push_back(linear ? 0 : std::max(stored, 1));
    }
    return heights;
}

} // namespace

Plan planMatrix(TBarCodeType type, const QString& text, const Canvas& canvas)
{
    const QString name = symbologyName(type);
    if (text.isEmpty())
        return problem(QStringLiteral("%1 has nothing to encode").arg(name));
    SymbolPtr symbol(ZBarcode_Create());
    if (!symbol)
        return problem(QStringLiteral("%1 could not be set up").arg(name));
    symbol->symbology = zintSymbology(type);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    const QByteArray data = text.toUtf8();
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                       int(data.size()));
    // Results below ZINT_ERROR (warnings) are accepted; errtxt explains whichever error stops the
    // encoding.
    if (result >= ZINT_ERROR || symbol->rows <= 0 || symbol->width <= 0)
        return problem(QStringLiteral("%1 cannot carry \"%2\": %3").arg(name, text, QString::fromUtf8(symbol->errtxt)));

    const bool linear = type == TBarCodeType::Code128;
    const std::vector<int> heights = rowHeights(*symbol, linear);
    int totalHeight = 0;
    for (int h : heights)
        totalHeight += h;
    const int quiet = quietModules(type);
    // One module size serves both axes. A QR symbol 25 wide with quiet zone 4 needs 33 modules, so
    // 200 pixels across give 6 and 150 pixels high give 4, and 4 is taken.
    int module = canvas.width / (symbol->width + 2 * quiet);
    if (!linear)
        module = std::min(module, canvas.height / (totalHeight + 2 * quiet));
    if (module <= 0 || canvas.height <= 0)
        return problem(QStringLiteral("the control is too small for \"%1\" in %2").arg(text, name));

    Plan plan;
    plan.background = QRect(0, 0, canvas.width, canvas.height);
    // The symbol is centred, with the quiet zone left as blank space: in that example left is (200
    // - 25 × 4) / 2 = 50.
    const int left = (canvas.width - symbol->width * module) / 2;
    int top = linear ? 0 : (canvas.height - totalHeight * module) / 2;
    for (int row = 0; row < symbol->rows; ++row) {
        const int height = linear ? canvas.height : heights[row] * module;
        // Runs of equal modules are merged, and only bar runs become elements; spaces are left to
        // the background, which covers the whole control.
        for (int column = 0; column < symbol->width;) {
            const bool set = moduleSet(*symbol, row, column);
            int end = column + 1;
            while (end < symbol->width && moduleSet(*symbol, row, end) == set)
                ++end;
            if (set)
                append(plan, QRect(left + column * module, top, (end - column) * module, height), true);
            column = end;
        }
        // Rows stack downward, each at its own height.
        top += height;
    }
    return plan;
}

} // namespace barcode::detail
