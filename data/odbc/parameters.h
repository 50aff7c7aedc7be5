// TParameters / TParameter: the parameters of an ADO dataset. Unlike a query's TParams they
// have no bound state: a parameter of a known data type is asked for and passed as it
// stands; one of no known type is left alone. Files keep them as the collection
// "Parameters", one item per parameter with Name, Attributes, DataType, Direction,
// NumericScale, Precision, Size and Value.
#pragma once

#include "core/stream_value.h"
#include "data/collection.h"
#include "data/field_types.h"
#include "data/statement_params.h"

#include <QStringList>
#include <QVariant>

namespace Adodb {
Q_NAMESPACE

enum class TParameterDirection { pdUnknown, pdInput, pdOutput, pdInputOutput, pdReturnValue };
Q_ENUM_NS(TParameterDirection)

} // namespace Adodb

using Adodb::TParameterDirection;

class TParameter : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(Db::TFieldType DataType READ dataType WRITE setDataType)
    Q_PROPERTY(Adodb::TParameterDirection Direction READ direction WRITE setDirection)
    Q_PROPERTY(int NumericScale READ numericScale WRITE setNumericScale)
    Q_PROPERTY(int Precision READ precision WRITE setPrecision)
    Q_PROPERTY(int Size READ size WRITE setSize)
    Q_PROPERTY(QVariant Value READ value WRITE setValue STORED false)
public:
    explicit TParameter(TCollection* collection = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    TFieldType dataType() const { return m_dataType; }
    void setDataType(TFieldType type) { m_dataType = type; }
    TParameterDirection direction() const { return m_direction; }
    void setDirection(TParameterDirection direction) { m_direction = direction; }
    int numericScale() const { return m_numericScale; }
    void setNumericScale(int scale) { m_numericScale = scale; }
    int precision() const { return m_precision; }
    void setPrecision(int precision) { m_precision = precision; }
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    // The set names of the attributes ("paSigned", "paNullable", "paLong"), kept as read.
    QStringList attributes() const { return m_attributes; }
    void setAttributes(const QStringList& names) { m_attributes = names; }

    QVariant value() const { return m_value; }
    // The data type follows a value of a known kind while the parameter has none.
    void setValue(const QVariant& value);
    bool isNull() const { return m_value.isNull(); }
    // The value as it is handed to an engine: a typed null for a null value.
    QVariant boundValue() const;

    void assign(const TPersistent& source) override;

private:
    QString m_name;
    TFieldType m_dataType = TFieldType::ftUnknown;
    TParameterDirection m_direction = TParameterDirection::pdInput;
    int m_numericScale = 0;
    int m_precision = 0;
    int m_size = 0;
    QStringList m_attributes;
    QVariant m_value;
};

class TParameters : public TCollection, public TStatementParams {
    Q_OBJECT
public:
    explicit TParameters(QObject* parent = nullptr);

    TParameter* parameter(int index) const { return static_cast<TParameter*>(item(index)); }
    TParameter* addParameter(const QString& name, TFieldType type = TFieldType::ftUnknown);
    // Without regard to case; null when none.
    TParameter* findParam(QStringView name) const;
    // Raises "Parameter '<name>' not found" when there is none.
    TParameter* paramByName(QStringView name) const;

    // Makes the list hold exactly the given names in order, keeping what parameters of
    // names it had already held.
    void setNames(const QStringList& names) override;

    TStreamValue storedItems() const override;
    // Reads stored items; a stored name the list holds takes the stored settings, a new
    // one is added. Items without a name are skipped.
    void readStoredItems(const TStreamValue& stored) override;
    bool hasParams() const override { return count() > 0; }

protected:
    TCollectionItem* createItem() override;
};
