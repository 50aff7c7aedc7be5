/*
 * Builds the dialog for one label sheet definition and converts its values both ways. The
 * constructor turns the stored tenths of a millimetre into the chosen unit for the spin boxes.
 * info() turns them back into tenths and copies the other fields over a copy of the original.
 * accept() closes the dialog only when etikinfo::fitProblem finds nothing.
 */
#include "labels_ui/etik_config_window.h"

#include "core/help_request.h"
#include "core/strings/ui_strings.h"
#include "document/document_messages.h"
#include "properties/report_setup_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

TfrmEtikConf::TfrmEtikConf(const TVelEtikInfo& info, bool millimetres, QWidget* parent)
    : QDialog(parent), m_info(info), m_millimetres(millimetres)
{
    setObjectName(QStringLiteral("frmEtikConf"));
    setWindowTitle(LoadMessageString(33616));
    m_paper = new QComboBox(this);
    const QStringList papers = TfrmReportSetUp::paperSizeNames();
    m_paper->addItems(papers.mid(1));   // ordinals 1 to 27
    // The list starts at paper ordinal 1, so index = ordinal − 1. Values outside the list are
    // clamped to its first or last entry.
    m_paper->setCurrentIndex(std::clamp(info.paperSize - 1, 0, int(m_paper->count()) - 1));
    m_name = new QLineEdit(info.name, this);

    // The order matches the Length enum from Top to Height, so index i picks both the value and
    // the caption of the same length.
    const int values[] = {info.top, info.left, info.width, info.pitch, info.height};
    const int captions[] = {33618, 33619, 33623, 33620, 33622};
    auto* form = new QFormLayout;
    form->addRow(LoadUiString(33432), m_paper);
    form->addRow(LoadUiString(33617), m_name);
    for (int i = Top; i <= Height; ++i) {
        auto* box = new QDoubleSpinBox(this);
        box->setDecimals(2);
        box->setRange(0, 9999);
        box->setSuffix(millimetres ? QStringLiteral(" mm") : QStringLiteral(" inch"));
        // Tenths of a millimetre are shown divided by 10 for millimetres (254 gives 25.40 mm) or
        // by 254 for inches, 254 tenths making one inch.
        box->setValue(millimetres ? values[i] / 10.0 : values[i] / 254.0);
        m_lengths[i] = box;
        form->addRow(LoadUiString(captions[i]), box);
    }
    m_columns = new QSpinBox(this);
    // Columns may be 0 to 10. Rows must be 1 to 99, so a stored rows value below 1 is shown as 1.
    m_columns->setRange(0, 10);
    m_columns->setSuffix(tr(" pieces"));
    m_columns->setValue(info.columns);
    m_rows = new QSpinBox(this);
    m_rows->setRange(1, 99);
    m_rows->setValue(std::max(1, info.rows));
    form->addRow(LoadUiString(33626), m_columns);
    form->addRow(LoadUiString(33627), m_rows);

    // The example area is kept empty; the check box shows or hides it.
    m_example = new QWidget(this);
    m_example->setMinimumHeight(80);
    m_example->setVisible(false);
    auto* example = new QCheckBox(LoadUiString(33628), this);
    connect(example, &QCheckBox::toggled, m_example, &QWidget::setVisible);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LoadUiString(33264), QDialogButtonBox::AcceptRole);
    buttons->addButton(LoadUiString(33266), QDialogButtonBox::RejectRole);
    buttons->addButton(LoadUiString(33268), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEtikConf::accept);
    // Help stays inside the dialog and shows this window's help context.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { helprequest::show(kHelpContext); });
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmEtikConf::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_example);
    layout->addLayout(form);
    layout->addWidget(example);
    layout->addWidget(buttons);
}

int TfrmEtikConf::tenthsOfMillimetre(double value, bool millimetres)
{
    // Half of the last place is added before truncating, so values round to the nearest tenth. For
    // example, 12.36 mm becomes 12.41 × 10 = 124.1, which truncates to 124. The inch value is
    // offset by 0.005 and scaled by 254 the same way. The spin box range keeps the value from
    // going below 0.
    return millimetres ? int(std::trunc((value + 0.05) * 10)) : int(std::trunc((value + 0.005) * 254));
}

TVelEtikInfo TfrmEtikConf::info() const
{
    // Starting from the original keeps its id and any field this window does not edit.
    TVelEtikInfo info = m_info;
    // Undoes the −1 from the constructor.
    info.paperSize = m_paper->currentIndex() + 1;
    info.name = m_name->text();
    int* fields[] = {&info.top, &info.left, &info.width, &info.pitch, &info.height};
    for (int i = Top; i <= Height; ++i)
        *fields[i] = tenthsOfMillimetre(m_lengths[i]->value(), m_millimetres);
    info.columns = m_columns->value();
    info.rows = m_rows->value();
    return info;
}

void TfrmEtikConf::accept()
{
    // The check runs on the converted values, so it sees exactly what would be stored.
    const QString problem = etikinfo::fitProblem(info());
    if (!problem.isEmpty()) {
        // The signal goes out before the message, and the dialog stays open for correction.
        emit refused(problem);
        docmessages::show(problem);
        return;
    }
    QDialog::accept();
}
