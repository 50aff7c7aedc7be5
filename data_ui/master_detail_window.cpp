/*
 * Pairs detail index fields with master fields to set a detail table's MasterFields and index. The
 * dialog opens the master to list its field defs and closes it again on destruction if it was not
 * open before. The index list fills the detail field list; joinExisting moves the table's present
 * link into the joined list; Add, Delete and Clear move fields between the lists, with each joined
 * entry written as "detail -> master". link() reads the master parts of the joined entries back;
 * the editMasterDetail functions run the dialog and answer only on OK.
 */
#include "data_ui/master_detail_window.h"

#include "core/help_request.h"
#include "core/strings/ui_strings.h"
#include "data/data_notices.h"
#include "data/dataset.h"
#include "data/local/table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Written between the two fields by joined() and searched by deletePair and link() to split an
// entry again.
const QString kArrow = QStringLiteral(" -> ");

// Copies the text of every item in list order; the list itself is left unchanged.
QStringList takeAll(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

QString TfrmMasterDetail::joined(const QString& detailField, const QString& masterField)
{
    return detailField + kArrow + masterField;
}

TMasterDetailTable TMasterDetailTable::of(TTable& table)
{
    // The present link is taken first; if indexDefs throws, indexes stays empty and the dialog
    // offers only the primary entry, with no fields.
    TMasterDetailTable described{{}, {table.masterFields(), table.indexName()}};
    try {
        described.indexes = table.indexDefs();
    } catch (const std::exception&) {
        // Only the primary entry is offered.
    }
    return described;
}

TfrmMasterDetail::TfrmMasterDetail(TDataSet& master, TTable& detail, QWidget* parent)
    : TfrmMasterDetail(master, TMasterDetailTable::of(detail), parent)
{
}

TfrmMasterDetail::TfrmMasterDetail(TDataSet& master, TMasterDetailTable detail, QWidget* parent)
    : QDialog(parent), m_masterDataSet(master), m_table(std::move(detail)), m_masterWasActive(master.active())
{
    setObjectName(QStringLiteral("frmMasterDetail"));
    setWindowTitle(tr("Master Detail chane"));
    m_indexes = new QComboBox(this);
    m_detail = new QListWidget(this);
    m_master = new QListWidget(this);
    m_joined = new QListWidget(this);
    m_add = new QPushButton(LoadUiString(33260), this);
    m_delete = new QPushButton(LoadUiString(33261), this);
    m_clear = new QPushButton(LoadUiString(33263), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LoadUiString(33264), QDialogButtonBox::AcceptRole);
    buttons->addButton(LoadUiString(33266), QDialogButtonBox::RejectRole);
    buttons->addButton(LoadUiString(33268), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { helprequest::show(kHelpContext); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Available &Indexes"), this), 0, 0);
    grid->addWidget(m_indexes, 1, 0);
    grid->addWidget(new QLabel(tr("Detail &Fields"), this), 2, 0);
    grid->addWidget(m_detail, 3, 0);
    grid->addWidget(m_add, 3, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("&Master fields"), this), 2, 2);
    grid->addWidget(m_master, 3, 2);
    grid->addWidget(new QLabel(tr("&Joined fields"), this), 4, 0);
    grid->addWidget(m_joined, 5, 0, 1, 3);
    auto* pairButtons = new QVBoxLayout;
    pairButtons->addWidget(m_delete);
    pairButtons->addWidget(m_clear);
    pairButtons->addStretch();
    grid->addLayout(pairButtons, 5, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    try {
        // The master must be open for its field defs to be listed; a failure is shown and the
        // dialog still opens.
        m_masterDataSet.open();
    } catch (const std::exception& error) {
        datanotices::showException(QString::fromUtf8(error.what()));
    }
    try {
        // fillFields reads the index chosen by fillIndexes, and joinExisting takes fields out of
        // the lists fillFields made, so this order is needed.
        fillIndexes();
        fillFields();
        joinExisting();
    } catch (const std::exception&) {
        // whatever could be listed stays
    }
    // Detail fields belong to the chosen index, so a change of index drops every pair and lists
    // the new fields.
    connect(m_indexes, &QComboBox::currentIndexChanged, this, [this] {
        m_joined->clear();
        fillFields();
        enableButtons();
    });
    connect(m_detail, &QListWidget::itemSelectionChanged, this, &TfrmMasterDetail::enableButtons);
    connect(m_master, &QListWidget::itemSelectionChanged, this, &TfrmMasterDetail::enableButtons);
    connect(m_joined, &QListWidget::itemSelectionChanged, this, &TfrmMasterDetail::enableButtons);
    connect(m_add, &QPushButton::clicked, this, &TfrmMasterDetail::addPair);
    connect(m_delete, &QPushButton::clicked, this, &TfrmMasterDetail::deletePair);
    connect(m_clear, &QPushButton::clicked, this, &TfrmMasterDetail::clearPairs);
    enableButtons();
}

// The master is closed again when the dialog ends, whatever happens.
TfrmMasterDetail::~TfrmMasterDetail()
{
    if (!m_masterWasActive)
        m_masterDataSet.close();
}

void TfrmMasterDetail::fillIndexes()
{
    // No currentIndexChanged is emitted while the list is rebuilt, so the handler that clears the
    // pairs does not run.
    const QSignalBlocker block(m_indexes);
    m_indexes->clear();
    m_indexFields.clear();
    const QList<TIndexDef>& defs = m_table.indexes;
    // Entry 0 is the primary one and takes the fields of the primary index (of the last one, if
    // several are marked); m_indexFields stays parallel to the list's entries.
    m_indexes->addItem(LoadUiString(33029));
    m_indexFields.append(QStringList());
    for (const TIndexDef& def : defs) {
        if (def.primary)
            m_indexFields[0] = def.fields;
    }
    for (const TIndexDef& def : defs) {
        // The primary index is already entry 0, and an unnamed index could not be found again by
        // name.
        if (def.primary || def.name.isEmpty())
            continue;
        m_indexes->addItem(def.name);
        m_indexFields.append(def.fields);
    }
    const QString& indexName = m_table.current.indexName;
    const int current = m_indexes->findText(indexName);
    // An empty or unknown index name selects the primary entry; a name found selects its own
    // entry.
    m_indexes->setCurrentIndex(indexName.isEmpty() || current < 0 ? 0 : current);
}

void TfrmMasterDetail::fillFields()
{
    m_detail->clear();
    m_master->clear();
    // value() gives an empty list for an index of -1, so no detail fields are listed then.
    m_detail->addItems(m_indexFields.value(m_indexes->currentIndex()));
    for (const TFieldDef& def : m_masterDataSet.fieldDefs())
        m_master->addItem(def.name);
}

// The link the table has: each of its master fields is paired with the first detail
// field left, as the index pairs them.
void TfrmMasterDetail::joinExisting()
{
    // For example, master fields "CustNo;OrderNo" over index fields ID, LINE give "ID -> CustNo"
    // and "LINE -> OrderNo"; a master name not among the field defs is skipped without using up a
    // detail field, and MatchFixedString compares case-insensitively.
    for (const QString& masterField : m_table.current.masterFields.split(u';', Qt::SkipEmptyParts)) {
        const QList<QListWidgetItem*> found = m_master->findItems(masterField.trimmed(), Qt::MatchFixedString);
        if (found.isEmpty() || m_detail->count() == 0)
            continue;
        m_joined->addItem(joined(m_detail->item(0)->text(), found.first()->text()));
        delete m_detail->takeItem(0);
        delete m_master->takeItem(m_master->row(found.first()));
    }
}

void TfrmMasterDetail::addPair()
{
    QListWidgetItem* detail = m_detail->currentItem();
    QListWidgetItem* master = m_master->currentItem();
    // A current item can exist without being selected, so both must be current and selected.
    if (!detail || !master || !detail->isSelected() || !master->isSelected())
        return;
    m_joined->addItem(joined(detail->text(), master->text()));
    delete m_detail->takeItem(m_detail->row(detail));
    delete m_master->takeItem(m_master->row(master));
    enableButtons();
}

void TfrmMasterDetail::deletePair()
{
    QListWidgetItem* item = m_joined->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString text = item->text();
    const qsizetype arrow = text.indexOf(kArrow);
    // The detail field goes back to the top and the master field to the end, so the detail list
    // need not keep the index's order.
    m_detail->insertItem(0, text.left(arrow));
    m_master->addItem(text.mid(arrow + kArrow.size()));
    delete m_joined->takeItem(m_joined->row(item));
    enableButtons();
}

void TfrmMasterDetail::clearPairs()
{
    // Each pair is returned through deletePair, one at a time from the top, so both field lists
    // get every field back.
    while (m_joined->count() > 0) {
        m_joined->setCurrentRow(0);
        deletePair();
    }
}

void TfrmMasterDetail::enableButtons()
{
    m_add->setEnabled(!m_detail->selectedItems().isEmpty() && !m_master->selectedItems().isEmpty());
    m_delete->setEnabled(!m_joined->selectedItems().isEmpty());
    m_clear->setEnabled(m_joined->count() > 0);
}

TMasterDetailLink TfrmMasterDetail::link() const
{
    QStringList masters;
    for (const QString& entry : takeAll(m_joined))
        masters << entry.mid(entry.indexOf(kArrow) + kArrow.size());
    // For example, "ID -> CustNo" and "LINE -> OrderNo" give "CustNo;OrderNo"; the primary entry,
    // or no entry at -1, gives an empty index name.
    return {masters.join(u';'), m_indexes->currentIndex() <= 0 ? QString() : m_indexes->currentText()};
}

std::optional<TMasterDetailLink> editMasterDetail(TDataSet* master, TTable* detail, QWidget* parent)
{
    // The table is described only when both pointers are given; otherwise null goes on to the
    // other overload, which shows the message.
    const std::optional<TMasterDetailTable> described =
        master && detail ? std::optional(TMasterDetailTable::of(*detail)) : std::nullopt;
    return editMasterDetail(master, described ? &*described : nullptr, parent);
}

std::optional<TMasterDetailLink> editMasterDetail(TDataSet* master, const TMasterDetailTable* detail, QWidget* parent)
{
    if (!master || !detail) {
        datanotices::showMessage(QObject::tr("Master not assigned"));
        return std::nullopt;
    }
    // link() is read before the dialog goes out of scope; its destructor then closes the master if
    // it was opened here.
    TfrmMasterDetail window(*master, *detail, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.link();
}
