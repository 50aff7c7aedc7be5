// TVelColEditor_TParameter: the item editor of ADO query parameters (TParameter): data
// type, direction, numeric scale, precision, size, value, and "&Is Null".
#pragma once

#include "properties/col_editor_value.h"

class QSpinBox;

class TVelColEditor_TParameter : public TVelColEditorValue {
    Q_OBJECT
public:
    explicit TVelColEditor_TParameter(QWidget* host = nullptr);

    void loadItem(TCollectionItem* item) override;
    void storeItem(QObject* sender, TCollectionItem* item) override;

private:
    QSpinBox* upDown(const QString& name, const QString& text, int x);

    QComboBox* m_directions = nullptr;
    QSpinBox* m_scale = nullptr;
    QSpinBox* m_precision = nullptr;
    QSpinBox* m_size = nullptr;
};
