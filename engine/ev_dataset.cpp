/*
 * Adapts a dataset and its fields to the expression evaluator's interfaces. TEvField keeps a
 * guarded pointer to the dataset and a field index, and looks the field up again on every call.
 * Each of its accessors therefore answers empty, or Other for the type, once the dataset is gone
 * or no field is found. TEvDataSet turns names into indexes and hands out one TEvField per index,
 * created lazily and kept for the adapter's lifetime.
 */
#include "engine/ev_dataset.h"

#include "data/dataset.h"
#include "data/field.h"

TField* TEvField::field() const
{
    // The QPointer reads null once the dataset is destroyed, so a field outliving its dataset
    // reads as having no field.
    return m_dataSet ? m_dataSet->fields().value(m_index) : nullptr;
}

QString TEvField::fieldName() const
{
    TField* f = field();
    return f ? f->fieldName() : QString();
}

TRpEvFieldType TEvField::dataType() const
{
    TField* f = field();
    // A missing field counts as ftUnknown and so falls through to Other.
    switch (f ? f->dataType() : TFieldType::ftUnknown) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    // A text column of unbounded length comes as a memo from some engines (SQLite and
    // PostgreSQL text through ODBC, Firebird text blobs) and as a string from others; an
    // expression reads it as a string either way, so that groups over it break and it
    // joins other text.
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
        return TRpEvFieldType::String;
    case TFieldType::ftInteger:
    // Auto-increment and large integers both report as Integer, while small integers and words
    // keep types of their own.
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return TRpEvFieldType::Integer;
    case TFieldType::ftSmallint:
        return TRpEvFieldType::SmallInt;
    case TFieldType::ftWord:
        return TRpEvFieldType::Word;
    case TFieldType::ftFloat:
        return TRpEvFieldType::Float;
    case TFieldType::ftCurrency:
        return TRpEvFieldType::Currency;
    case TFieldType::ftBCD:
        return TRpEvFieldType::BCD;
    case TFieldType::ftBoolean:
        return TRpEvFieldType::Boolean;
    case TFieldType::ftDate:
        return TRpEvFieldType::Date;
    case TFieldType::ftDateTime:
        return TRpEvFieldType::DateTime;
    default:
        return TRpEvFieldType::Other;
    }
}

QVariant TEvField::value() const
{
    TField* f = field();
    return f ? f->value() : QVariant();
}

QString TEvField::displayText() const
{
    TField* f = field();
    return f ? f->displayText() : QString();
}

TEvDataSet::TEvDataSet(TDataSet* dataSet) : m_dataSet(dataSet) {}

TEvDataSet::~TEvDataSet() = default;

QString TEvDataSet::name() const
{
    return m_dataSet ? m_dataSet->name() : QString();
}

int TEvDataSet::fieldIndex(const QString& fieldName) const
{
    if (!m_dataSet)
        return -1;
    TField* f = m_dataSet->findField(fieldName);
    // An unknown name answers -1, just as when there is no dataset.
    return f ? f->index() : -1;
}

IRpEvField* TEvDataSet::field(int index) const
{
    // The index is checked against the dataset's current field count before anything is cached.
    if (!m_dataSet || index < 0 || index >= m_dataSet->fieldCount())
        return nullptr;
    // The cache grows only up to the highest index asked for. Each adapter is made once and
    // reused, so the returned pointer stays valid for as long as this TEvDataSet lives.
    if (size_t(index) >= m_fields.size())
        m_fields.resize(size_t(index) + 1);
    if (!m_fields[size_t(index)])
        m_fields[size_t(index)] = std::make_unique<TEvField>(m_dataSet, index);
    return m_fields[size_t(index)].get();
}

bool TEvDataSet::usesDefaultFields() const
{
    // With no dataset, or a dataset with no fields defined, default fields are assumed.
    return !m_dataSet || m_dataSet->fields().isEmpty() || m_dataSet->hasDefaultFields();
}
