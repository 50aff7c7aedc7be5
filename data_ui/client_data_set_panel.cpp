/*
 * Edits a client dataset that reads through a provider in its own document and a DCOM
 * remote-server component created beside it. createIn makes that server component with a unique
 * name and links it; deleteObject frees it once the dataset itself is deleted. loadFrom and
 * storeInto move the computer name, server name, provider name and command text between the
 * dataset and the panel, and cope with a dataset that has no remote server. There is no connection
 * to open, so the test button and schema tree are hidden and openConnection throws.
 */
#include "data_ui/client_data_set_panel.h"

#include "core/error.h"
#include "data/client/client_dataset.h"
#include "data/client/dataset_provider.h"
#include "data/client/dcom_connection.h"
#include "data/params.h"
#include "data_ui/dataset_panel_actions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

TClientDataSetPanel::TClientDataSetPanel(QWidget* parent)
    : TDataSetEditPanel(QStringLiteral("TClientDataSetPanel"), "MasterSource", parent)
{
    edComputerName = control<QLineEdit>("edComputerName");
    cbServerName = control<QComboBox>("cbServerName");
    cbProviderName = control<QComboBox>("cbProviderName");
    btnParams = control<QPushButton>("btnParams");
    connect(btnParams, &QPushButton::clicked, this, [this] {
        if (auto* shown = qobject_cast<TClientDataSet*>(dataSet()))
            datasetpanelactions::editParameters(*shown, shown->params(), this);
    });
    setUpSqlEditor();
    // A client dataset reads from a provider of its document; there is no connection to test.
    btnTest->hide();
    tvSchema->hide();
    // Every keystroke or list choice in the server and provider boxes reports the panel as
    // modified.
    connect(edComputerName, &QLineEdit::textEdited, this, [this] { reportModified(); });
    connect(cbServerName->lineEdit(), &QLineEdit::textEdited, this, [this] { reportModified(); });
    connect(cbServerName, &QComboBox::activated, this, [this] { reportModified(); });
    connect(cbProviderName->lineEdit(), &QLineEdit::textEdited, this, [this] { reportModified(); });
    connect(cbProviderName, &QComboBox::activated, this, [this] { reportModified(); });
    onEnter(cbProviderName, [this] { fillProviderNames(); });
    connect(control<QPushButton>("btnComputer"), &QPushButton::clicked, this, [this] {
        QMessageBox::information(this, tr("Select a remote computername"), tr("ComputerName Dialog is not supported"));
    });
}

bool TClientDataSetPanel::edits(const TDataSet* dataSet) const
{
    return qobject_cast<const TClientDataSet*>(dataSet);
}

void TClientDataSetPanel::loadFrom(TDataSet* dataSet)
{
    auto* clientData = static_cast<TClientDataSet*>(dataSet);
    loadCommon(clientData);
    TDCOMConnection* server = clientData->remoteServer();
    // A dataset without a remote server shows empty computer and server names.
    edComputerName->setText(server ? server->computerName() : QString());
    cbServerName->setEditText(server ? server->serverName() : QString());
    // Clearing the list makes fillProviderNames collect the providers afresh for this dataset on
    // the next entry.
    cbProviderName->clear();
    cbProviderName->setEditText(clientData->providerName());
    loadSql(clientData->commandText());
    btnParams->setEnabled(clientData->params()->count() > 0);
}

void TClientDataSetPanel::storeInto(TDataSet* dataSet)
{
    auto* clientData = static_cast<TClientDataSet*>(dataSet);
    clientData->close();
    storeName(clientData, false);
    // Computer and server names are written only when the dataset has a remote server; otherwise
    // the typed values are dropped.
    if (TDCOMConnection* server = clientData->remoteServer()) {
        server->setComputerName(edComputerName->text());
        server->setServerName(cbServerName->currentText());
    }
    if (clientData->providerName() != cbProviderName->currentText())
        clientData->setProviderName(cbProviderName->currentText());
    clientData->setCommandText(sqlText());
    storeMaster(clientData, false);
}

TDataSet* TClientDataSetPanel::createIn(TComponent* owner)
{
    auto* clientData = newDataSet<TClientDataSet>(owner, QStringLiteral("CDS"));
    auto* server = new TDCOMConnection(owner);
    server->setNameUnchecked(uniqueName(owner, QStringLiteral("DCOMConnection")));
    clientData->setRemoteServer(server);
    return clientData;
}

void TClientDataSetPanel::deleteObject(TComponent* object, bool& deleted)
{
    auto* clientData = qobject_cast<TClientDataSet*>(object);
    // The server pointer is read before the base deletion, because the dataset it comes from may
    // be gone afterwards. It is freed only when the deletion went through.
    TDCOMConnection* server = clientData ? clientData->remoteServer() : nullptr;
    TDataSetEditPanel::deleteObject(object, deleted);
    if (deleted)
        delete server;
}

std::shared_ptr<TLocalDatabase> TClientDataSetPanel::openConnection()
{
    throw EVelError(tr("A client dataset has no connection of its own."));
}

void TClientDataSetPanel::fillProviderNames()
{
    // Providers are listed once, while the list is empty, from each TDataSetProvider among the
    // components of the shown dataset's owner; the typed text is restored after filling.
    if (!dataSet() || cbProviderName->count() > 0)
        return;
    const QString text = cbProviderName->currentText();
    for (TComponent* component : dataSet()->owner()->components()) {
        if (qobject_cast<TDataSetProvider*>(component))
            cbProviderName->addItem(component->name());
    }
    cbProviderName->setEditText(text);
}
