// The symbologies a barcode control draws. The value names are written into report
// files; values after FIMC were added later and keep the stored ordinals of the first
// thirteen valid.
#pragma once

#include <QObject>

namespace RpBar {
Q_NAMESPACE

enum class TBarCodeType {
    Code39, Interleaved2Of5, PostNet, PostnetZip, PostNetZipPlus4, Postnet11, EAN, EAN8, EAN13, ITF14,
    FIMA, FIMB, FIMC, QRCode, DataMatrix, PDF417, Code128
};
Q_ENUM_NS(TBarCodeType)

} // namespace RpBar

using RpBar::TBarCodeType;
