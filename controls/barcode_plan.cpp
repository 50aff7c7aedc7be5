/*
 * Turns a barcode type and its text into a Plan by handing the job to the planner for that
 * symbology. It also holds helpers those planners share: symbology names for messages, zero
 * padding of bound values, modulo-10 check digits and a digit test. append merges touching
 * elements into one rectangle, and problem builds a plan that holds only a reason. Every planner
 * returns either elements or a problem text, never both.
 */
#include "controls/barcode_plan.h"

namespace barcode {

namespace {

// POSTNET of the plain type takes its length from the text.
int postnetDigits(TBarCodeType type, const QString& text)
{
    switch (type) {
    case TBarCodeType::PostnetZip:
        return 5;
    case TBarCodeType::PostNetZipPlus4:
        return 9;
    case TBarCodeType::Postnet11:
        return 11;
    default:
        // Plain POSTNET takes the smallest of 5, 9 or 11 that holds the text, so 7 characters give
        // 9 and 10 give 11.
        return text.size() <= 5 ? 5 : text.size() <= 9 ? 9 : 11;
    }
}

} // namespace

Plan planSymbol(TBarCodeType type, const QString& text, bool clearZone, const Canvas& canvas)
{
    switch (type) {
    case TBarCodeType::Code39:
        return detail::planCode39(text, clearZone, canvas);
    case TBarCodeType::Interleaved2Of5:
        return detail::planInterleaved(text, clearZone, canvas);
    case TBarCodeType::ITF14:
        return detail::planItf14(text, clearZone, canvas);
    case TBarCodeType::PostNet:
    case TBarCodeType::PostnetZip:
    case TBarCodeType::PostNetZipPlus4:
    case TBarCodeType::Postnet11:
        return detail::planPostnet(text, postnetDigits(type, text), canvas);
    case TBarCodeType::FIMA:
    case TBarCodeType::FIMB:
    case TBarCodeType::FIMC:
        return detail::planFim(type, canvas);
    case TBarCodeType::EAN:
    case TBarCodeType::EAN8:
    case TBarCodeType::EAN13:
        return detail::planEan(text, canvas);
    case TBarCodeType::QRCode:
    case TBarCodeType::DataMatrix:
    case TBarCodeType::PDF417:
    case TBarCodeType::Code128:
        return detail::planMatrix(type, text, canvas);
    }
    // Every listed case returns, so only a value outside the enumerators reaches this.
    return detail::problem(QStringLiteral("unknown barcode type"));
}

QString symbologyName(TBarCodeType type)
{
    switch (type) {
    case TBarCodeType::Code39:
        return QStringLiteral("Code 39");
    case TBarCodeType::Interleaved2Of5:
        return QStringLiteral("Interleaved 2 of 5");
    case TBarCodeType::PostNet:
    case TBarCodeType::PostnetZip:
    case TBarCodeType::PostNetZipPlus4:
    case TBarCodeType::Postnet11:
        return QStringLiteral("POSTNET");
    case TBarCodeType::EAN:
    case TBarCodeType::EAN8:
    case TBarCodeType::EAN13:
        return QStringLiteral("EAN");
    case TBarCodeType::ITF14:
        return QStringLiteral("ITF-14");
    case TBarCodeType::FIMA:
    case TBarCodeType::FIMB:
    case TBarCodeType::FIMC:
        return QStringLiteral("FIM");
    case TBarCodeType::QRCode:
        return QStringLiteral("QR Code");
    case TBarCodeType::DataMatrix:
        return QStringLiteral("Data Matrix");
    case TBarCodeType::PDF417:
        return QStringLiteral("PDF417");
    case TBarCodeType::Code128:
        return QStringLiteral("Code 128");
    }
    // Only a value outside the enumerators gets here, and it gets an empty name.
    return QString();
}

QString paddedFieldText(TBarCodeType type, const QString& text)
{
    // Other types keep length 0, so the size test below returns their text unchanged.
    int length = 0;
    if (type == TBarCodeType::EAN13 || type == TBarCodeType::ITF14)
        length = 12;
    else if (type == TBarCodeType::EAN8)
        length = 7;
    // An empty value stays empty: zeros alone would stand for a code the record lacks.
    if (text.isEmpty() || text.size() >= length)
        return text;
    // For EAN-13, "4012345" gets 12 - 7 = 5 zeros and becomes "000004012345".
    return QString(length - text.size(), QLatin1Char('0')) + text;
}

QChar checkDigit(const QString& digits, int firstWeight)
{
    int sum = 0;
    int weight = firstWeight;
    for (QChar c : digits) {
        sum += (c.unicode() - '0') * weight;
        // Weights alternate between 3 and 1, whatever the first weight was.
        weight = weight == 1 ? 3 : 1;
    }
    // The outer % 10 turns a sum that is already a multiple of 10 into 0 rather than 10. For "123"
    // with first weight 3: 3 + 2 + 9 = 14, so the result is '6'.
    return QChar('0' + (10 - sum % 10) % 10);
}

bool allDigits(const QString& text)
{
    // An empty text has no non-digit, so it counts as all digits.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace detail {

void append(Plan& plan, const QRect& rect, bool bar)
{
    // Zero-width or zero-height rectangles are dropped, so they never split a run.
    if (rect.isEmpty())
        return;
    if (!plan.elements.empty()) {
        Element& last = plan.elements.back();
        // QRect's right() is left + width - 1, so touching means the new left is one past it. For
        // example, (0,0,2,10) followed by (2,0,3,10) grows to width 5.
        if (last.bar == bar && last.rect.top() == rect.top() && last.rect.height() == rect.height()
            && last.rect.right() + 1 == rect.left()) {
            last.rect.setRight(rect.right());
            return;
        }
    }
    plan.elements.push_back({rect, bar});
}

Plan problem(const QString& why)
{
    Plan plan;
    // It has no elements and a non-empty problem, so drawable() is false.
    plan.problem = why;
    return plan;
}

} // namespace detail

} // namespace barcode
