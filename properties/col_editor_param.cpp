/*
 * Editor of TParam items, built on the shared type list, value box and check box. loadItem passes
 * the negation of bound() as the check state. storeItem skips items that are not TParam and writes
 * only the property whose control sent the change.
 */
#include "properties/col_editor_param.h"

#include "data/params.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TVelColEditor_TParam::TVelColEditor_TParam(QWidget* host) : TVelColEditorValue(QStringLiteral("&Bound to master"), host)
{
    caption(QStringLiteral("&FieldType"), m_fieldTypes, this)->setGeometry(8, 4, 145, 16);
    m_fieldTypes->setGeometry(8, 20, 145, 22);
    caption(QStringLiteral("&Value"), m_value, this)->setGeometry(160, 4, 145, 16);
    m_value->setGeometry(160, 20, 145, 22);
    m_null->setGeometry(8, 48, 145, 20);
    connect(m_null, &QCheckBox::clicked, this, [this](bool ticked) {
        // Ticking the box disables the value box; the item itself is changed only later, in
        // storeItem.
        m_value->setEnabled(!ticked);
        if (!ticked)
            m_working = QVariant();
        changed(m_null);
    });
    fitToControls();
}

void TVelColEditor_TParam::loadItem(TCollectionItem* item)
{
    auto* param = qobject_cast<TParam*>(item);
    if (!param)
        return;
    loadValue(int(param->dataType()), param->value(), !param->bound());
}

void TVelColEditor_TParam::storeItem(QObject* sender, TCollectionItem* item)
{
    auto* param = qobject_cast<TParam*>(item);
    if (!param)
        return;
    if (sender == m_fieldTypes) {
        param->setDataType(TFieldType(selectedType()));
    } else if (sender == m_value) {
        param->setValue(m_working);
        markNull(param->isNull());
    } else if (sender == m_null) {
        param->setValue(QVariant());
        param->setBound(!m_null->isChecked());
    }
}
