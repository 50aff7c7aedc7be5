/*
 * Manages the single alias datamodule. dataModule creates it on first use, points it at the alias
 * file, loads it, registers it by name and arranges for release at shut-down. load reads the
 * file's component stream into the module. save closes each database and writes the module as a
 * resource, and the destructor calls save when there are unsaved changes. addAlias and deleteAlias
 * create and free linked database and transaction pairs owned by the module.
 */
#include "data/firebird/ib_alias.h"

#include "core/error.h"
#include "core/global_names.h"
#include "core/output_file.h"
#include "core/settings/file_locations.h"
#include "core/stream/component_stream.h"
#include "core/stream/form_resource.h"
#include "data/data_notices.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data/firebird/ib_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace {

QPointer<TDMAlias>& instance()
{
    // The QPointer turns null once the module is deleted, which lets dataModule build a fresh one
    // after release.
    static QPointer<TDMAlias> dataModule;
    return dataModule;
}

const QLatin1String kResourceName("TDMAlias");

} // namespace

TDMAlias::TDMAlias(TComponent* owner) : TComponent(owner)
{
    setNameUnchecked(QString::fromLatin1(kName));
}

TDMAlias::~TDMAlias()
{
    // Save errors are shown rather than thrown, since they happen inside a destructor.
    if (m_modified && !m_fileName.isEmpty()) {
        try {
            save();
        } catch (const EVelError& error) {
            datanotices::showException(error.message());
        }
    }
}

void TDMAlias::load()
{
    // The modified flag is cleared first, even when the read that follows fails.
    m_modified = false;
    if (isLoading())
        return;
    if (!m_fileName.isEmpty() && QFile::exists(m_fileName)) {
        try {
            QFile file(m_fileName);
            if (!file.open(QIODevice::ReadOnly))
                throw EVelError(QStringLiteral("Cannot open file \"%1\": %2").arg(m_fileName, file.errorString()));
            ibaliases::readInto(file.readAll(), *this);
        } catch (const std::exception& error) {
            datanotices::showException(QStringLiteral("%1: %2").arg(m_fileName, QString::fromUtf8(error.what())));
        }
    }
    // The stream may carry another name, so the fixed name is set again after reading.
    setNameUnchecked(QString::fromLatin1(kName));
}

void TDMAlias::save()
{
    for (TIBDatabase* database : databases())
        database->close();
    const QByteArray bytes = formresource::write(kResourceName, componentstream::writeRoot(this));
    TVelOutputFile file(m_fileName);
    if (!file.openOutput())
        throw EVelError(QStringLiteral("Cannot create file \"%1\": %2").arg(m_fileName, file.errorString()));
    file.write(bytes);
    if (!file.commit())
        throw EVelError(QStringLiteral("Cannot write file \"%1\": %2").arg(m_fileName, file.errorString()));
    m_modified = false;
}

TIBDatabase* TDMAlias::addAlias()
{
    // Both names with the same number must be free: if IBDataBase1 exists, number 1 is skipped
    // even when IBTransAction1 is free.
    for (int i = 1; i <= 1000; ++i) {
        const QString databaseName = QStringLiteral("IBDataBase%1").arg(i);
        const QString transactionName = QStringLiteral("IBTransAction%1").arg(i);
        if (findComponent(databaseName) || findComponent(transactionName))
            continue;
        auto* database = new TIBDatabase(this);
        auto* transaction = new TIBTransaction(this);
        database->setName(databaseName);
        transaction->setName(transactionName);
        database->setDefaultTransaction(transaction);
        transaction->setDefaultDatabase(database);
        database->setTag(kAliasTag);
        return database;
    }
    return nullptr;
}

void TDMAlias::deleteAlias(TIBDatabase* database)
{
    // A null database, or one owned by another component, is ignored.
    if (!database || database->owner() != this)
        return;
    database->close();
    // The transaction is freed before its database; a database without a transaction deletes a
    // null pointer, which does nothing.
    delete database->defaultTransaction();
    delete database;
}

QList<TIBDatabase*> TDMAlias::databases() const
{
    QList<TIBDatabase*> found;
    for (TComponent* component : components()) {
        if (auto* database = qobject_cast<TIBDatabase*>(component))
            found.append(database);
    }
    return found;
}

namespace ibaliases {

QString filePath()
{
    const QString name = QString::fromLatin1(TDMAlias::kFileName);
    // An existing file is preferred; otherwise the path where a new one can be written is used.
    const QString found = programfiles::findProgramFile(name);
    return found.isEmpty() ? programfiles::writableProgramFile(name) : found;
}

TDMAlias* dataModule()
{
    if (!instance()) {
        dataengines::registerEngines();
        auto* dataModule = new TDMAlias();
        dataModule->setFileName(filePath());
        dataModule->load();
        globalnames::add(dataModule, globalnames::Scope::Application);
        instance() = dataModule;
        // The module can be rebuilt after release, but the post routine is registered only once.
        static bool releasedAtExit = false;
        if (!std::exchange(releasedAtExit, true))
            qAddPostRoutine(release);
    }
    return instance();
}

void release()
{
    delete instance().data();
}

QList<QPair<QString, TIBDatabase*>> ListSharedIBDatabases()
{
    QList<QPair<QString, TIBDatabase*>> list;
    for (TIBDatabase* database : dataModule()->databases())
        list.append({QStringLiteral("*") + database->name(), database});
    return list;
}

void readInto(const QByteArray& bytes, TDMAlias& dataModule)
{
    // The component stream is read from the offset streamStart gives, which lies past the resource
    // header.
    componentstream::readRoot(bytes, &dataModule, formresource::streamStart(bytes));
    dataModule.setNameUnchecked(QString::fromLatin1(TDMAlias::kName));
}

} // namespace ibaliases
