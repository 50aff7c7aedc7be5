/*
 * Shared base of the two parameter item editors: it builds the field type list, the value line
 * edit and the check box, and turns typed text into m_working according to the selected field
 * type. valueTyped runs only on user edits (textEdited); it converts the text and then reports
 * changed with the value box as sender. The subclass's storeItem writes m_working to the item and
 * calls markNull with what the item reads back. loadValue fills every control with m_loading set,
 * so the type list's index change is not reported.
 */
#include "properties/col_editor_value.h"

#include "core/settings/enumeration_names.h"
#include "data/field_format.h"
#include "data/field_types.h"

#include <QCheckBox>
#include <QDateTime>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaEnum>

namespace {

std::optional<QDateTime> dateTimeOf(const QString& text)
{
    const QLocale locale;
    const QString trimmed = text.trimmed();
    // Locale formats come first, short before long, and within each a full date-time before a date
    // alone at the start of its day; ISO forms are tried after that.
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        QDateTime value = locale.toDateTime(trimmed, format);
        if (value.isValid())
            return value;
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid())
            return date.startOfDay();
    }
    QDateTime value = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!value.isValid())
        value = QDate::fromString(trimmed, Qt::ISODate).startOfDay();
    if (!value.isValid()) {
        // A time on its own is set on a fixed base date so that it still forms a valid QDateTime.
        const QTime time = QTime::fromString(trimmed, Qt::ISODate);
        if (time.isValid())
            value = QDateTime(QDate(1899, 12, 30), time);
    }
    return value.isValid() ? std::optional<QDateTime>(value) : std::nullopt;
}

} // namespace

TVelColEditorValue::TVelColEditorValue(const QString& checkCaption, QWidget* host) : TVelColEditor(host)
{
    m_fieldTypes = enumerationList(QMetaEnum::fromType<TFieldType>(), QStringLiteral("FieldTypes"), this);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("edit_Value"));
    m_null = new QCheckBox(checkCaption, this);
    m_null->setObjectName(QStringLiteral("CheckBox_NULL"));
    connect(m_fieldTypes, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            changed(m_fieldTypes);
    });
    connect(m_value, &QLineEdit::textEdited, this, &TVelColEditorValue::valueTyped);
}

QComboBox* TVelColEditorValue::enumerationList(const QMetaEnum& enumeration, const QString& name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    // Entries come from the enumeration names file; each entry's value name is looked up in the
    // meta enum, so the data holds the enumeration value whatever the list order, and a name the
    // enum lacks gives -1.
    for (const QString& entry : ::enumerationList(enumeration)) {
        const QByteArray valueName = enumerationEntryValueName(entry).toLatin1();
        list->addItem(entry, enumeration.keyToValue(valueName.constData()));
    }
    return list;
}

QLabel* TVelColEditorValue::caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

int TVelColEditorValue::selectedType() const
{
    // Gives -1 when no row is chosen, since currentData would be invalid and toInt would turn it
    // into 0.
    return m_fieldTypes->currentIndex() < 0 ? -1 : m_fieldTypes->currentData().toInt();
}

void TVelColEditorValue::loadValue(int dataType, const QVariant& value, bool checked)
{
    m_loading = true;
    m_working = value;
    m_fieldTypes->setCurrentIndex(m_fieldTypes->findData(dataType));
    m_null->setChecked(checked);
    m_value->setEnabled(!checked);
    // A null or invalid value shows as empty text rather than as a formatted empty value.
    m_value->setText(value.isValid() && !value.isNull() ? fieldformat::plainText(value) : QString());
    m_loading = false;
}

void TVelColEditorValue::valueTyped(const QString& text)
{
    // Ignored while loading, and when no type is chosen.
    if (m_loading || selectedType() < 0)
        return;
    const auto type = TFieldType(selectedType());
    bool ok = true;
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
        m_working = text;
        break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftBCD:
    case TFieldType::ftBoolean:
        // Empty text sets the working value to null but returns before changed, so the item keeps
        // its value until another edit is reported.
        if (text.trimmed().isEmpty()) {
            m_working = QVariant();
            return;
        }
        // BCD and Boolean are read as whole numbers too; text such as "12abc" fails, clears ok,
        // and the working value becomes null below.
        m_working = QLocale().toInt(text.trimmed(), &ok);
        break;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        if (text.trimmed().isEmpty()) {
            m_working = QVariant();
            return;
        }
        m_working = QLocale().toDouble(text.trimmed(), &ok);
        break;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        const std::optional<QDateTime> value = dateTimeOf(text);
        // Text that does not parse as a date leaves m_working unchanged and reports nothing, so
        // partly typed dates do not reach the item.
        if (!value)
            return;
        m_working = *value;
        break;
    }
    default:
        // Other field types are not converted and no change is reported.
        return;
    }
    // A failed conversion is still reported, as a null value; storeItem then stores it and
    // markNull paints the box red.
    if (!ok)
        m_working = QVariant();
    changed(m_value);
}

void TVelColEditorValue::markNull(bool isNull)
{
    if (!isNull) {
        // A default-constructed palette gives the box back its normal colours.
        m_value->setPalette(QPalette());
        return;
    }
    QPalette palette = m_value->palette();
    palette.setColor(QPalette::Base, Qt::red);
    m_value->setPalette(palette);
}
