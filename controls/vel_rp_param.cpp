/*
 * TVelRpParam prints the value of a named parameter of its query. prepare looks the parameter up,
 * printText formats its current value by data type and mask, and unprepare forgets the parameter
 * and shows its name as the caption again.
 */
#include "controls/vel_rp_param.h"

#include "core/number_mask.h"
#include "data/params.h"
#include "engine/text/date_time_mask.h"

#include <QMetaProperty>

namespace {

QString numberText(const QString& mask, double value, const QString& general)
{
    // An empty mask gives the general form; a mask formatNumberMask cannot apply also falls back
    // to it.
    if (mask.isEmpty())
        return general;
    return formatNumberMask(mask, value).value_or(general);
}

// A parameter's value as the control prints it; types without a printed form give
// nothing.
QString paramText(const TParam& param, const QString& mask)
{
    const QVariant value = param.value();
    if (value.isNull())
        return {};
    switch (param.dataType()) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
        return value.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
        // Integers print without a fraction (42 gives "42"); floats print to 15 significant digits
        // (0.1 gives "0.1").
        return numberText(mask, value.toDouble(), QString::number(value.toLongLong()));
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return numberText(mask, value.toDouble(), QString::number(value.toDouble(), 'g', 15));
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        QDateTime moment = value.toDateTime();
        // A time alone is put on the day 1899-12-30 so it can go through date-time formatting; an
        // empty mask uses the "c" format.
        if (value.metaType().id() == QMetaType::QTime)
            moment = QDateTime(QDate(1899, 12, 30), value.toTime());
        return rpFormatDateTime(mask.isEmpty() ? QStringLiteral("c") : mask, moment);
    }
    default:
        return {};
    }
}

} // namespace

TVelRpParam::TVelRpParam(TComponent* owner) : TRpCustomLabel(owner) {}

TVelRpParam::~TVelRpParam() = default;

void TVelRpParam::setParamName(const QString& name)
{
    m_paramName = name;
    // Setting the name also shows it as the caption until a value is printed.
    m_caption = name;
}

bool TVelRpParam::isPropertyStored(const QMetaProperty& property) const
{
    const QLatin1String name(property.name());
    // BiDiMode and ParentBiDiMode are never written with the control.
    if (name == QLatin1String("BiDiMode") || name == QLatin1String("ParentBiDiMode"))
        return false;
    return TRpCustomLabel::isPropertyStored(property);
}

void TVelRpParam::prepare(TRpPrintContext& context)
{
    TRpCustomLabel::prepare(context);
    TQuery* source = query();
    // Without a query or a name there is no parameter, and the control prints empty text.
    m_param = source && !m_paramName.isEmpty() ? source->params()->findParam(m_paramName) : nullptr;
}

void TVelRpParam::unprepare()
{
    TRpCustomLabel::unprepare();
    m_param = nullptr;
    m_caption = m_paramName;
}

QString TVelRpParam::printText(TRpPrintContext&)
{
    // The caption follows the printed text, so it shows the last value printed.
    m_caption = m_param ? paramText(*m_param, m_mask) : QString();
    return m_caption;
}
