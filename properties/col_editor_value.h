// TVelColEditorValue: what the two parameter item editors share: the "&FieldType" list
// of data types, the "&Value" box whose text becomes a working value by the chosen type,
// and the null/bound check box. A value that does not convert leaves the working value
// unassigned, and the value box turns red once that is stored.
#pragma once

#include "properties/col_editor.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TVelColEditorValue : public TVelColEditor {
    Q_OBJECT
public:
    explicit TVelColEditorValue(const QString& checkCaption, QWidget* host = nullptr);

protected:
    // Shows a parameter's type and value; `checked` is the check box's state for it.
    void loadValue(int dataType, const QVariant& value, bool checked);
    // The list of the items of an enumeration, each with its value as data.
    static QComboBox* enumerationList(const QMetaEnum& enumeration, const QString& name, QWidget* parent);
    // The data type chosen in the list, -1 for none.
    int selectedType() const;
    // Paints the value box red when the item's value reads back as null.
    void markNull(bool isNull);
    static QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent);

    QComboBox* m_fieldTypes = nullptr;
    QLineEdit* m_value = nullptr;
    QCheckBox* m_null = nullptr;
    QVariant m_working;
    bool m_loading = false;

private:
    void valueTyped(const QString& text);
};
