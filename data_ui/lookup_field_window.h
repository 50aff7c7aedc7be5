// TfrmLookUp ("Add a Lookupfield"): the name, type and size of a new lookup field of a
// dataset. OK is offered only for a name the dataset has no field of, and, for the types
// whose size counts (string, blob, memo, graphic), a size above 0.
#pragma once

#include "data/field_types.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDataSet;

class TfrmLookUp : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1055;
    explicit TfrmLookUp(const TDataSet& dataSet, QWidget* parent = nullptr);

    QString fieldName() const;
    TFieldType fieldType() const;
    int fieldSize() const;

    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* typeList() const { return m_type; }
    QSpinBox* sizeBox() const { return m_size; }
    QPushButton* okButton() const { return m_ok; }

    // The types offered, in list order, with their texts.
    static const QList<QPair<QString, TFieldType>>& types();

private:
    void update();

    const TDataSet& m_dataSet;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QLabel* m_typeLabel = nullptr;
    QSpinBox* m_size = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QPushButton* m_ok = nullptr;
};
