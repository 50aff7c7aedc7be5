/*
 * Editor of ADO TParameter items: it adds a direction list and three spin boxes, for numeric
 * scale, precision and size, to the shared type, value and null controls. Each control reports
 * changed with itself as the sender, but only while m_loading is false, so loadItem can fill the
 * controls without writing back to the items. storeItem skips items that are not TParameter and
 * writes the one property that matches the sender.
 */
#include "properties/col_editor_parameter.h"

#include "data/odbc/parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QSpinBox>

TVelColEditor_TParameter::TVelColEditor_TParameter(QWidget* host) : TVelColEditorValue(QStringLiteral("&Is Null"), host)
{
    m_directions = enumerationList(QMetaEnum::fromType<TParameterDirection>(), QStringLiteral("ParameterDirections"), this);
    caption(QStringLiteral("&FieldType"), m_fieldTypes, this)->setGeometry(8, 4, 145, 16);
    m_fieldTypes->setGeometry(8, 20, 145, 22);
    caption(QStringLiteral("&ParameterDirection"), m_directions, this)->setGeometry(160, 4, 145, 16);
    m_directions->setGeometry(160, 20, 145, 22);
    m_scale = upDown(QStringLiteral("NumericScale"), QStringLiteral("&NumericScale"), 8);
    m_precision = upDown(QStringLiteral("Precision"), QStringLiteral("P&Recision"), 108);
    m_size = upDown(QStringLiteral("Size"), QStringLiteral("&Size"), 208);
    caption(QStringLiteral("&Value"), m_value, this)->setGeometry(8, 100, 297, 16);
    m_value->setGeometry(8, 116, 297, 22);
    m_null->setGeometry(8, 150, 145, 20);
    // currentIndexChanged also fires on loadItem's setCurrentIndex; the m_loading guard stops that
    // from being reported as an edit.
    connect(m_directions, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            changed(m_directions);
    });
    connect(m_null, &QCheckBox::clicked, this, [this](bool ticked) {
        m_value->setEnabled(!ticked);
        // Only ticking clears the working value, and unticking keeps the last typed one; storeItem
        // writes a null value to the item in both cases.
        if (ticked)
            m_working = QVariant();
        changed(m_null);
    });
    fitToControls();
}

QSpinBox* TVelColEditor_TParameter::upDown(const QString& name, const QString& text, int x)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    // Replaces QSpinBox's default range of 0 to 99 with 0 to 1 << 30, that is 1073741824.
    box->setRange(0, 1 << 30);
    // Captions sit at y 52 and boxes at y 68; the callers' x values of 8, 108 and 208 put the
    // three 97-wide boxes side by side.
    caption(text, box, this)->setGeometry(x, 52, 97, 16);
    box->setGeometry(x, 68, 97, 22);
    connect(box, &QSpinBox::valueChanged, this, [this, box] {
        if (!m_loading)
            changed(box);
    });
    return box;
}

void TVelColEditor_TParameter::loadItem(TCollectionItem* item)
{
    auto* parameter = qobject_cast<TParameter*>(item);
    if (!parameter)
        return;
    m_loading = true;
    // findData looks the direction up by its enumeration value, not its position; a value missing
    // from the list gives -1, which clears the selection.
    m_directions->setCurrentIndex(m_directions->findData(int(parameter->direction())));
    m_scale->setValue(parameter->numericScale());
    m_precision->setValue(parameter->precision());
    m_size->setValue(parameter->size());
    // Cleared before loadValue, which sets and clears m_loading itself.
    m_loading = false;
    loadValue(int(parameter->dataType()), parameter->value(), parameter->isNull());
}

void TVelColEditor_TParameter::storeItem(QObject* sender, TCollectionItem* item)
{
    auto* parameter = qobject_cast<TParameter*>(item);
    if (!parameter)
        return;
    if (sender == m_fieldTypes) {
        parameter->setDataType(TFieldType(selectedType()));
    } else if (sender == m_directions) {
        // The list's item data holds enumeration values, as enumerationList stores them.
        parameter->setDirection(TParameterDirection(m_directions->currentData().toInt()));
    } else if (sender == m_scale) {
        parameter->setNumericScale(m_scale->value());
    } else if (sender == m_precision) {
        parameter->setPrecision(m_precision->value());
    } else if (sender == m_size) {
        parameter->setSize(m_size->value());
    } else if (sender == m_value) {
        parameter->setValue(m_working);
        markNull(parameter->isNull());
    } else if (sender == m_null) {
        parameter->setValue(QVariant());
    }
}
