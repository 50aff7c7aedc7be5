/*
 * Implements query parameters and the helpers shared with statement parameters. TParam adds a
 * bound state to a name, type and value. TParams finds parameters without regard to case, rebuilds
 * itself from a name list, and writes and reads file items. sqlparams::parse turns ":NAME" markers
 * into "?" while skipping quoted runs and comments; typeOfValue gives a type to untyped
 * parameters, and boundValue turns a null into a typed null for an engine.
 */
#include "data/params.h"

#include "core/error.h"
#include "core/stream_value.h"
#include "data/stored_param_values.h"

#include <QDateTime>
#include <QMetaEnum>

#include <optional>

TParam::TParam(TCollection* collection) : TCollectionItem(collection) {}

void TParam::setValue(const QVariant& value)
{
    m_value = value;
    // Any value binds the parameter, a null one too; only a parameter of ftUnknown takes the
    // value's type.
    m_bound = true;
    if (m_dataType == TFieldType::ftUnknown)
        m_dataType = sqlparams::typeOfValue(value);
}

void TParam::clear()
{
    // Only the value is reset; the data type and bound state stay.
    m_value = QVariant();
}

QVariant TParam::boundValue() const
{
    return sqlparams::boundValue(m_value, m_dataType);
}

void TParam::assign(const TPersistent& source)
{
    const auto* other = qobject_cast<const TParam*>(&source);
    if (!other) {
        TCollectionItem::assign(source);
        return;
    }
    m_name = other->m_name;
    m_dataType = other->m_dataType;
    m_paramType = other->m_paramType;
    m_value = other->m_value;
    m_bound = other->m_bound;
}

using storedparams::enumOf;
using storedparams::identifierOf;
using storedparams::streamValue;
using storedparams::variantOf;

void TParam::defineProperties(TPropertyDefiner& definer)
{
    TCollectionItem::defineProperties(definer);
    // The last argument, worked out when the properties are defined, has Value written only for a
    // non-null value.
    definer.defineProperty(
        QStringLiteral("Value"),
        [this](const TStreamValue& stored) {
            // A stored value binds a parameter only when it is non-null, and never unbinds one
            // that was bound before.
            const bool wasBound = m_bound;
            m_value = variantOf(stored, m_dataType);
            m_bound = wasBound || !m_value.isNull();
        },
        [this] { return streamValue(m_value); }, !m_value.isNull());
}

TParams::TParams(QObject* parent) : TCollection(&TParam::staticMetaObject, parent) {}

TCollectionItem* TParams::createItem()
{
    return new TParam(this);
}

TParam* TParams::addParam(const QString& name, TFieldType type)
{
    auto* param = static_cast<TParam*>(add());
    param->setName(name);
    param->setDataType(type);
    // A parameter added here is ptInput, while one made by createItem alone keeps ptUnknown.
    param->setParamType(TParamType::ptInput);
    return param;
}

TParam* TParams::findParam(QStringView name) const
{
    for (TCollectionItem* item : items()) {
        auto* param = static_cast<TParam*>(item);
        if (name.compare(param->name(), Qt::CaseInsensitive) == 0)
            return param;
    }
    return nullptr;
}

TParam* TParams::paramByName(QStringView name) const
{
    if (TParam* param = findParam(name))
        return param;
    throw EVelError(QStringLiteral("Parameter '%1' not found").arg(name.toString()));
}

void TParams::setNames(const QStringList& names)
{
    QList<TParam*> kept;
    for (const QString& name : names) {
        // Each name gets a copy outside the collection, so old settings are read from the old
        // items before clear(); the copies are deleted once they have been added back.
        TParam* fresh = new TParam(nullptr);
        fresh->setName(name);
        fresh->setParamType(TParamType::ptInput);
        if (TParam* old = findParam(name)) {
            // assign also copies the old name and replaces ptInput with the old parameter type, so
            // setName restores the spelling asked for; lookups ignore case, so "id" keeps the
            // settings of "ID".
            fresh->assign(*old);
            fresh->setName(name);
        }
        kept.append(fresh);
    }
    clear();
    for (TParam* param : kept) {
        static_cast<TParam*>(add())->assign(*param);
        delete param;
    }
}

TStreamValue TParams::storedItems() const
{
    QList<TStreamValue::CollectionItem> items;
    for (int i = 0; i < count(); ++i) {
        const TParam* p = param(i);
        TStreamValue::CollectionItem item;
        item.properties.append({QStringLiteral("DataType"), identifierOf(p->dataType())});
        item.properties.append({QStringLiteral("Name"), TStreamValue::string(p->name())});
        item.properties.append({QStringLiteral("ParamType"), identifierOf(p->paramType())});
        // A null value is left out, which readStoredItems treats as keeping the current value.
        if (!p->isNull())
            item.properties.append({QStringLiteral("Value"), streamValue(p->value())});
        items.append(item);
    }
    return TStreamValue::collection(items);
}

