/*
 * Opens and closes datasets together with the masters found by dsinfo::masterOf. Each helper
 * recurses into the master before acting on the dataset itself, so a master opens or closes before
 * its detail. An EVelError from a master is shown through datanotices::showException and does not
 * stop the detail. The container functions walk the owned components, and linked datamodules come
 * from the resolver installed with setLinkedContainerResolver.
 */
#include "data/dataset_activation.h"

#include "core/error.h"
#include "data/data_notices.h"
#include "data/dataset.h"
#include "data/plugins/dataset_info.h"

#include <QList>

namespace datasetactivation {

namespace {

std::function<TComponent*(TComponent*)>& linkResolver()
{
    static std::function<TComponent*(TComponent*)> resolver;
    return resolver;
}

// The dataset joins visited before its master is looked at, so a master chain that leads back to
// any dataset already on it stops there. Only this dataset's own open failure reaches the caller.
void openChain(TDataSet* dataSet, QList<TDataSet*>& visited)
{
    visited.append(dataSet);
    TDataSet* master = dsinfo::masterOf(dataSet);
    if (master && !master->active() && !visited.contains(master)) {
        try {
            openChain(master, visited);
        } catch (const EVelError& error) {
            datanotices::showException(error.message());
        }
    }
    dataSet->open();
}

void closeChain(TDataSet* dataSet, QList<TDataSet*>& visited)
{
    visited.append(dataSet);
    TDataSet* master = dsinfo::masterOf(dataSet);
    if (master && master->active() && !visited.contains(master)) {
        // A master that fails to close is reported; its detail still closes.
        try {
            closeChain(master, visited);
        } catch (const EVelError& error) {
            datanotices::showException(error.message());
        }
    }
    dataSet->close();
}

} // namespace

bool OpenDataSetChain(TDataSet* dataSet)
{
    if (!dataSet)
        return false;
    if (dataSet->active())
        return true;
    try {
        QList<TDataSet*> visited;
        // Example: detail D with master M whose open fails. M's error is shown inside openChain,
        // then D's own open decides whether this returns true.
        openChain(dataSet, visited);
        return true;
    } catch (const EVelError& error) {
        datanotices::showException(error.message());
        return false;
    }
}

bool CloseDataSetChain(TDataSet* dataSet)
{
    if (!dataSet)
        return false;
    if (!dataSet->active())
        return true;
    try {
        QList<TDataSet*> visited;
        closeChain(dataSet, visited);
        return true;
    } catch (const EVelError& error) {
        datanotices::showException(error.message());
        return false;
    }
}

bool OpenAllDataSets(TComponent* container)
{
    if (!container)
        return false;
    bool allOpened = true;
    // A copy: opening may create default fields, never new owned components, but a
    // linked datamodule may be anything.
    const QList<TComponent*> components = container->components();
    for (TComponent* component : components) {
        if (auto* dataSet = qobject_cast<TDataSet*>(component)) {
            // The chain call stands first so that every dataset is still tried after one has
            // failed; written the other way round, && would skip the rest.
            allOpened = OpenDataSetChain(dataSet) && allOpened;
        } else if (TComponent* linked = linkedContainer(component); linked && linked != container) {
            // The linked datamodule's result is not counted. The check linked != container skips a
            // link back to the same container.
            OpenAllDataSets(linked);
        }
    }
    return allOpened;
}

bool CloseAllDataSets(TComponent* container)
{
    if (!container)
        return false;
    bool allClosed = true;
    const QList<TComponent*> components = container->components();
    for (TComponent* component : components) {
        auto* dataSet = qobject_cast<TDataSet*>(component);
        if (!dataSet || !dataSet->active())
            continue;
        try {
            // Only the dataset itself closes here, not its master chain, and any exception is
            // caught, not just EVelError.
            dataSet->close();
        } catch (...) {
            datanotices::beep();
            allClosed = false;
        }
    }
    return allClosed;
}

void setLinkedContainerResolver(std::function<TComponent*(TComponent*)> resolver)
{
    linkResolver() = std::move(resolver);
}

TComponent* linkedContainer(TComponent* component)
{
    // Without an installed resolver no component counts as linked, so OpenAllDataSets reaches
    // owned datasets only.
    return linkResolver() ? linkResolver()(component) : nullptr;
}

} // namespace datasetactivation
