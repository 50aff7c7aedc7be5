// TfrmEtikConf: edits one label sheet definition: paper size, name, the top and left
// space, label width, row width (pitch) and height in millimetres or inches, and the
// columns and rows. OK converts the lengths back to tenths of a millimetre; a sheet whose
// labels do not fit its paper is refused with the reason.
#pragma once

#include "labels/etik_info.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class TfrmEtikConf : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1061;
    TfrmEtikConf(const TVelEtikInfo& info, bool millimetres, QWidget* parent = nullptr);

    TVelEtikInfo info() const;
    // A length typed in the window's unit, in tenths of a millimetre.
    static int tenthsOfMillimetre(double value, bool millimetres);

    QLineEdit* nameEdit() const { return m_name; }
    QDoubleSpinBox* lengthBox(int index) const { return m_lengths[index]; }
    QSpinBox* columnsBox() const { return m_columns; }
    QSpinBox* rowsBox() const { return m_rows; }
    QComboBox* paperList() const { return m_paper; }

    enum Length { Top, Left, Width, Pitch, Height };

    void accept() override;

signals:
    void refused(const QString& reason);

private:
    TVelEtikInfo m_info;
    bool m_millimetres;
    QComboBox* m_paper = nullptr;
    QLineEdit* m_name = nullptr;
    QDoubleSpinBox* m_lengths[5] = {};
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_rows = nullptr;
    QWidget* m_example = nullptr;
};
