/*
 * Converts parameter values between QVariant and the stream values that report and datamodule
 * files store, and looks up a stored item's properties by name. Dates travel as a day count from
 * 30 December 1899 with the time of day as the fraction, and variantOf turns that count back into
 * a date, a time or a date-time according to the parameter's type.
 */
#include "data/stored_param_values.h"

#include <QDateTime>

#include <cmath>

namespace storedparams {

TStreamValue streamValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return TStreamValue::boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        // Every integer kind listed here is stored as one 64-bit integer; numeric kinds not listed
        // fall through to the text case.
        return TStreamValue::integer(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return TStreamValue::extended(value.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        // The platform's date value: days since 30 December 1899, time as the fraction.
        const QDateTime dateTime = value.metaType().id() == QMetaType::QTime
                                       ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                       : value.toDateTime();
        // Example: 31 December 1899 at 12:00 is 1.5 days after the epoch, and a QTime of 06:00
        // alone, placed on the epoch day, becomes 0.25.
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        return TStreamValue::date(double(epoch.msecsTo(dateTime)) / 86400000.0);
    }
    default:
        return TStreamValue::string(value.toString());
    }
}

QVariant variantOf(const TStreamValue& value, TFieldType type)
{
    switch (value.type()) {
    case TStreamValue::Type::Nil:
        return {};
    case TStreamValue::Type::False:
    case TStreamValue::Type::True:
        return value.type() == TStreamValue::Type::True;
    case TStreamValue::Type::Date: {
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        // Rounding to whole milliseconds turns a stored third of a day into exactly 08:00 instead
        // of a value just short of it.
        const QDateTime dateTime = epoch.addMSecs(qint64(std::llround(double(value.toFloat()) * 86400000.0)));
        // The stored number always gives a full date-time; ftDate and ftTime keep only their part
        // of it.
        if (type == TFieldType::ftDate)
            return dateTime.date();
        if (type == TFieldType::ftTime)
            return dateTime.time();
        return dateTime;
    }
    case TStreamValue::Type::Ident:
        // Variant values the toolkit writes by name.
        if (value.text().compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0
            || value.text().compare(QLatin1String("Unassigned"), Qt::CaseInsensitive) == 0)
            return {};
        return value.text();
    default:
        // Any other stream value comes back as an integer or a double when it holds one, and as
        // its text otherwise.
        if (value.isInteger())
            return value.toInteger();
        if (value.isFloat())
            return double(value.toFloat());
        return value.text();
    }
}

const TStreamValue* property(const TStreamValue::CollectionItem& item, QLatin1String name)
{
    // This is a linear scan; if a name repeats, the first property matching without regard to case
    // wins.
    for (const auto& [key, value] : item.properties) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

} // namespace storedparams
