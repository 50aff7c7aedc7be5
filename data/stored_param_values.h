// How parameter collections keep their items in report and datamodule files: each item is
// a list of named stream values, a value in the stream type of its own kind (dates as the
// platform's day numbers), enumerations as identifiers.
#pragma once

#include "core/stream_value.h"
#include "data/field_types.h"

#include <QMetaEnum>
#include <QVariant>

#include <optional>

namespace storedparams {

// The stream value of a parameter value; a null becomes the stream's nil.
TStreamValue streamValue(const QVariant& value);
// The parameter value of a stream value; dates follow the parameter's data type.
QVariant variantOf(const TStreamValue& value, TFieldType type);
// The property of that name (without regard to case) of a stored item; none when absent.
const TStreamValue* property(const TStreamValue::CollectionItem& item, QLatin1String name);

template <class Enum>
std::optional<Enum> enumOf(const TStreamValue& value)
{
    bool ok = false;
    const int key = QMetaEnum::fromType<Enum>().keyToValue(value.text().toLatin1().constData(), &ok);
    if (!ok || value.type() != TStreamValue::Type::Ident)
        return std::nullopt;
    return Enum(key);
}

template <class Enum>
TStreamValue identifierOf(Enum value)
{
    return TStreamValue::identifier(QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value))));
}

} // namespace storedparams
