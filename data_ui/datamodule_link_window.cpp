/*
 * Lets a person choose which datamodules a report links. m_linked is the working list: it starts
 * with the datamodules of the report's links, and the arrow buttons add to it or take from it.
 * After each move, refresh rebuilds both lists from m_linked and the application's datamodules,
 * and linked() hands the result to the caller.
 */
#include "data_ui/datamodule_link_window.h"

#include "core/help_request.h"
#include "core/strings/ui_strings.h"
#include "document/vel_application.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// refresh stores each datamodule as a QObject pointer under Qt::UserRole, which is what makes this
// cast hold.
TVelDataModule* dataModuleOf(const QListWidgetItem* item)
{
    return static_cast<TVelDataModule*>(item->data(Qt::UserRole).value<QObject*>());
}

} // namespace

TfrmDmLink::TfrmDmLink(const TfrmVelDesign& report, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDmLink"));
    setWindowTitle(tr("Datamodule link setup"));
    // Links that have no datamodule are left out.
    for (TVelDataModuleLink* link : report.dataModuleLinks())
        if (link->dataModule())
            m_linked.append(link->dataModule());
    m_report = new QListWidget(this);
    m_report->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dataModules = new QListWidget(this);
    m_dataModules->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // m_toApp carries ">" and moves items out of the report list; m_toForm carries "<" and moves
    // them in.
    m_toApp = new QPushButton(QStringLiteral(">"), this);
    m_toForm = new QPushButton(QStringLiteral("<"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LoadUiString(33264), QDialogButtonBox::AcceptRole);
    buttons->addButton(LoadUiString(33268), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { helprequest::show(kHelpContext); });

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(m_toApp);
    arrows->addWidget(m_toForm);
    arrows->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("&Report"), this), 0, 0);
    grid->addWidget(new QLabel(tr("&Datamodules"), this), 0, 2);
    grid->addWidget(m_report, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(m_dataModules, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Each button moves the selection of the list it takes from.
    connect(m_toApp, &QPushButton::clicked, this, [this] { move(m_report); });
    connect(m_toForm, &QPushButton::clicked, this, [this] { move(m_dataModules); });
    connect(m_report, &QListWidget::itemSelectionChanged, this, &TfrmDmLink::enableButtons);
    connect(m_dataModules, &QListWidget::itemSelectionChanged, this, &TfrmDmLink::enableButtons);
    refresh();
}

QList<TVelDataModule*> TfrmDmLink::linked() const
{
    return m_linked;
}

void TfrmDmLink::refresh()
{
    m_report->clear();
    m_dataModules->clear();
    const auto add = [](QListWidget* list, TVelDataModule* dataModule) {
        auto* item = new QListWidgetItem(dataModule->name(), list);
        item->setData(Qt::UserRole, QVariant::fromValue<QObject*>(dataModule));
    };
    // The report list follows m_linked's order; the other list follows the application's order and
    // leaves out every linked datamodule.
    for (TVelDataModule* dataModule : std::as_const(m_linked))
        add(m_report, dataModule);
    for (TVelDataModule* dataModule : TVelApplication::instance().dataModules())
        if (!m_linked.contains(dataModule))
            add(m_dataModules, dataModule);
    // Nothing is selected after the lists are rebuilt, so both arrows end up disabled.
    enableButtons();
}

// ">" unlinks the selected datamodules, "<" links them.
void TfrmDmLink::move(QListWidget* from)
{
    // The datamodules are read before refresh clears the lists and deletes these items. The other
    // list shows only datamodules that are not linked, so appending never adds a duplicate.
    for (QListWidgetItem* item : from->selectedItems()) {
        TVelDataModule* dataModule = dataModuleOf(item);
        if (from == m_report)
            m_linked.removeAll(dataModule);
        else
            m_linked.append(dataModule);
    }
    refresh();
}

void TfrmDmLink::enableButtons()
{
    m_toApp->setEnabled(!m_report->selectedItems().isEmpty());
    m_toForm->setEnabled(!m_dataModules->selectedItems().isEmpty());
}

void TfrmDmLink::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The report list gets half of what the arrow button and a 40-pixel margin leave, and at least
    // 50: at a width of 500 with a 30-pixel button, room is 430 and the minimum width is 215.
    const int room = width() - m_toApp->width() - 40;
    m_report->setMinimumWidth(std::max(50, room / 2));
}
