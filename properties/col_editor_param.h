// TVelColEditor_TParam: the item editor of query parameters (TParam, of the BDE,
// InterBase and client-dataset queries): data type, value, and "&Bound to master" for a
// parameter that takes its value from the master dataset.
#pragma once

#include "properties/col_editor_value.h"

class TVelColEditor_TParam : public TVelColEditorValue {
    Q_OBJECT
public:
    explicit TVelColEditor_TParam(QWidget* host = nullptr);

    void loadItem(TCollectionItem* item) override;
    void storeItem(QObject* sender, TCollectionItem* item) override;
};
