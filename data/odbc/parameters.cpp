/*
 * Implements the ADO parameter list: each TParameter holds its settings and value, and TParameters
 * finds parameters by name without regard to case, rebuilds itself from a list of names, and
 * writes and reads the "Parameters" items of a file. storedItems and readStoredItems are the two
 * ends of one format. Settings at their default are left out on writing, and a property missing on
 * reading leaves the parameter's setting as it is.
 */
#include "data/odbc/parameters.h"

#include "core/error.h"
#include "data/params.h"
#include "data/stored_param_values.h"

using storedparams::enumOf;
using storedparams::identifierOf;

TParameter::TParameter(TCollection* collection) : TCollectionItem(collection) {}

void TParameter::setValue(const QVariant& value)
{
    m_value = value;
    // Only a parameter still of ftUnknown takes its type from the value: setting 42 on such a
    // parameter makes it ftInteger, while a null value gives ftUnknown and so changes nothing.
    // Unlike TParam, there is no bound state to set.
    if (m_dataType == TFieldType::ftUnknown)
        m_dataType = sqlparams::typeOfValue(value);
}

QVariant TParameter::boundValue() const
{
    return sqlparams::boundValue(m_value, m_dataType);
}

void TParameter::assign(const TPersistent& source)
{
    // Any other kind of source falls back to the base class copy.
    const auto* other = qobject_cast<const TParameter*>(&source);
    if (!other) {
        TCollectionItem::assign(source);
        return;
    }
    m_name = other->m_name;
    m_dataType = other->m_dataType;
    m_direction = other->m_direction;
    m_numericScale = other->m_numericScale;
    m_precision = other->m_precision;
    m_size = other->m_size;
    m_attributes = other->m_attributes;
    m_value = other->m_value;
}

TParameters::TParameters(QObject* parent) : TCollection(&TParameter::staticMetaObject, parent) {}

TCollectionItem* TParameters::createItem()
{
    return new TParameter(this);
}

TParameter* TParameters::addParameter(const QString& name, TFieldType type)
{
    auto* parameter = static_cast<TParameter*>(add());
    parameter->setName(name);
    parameter->setDataType(type);
    return parameter;
}

TParameter* TParameters::findParam(QStringView name) const
{
    for (int i = 0; i < count(); ++i) {
        if (name.compare(parameter(i)->name(), Qt::CaseInsensitive) == 0)
            return parameter(i);
    }
    return nullptr;
}

TParameter* TParameters::paramByName(QStringView name) const
{
    if (TParameter* found = findParam(name))
        return found;
    throw EVelError(QStringLiteral("Parameter '%1' not found").arg(name.toString()));
}

void TParameters::setNames(const QStringList& names)
{
    // Each wanted name is first copied into a parameter of no collection, so the old settings are
    // taken before clear() empties the list; the unique_ptrs free these copies when the method
    // returns.
    std::vector<std::unique_ptr<TParameter>> kept;
    for (const QString& name : names) {
        auto fresh = std::make_unique<TParameter>(nullptr);
        // The lookup ignores case, so a name "id" keeps what "ID" had, and a name listed twice
        // gets the same settings twice; setName then gives the spelling asked for.
        if (TParameter* old = findParam(name))
            fresh->assign(*old);
        fresh->setName(name);
        kept.push_back(std::move(fresh));
    }
    clear();
    for (const auto& parameter : kept)
        static_cast<TParameter*>(add())->assign(*parameter);
}

TStreamValue TParameters::storedItems() const
{
    QList<TStreamValue::CollectionItem> items;
    for (int i = 0; i < count(); ++i) {
        const TParameter* p = parameter(i);
        TStreamValue::CollectionItem item;
        item.properties.append({QStringLiteral("Name"), TStreamValue::string(p->name())});
        // Defaults (no attributes, pdInput, zero scale, precision and size) are left out; Name,
        // DataType and Value are always written.
        if (!p->attributes().isEmpty())
            item.properties.append({QStringLiteral("Attributes"), TStreamValue::set(p->attributes())});
        item.properties.append({QStringLiteral("DataType"), identifierOf(p->dataType())});
        if (p->direction() != TParameterDirection::pdInput)
            item.properties.append({QStringLiteral("Direction"), identifierOf(p->direction())});
        if (p->numericScale() != 0)
            item.properties.append({QStringLiteral("NumericScale"), TStreamValue::integer(p->numericScale())});
        if (p->precision() != 0)
            item.properties.append({QStringLiteral("Precision"), TStreamValue::integer(p->precision())});
        if (p->size() != 0)
            item.properties.append({QStringLiteral("Size"), TStreamValue::integer(p->size())});
        item.properties.append({QStringLiteral("Value"), storedparams::streamValue(p->value())});
        items.append(item);
    }
    return TStreamValue::collection(items);
}

namespace {

void readInteger(const TStreamValue::CollectionItem& item, QLatin1String name, TParameter& parameter,
                 void (TParameter::*set)(int))
{
    // A missing or non-integer property leaves the setting unchanged.
    if (const TStreamValue* value = storedparams::property(item, name); value && value->isInteger())
        (parameter.*set)(int(value->toInteger()));
}

} // namespace

void TParameters::readStoredItems(const TStreamValue& stored)
{
    for (const TStreamValue::CollectionItem& item : stored.collectionItems()) {
        const TStreamValue* name = storedparams::property(item, QLatin1String("Name"));
        if (!name || !name->isString() || name->text().isEmpty())
            continue;
        TParameter* p = findParam(name->text());
        // A new name is added at the end with ftUnknown, pdInput and zeros, which stay for any
        // property the item lacks.
        if (!p)
            p = addParameter(name->text());
        if (const TStreamValue* type = storedparams::property(item, QLatin1String("DataType"))) {
            if (const auto dataType = enumOf<TFieldType>(*type))
                p->setDataType(*dataType);
        }
        if (const TStreamValue* direction = storedparams::property(item, QLatin1String("Direction"))) {
            if (const auto value = enumOf<TParameterDirection>(*direction))
                p->setDirection(*value);
        }
        if (const TStreamValue* attributes = storedparams::property(item, QLatin1String("Attributes")))
            p->setAttributes(attributes->names());
        readInteger(item, QLatin1String("NumericScale"), *p, &TParameter::setNumericScale);
        readInteger(item, QLatin1String("Precision"), *p, &TParameter::setPrecision);
        readInteger(item, QLatin1String("Size"), *p, &TParameter::setSize);
        // Value is read last so variantOf converts it with the data type just read; unlike
        // TParams, the read value is set even when it is null.
        if (const TStreamValue* value = storedparams::property(item, QLatin1String("Value")))
            p->setValue(storedparams::variantOf(*value, p->dataType()));
    }
}
