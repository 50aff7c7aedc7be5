/*
 * Sorts TFieldType values into the groups other code tests for: strings, integers, floats, their
 * union as numbers, date-times and blobs. It also gives each value's enumerator name through Qt's
 * meta-enum.
 */
#include "data/field_types.h"

#include <QMetaEnum>

namespace fieldtypes {

bool isString(TFieldType type)
{
    // Memo kinds are not strings here; they count as blobs.
    return type == TFieldType::ftString || type == TFieldType::ftFixedChar || type == TFieldType::ftWideString;
}

bool isInteger(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return true;
    default:
        return false;
    }
}

bool isFloat(TFieldType type)
{
    // Currency and BCD count as floats, so isNumeric is also true for them.
    return type == TFieldType::ftFloat || type == TFieldType::ftCurrency || type == TFieldType::ftBCD;
}

bool isNumeric(TFieldType type)
{
    return isInteger(type) || isFloat(type);
}

bool isDateTime(TFieldType type)
{
    return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
}

bool isBlob(TFieldType type)
{
    switch (type) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
        return true;
    default:
        return false;
    }
}

QString name(TFieldType type)
{
    // A value outside the enumeration has no key and gives a null string.
    return QString::fromLatin1(QMetaEnum::fromType<TFieldType>().valueToKey(int(type)));
}

} // namespace fieldtypes
