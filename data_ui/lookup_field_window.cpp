/*
 * Asks for the name, type and size of a new lookup field of a dataset. Every change to any of the
 * three controls reruns update, which enables the type, size and OK controls from the dataset's
 * current fields and field defs. The type list is filled from types() in order, so a list index is
 * an index into that table; callers read the answer through fieldName, fieldType and fieldSize
 * after the dialog ends.
 */
#include "data_ui/lookup_field_window.h"

#include "core/help_request.h"
#include "core/strings/ui_strings.h"
#include "data/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

const QList<QPair<QString, TFieldType>>& TfrmLookUp::types()
{
    using T = TFieldType;
    // Built once on first call; its order is the order of the type list, which fieldType relies
    // on.
    static const QList<QPair<QString, TFieldType>> kTypes = {
        {QStringLiteral("String"), T::ftString},     {QStringLiteral("Small Integer"), T::ftSmallint},
        {QStringLiteral("Integer"), T::ftInteger},   {QStringLiteral("Word"), T::ftWord},
        {QStringLiteral("Auto Increment"), T::ftAutoInc}, {QStringLiteral("Float"), T::ftFloat},
        {QStringLiteral("Currency"), T::ftCurrency}, {QStringLiteral("BCD"), T::ftBCD},
        {QStringLiteral("Boolean"), T::ftBoolean},   {QStringLiteral("DateTime"), T::ftDateTime},
        {QStringLiteral("Date"), T::ftDate},         {QStringLiteral("Time"), T::ftTime},
        {QStringLiteral("Blob"), T::ftBlob},         {QStringLiteral("Memo"), T::ftMemo},
        {QStringLiteral("Graphic"), T::ftGraphic},
    };
    return kTypes;
}

TfrmLookUp::TfrmLookUp(const TDataSet& dataSet, QWidget* parent) : QDialog(parent), m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("frmLookUp"));
    setWindowTitle(tr("Add a Lookupfield"));
    m_name = new QLineEdit(this);
    m_type = new QComboBox(this);
    for (const auto& [text, type] : types())
        m_type->addItem(text);
    m_size = new QSpinBox(this);
    // Size 0 is allowed in the box but keeps OK disabled for the sized types.
    m_size->setRange(0, 254);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(LoadUiString(33264), QDialogButtonBox::AcceptRole);
    buttons->addButton(LoadUiString(33266), QDialogButtonBox::RejectRole);
    buttons->addButton(LoadUiString(33268), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { helprequest::show(kHelpContext); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(tr("Name"), m_name);
    m_typeLabel = new QLabel(tr("Type"), this);
    form->addRow(m_typeLabel, m_type);
    m_sizeLabel = new QLabel(tr("Size"), this);
    form->addRow(m_sizeLabel, m_size);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(m_name, &QLineEdit::textChanged, this, &TfrmLookUp::update);
    connect(m_type, &QComboBox::currentIndexChanged, this, &TfrmLookUp::update);
    connect(m_size, &QSpinBox::valueChanged, this, &TfrmLookUp::update);
    // Run once so the dialog starts consistent: with the name still empty, type, size and OK are
    // disabled.
    update();
}

QString TfrmLookUp::fieldName() const
{
    // Trimmed, so "  Code " is checked and returned as "Code".
    return m_name->text().trimmed();
}

TFieldType TfrmLookUp::fieldType() const
{
    // value() gives a default-constructed pair for an index out of range, such as -1 with no entry
    // chosen, so the type is then a value-initialized TFieldType.
    return types().value(m_type->currentIndex()).second;
}

int TfrmLookUp::fieldSize() const
{
    return m_size->value();
}

void TfrmLookUp::update()
{
    const QString name = fieldName();
    // A name is free only when it is not empty and neither a field nor a field def of the dataset
    // has it.
    const bool nameFree = !name.isEmpty() && !m_dataSet.findField(name)
        && fielddefs::indexOf(m_dataSet.fieldDefs(), name) < 0;
    const TFieldType type = fieldType();
    const bool sized = type == TFieldType::ftString || type == TFieldType::ftBlob || type == TFieldType::ftMemo
        || type == TFieldType::ftGraphic;
    m_type->setEnabled(nameFree);
    m_typeLabel->setEnabled(nameFree);
    m_size->setEnabled(nameFree && sized);
    m_sizeLabel->setEnabled(nameFree && sized);
    // For example, String with size 0 keeps OK off, while Integer needs only a free name.
    m_ok->setEnabled(nameFree && (!sized || m_size->value() > 0));
}