void TParams::readStoredItems(const TStreamValue& stored)
{
    for (const TStreamValue::CollectionItem& item : stored.collectionItems()) {
        const TStreamValue* name = storedparams::property(item, QLatin1String("Name"));
        if (!name || !name->isString() || name->text().isEmpty())
            continue;
        TParam* p = findParam(name->text());
        if (!p)
            p = addParam(name->text());
        if (const TStreamValue* type = storedparams::property(item, QLatin1String("DataType"))) {
            if (const auto dataType = enumOf<TFieldType>(*type))
                p->setDataType(*dataType);
        }
        if (const TStreamValue* type = storedparams::property(item, QLatin1String("ParamType"))) {
            if (const auto paramType = enumOf<TParamType>(*type))
                p->setParamType(*paramType);
        }
        if (const TStreamValue* value = storedparams::property(item, QLatin1String("Value"))) {
            const QVariant read = variantOf(*value, p->dataType());
            // A null read value is not set, so the parameter keeps its value and bound state; a
            // non-null one binds it through setValue.
            if (!read.isNull())
                p->setValue(read);
        }
    }
}

namespace sqlparams {

TFieldType typeOfValue(const QVariant& value)
{
    // A null of any type counts as unknown, so a typed null such as
    // QVariant(QMetaType::fromType<int>()) gives ftUnknown; types not listed, such as QByteArray,
    // also give ftUnknown.
    switch (value.isNull() ? QMetaType::UnknownType : value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return TFieldType::ftInteger;
    case QMetaType::Double:
        return TFieldType::ftFloat;
    case QMetaType::Bool:
        return TFieldType::ftBoolean;
    case QMetaType::QDate:
        return TFieldType::ftDate;
    case QMetaType::QTime:
        return TFieldType::ftTime;
    case QMetaType::QDateTime:
        return TFieldType::ftDateTime;
    case QMetaType::QString:
        return TFieldType::ftString;
    default:
        return TFieldType::ftUnknown;
    }
}

QVariant boundValue(const QVariant& value, TFieldType type)
{
    // A non-null value passes unchanged whatever the type. For a null, ftWord and ftLargeint give
    // a null qint64, ftCurrency a null double, and any type not listed, such as ftString or
    // ftUnknown, a null QString.
    if (!value.isNull())
        return value;
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return QVariant(QMetaType::fromType<qint64>());
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return QVariant(QMetaType::fromType<double>());
    case TFieldType::ftBoolean:
        return QVariant(QMetaType::fromType<bool>());
    case TFieldType::ftDate:
        return QVariant(QMetaType::fromType<QDate>());
    case TFieldType::ftTime:
        return QVariant(QMetaType::fromType<QTime>());
    case TFieldType::ftDateTime:
        return QVariant(QMetaType::fromType<QDateTime>());
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past a quoted run starting at `start` (the quote doubles as its escape).
qsizetype skipQuoted(const QString& sql, qsizetype start)
{
    const QChar quote = sql[start];
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            // A doubled quote is part of the run: in 'it''s' the scan steps over the pair and
            // stops after the final quote. An unterminated run reaches the end of the statement.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

qsizetype skipComment(const QString& sql, qsizetype start)
{
    if (sql[start] == u'-') {
        const qsizetype end = sql.indexOf(u'\n', start);
        return end < 0 ? sql.size() : end;
    }
    const qsizetype end = sql.indexOf(QLatin1String("*/"), start + 2);
    return end < 0 ? sql.size() : end + 2;
}

} // namespace

ParsedSql parse(const QString& sql)
{
    ParsedSql parsed;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        qsizetype end = i + 1;
        // Quoted runs and comments are copied unchanged, so a colon inside them starts no marker.
        if (c == u'\'' || c == u'"' || c == u'`') {
            end = skipQuoted(sql, i);
        } else if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*')) {
            end = skipComment(sql, i);
        } else if (c == u':' && next == u':') {
            // Both colons of "::" are copied together, so the second is not taken as the start of
            // a marker.
            end = i + 2;
        } else if (c == u':' && (isNameChar(next) || next == u'"')) {
            QString name;
            if (next == u'"') {
                // For ':"a b"' at index 0, skipQuoted from the quote at 1 returns 6, and mid(2, 3)
                // gives "a b"; doubled quotes inside become one.
                end = skipQuoted(sql, i + 1);
                name = sql.mid(i + 2, end - i - 3).replace(QLatin1String("\"\""), QLatin1String("\""));
            } else {
                end = i + 1;
                // A name runs over letters, digits and underscores, so ":1" is a marker named "1";
                // a colon before any other character is copied as text.
                while (end < sql.size() && isNameChar(sql[end]))
                    ++end;
                name = sql.mid(i + 1, end - i - 1);
            }
            parsed.text += u'?';
            parsed.markers.append(name);
            // markers keeps every occurrence as spelled, while names keeps only the first spelling
            // among names equal without regard to case.
            if (!parsed.names.contains(name, Qt::CaseInsensitive))
                parsed.names.append(name);
            i = end;
            continue;
        }
        parsed.text += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return parsed;
}

} // namespace sqlparams
