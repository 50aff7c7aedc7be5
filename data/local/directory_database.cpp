/*
 * Presents a directory's table files as one database. openTable and indexDefs read the files
 * through the shared file cache, and openTable serves the records with a TMemoryCursor. SQL
 * statements go to a private in-memory SQLite connection that is made on the first query. Before
 * each query, refreshSqlCopy compares the file list, modification times and sizes against
 * m_loaded. It drops the tables of removed files, copies new or changed files again, and rebuilds
 * the views without extensions when anything changed. The connection name in m_connection is
 * removed in the destructor.
 */
#include "data/local/directory_database.h"

#include "core/error.h"
#include "data/local/file_table.h"
#include "data/sql/sql_cursor.h"
#include "data/value_conversion.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Gives each directory database its own Qt SQL connection name; it only grows, so names are not
// reused.
int connectionCounter = 0;

QString sqlError(const QSqlError& error)
{
    // Prefers the driver's own message and falls back to Qt's text when that is empty.
    return (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
}

QString quotedName(const QString& name)
{
    QString escaped = name;
    // Inner quotes are doubled, so a"b becomes "a""b" and cannot end the identifier early.
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

void exec(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        throw EVelError(sqlError(query.lastError()));
}

} // namespace

// The path is made absolute at once, so a later change of the current directory does not move the
// database.
TDirectoryDatabase::TDirectoryDatabase(const QString& directory) : m_directory(QDir(directory).absolutePath())
{
    if (!QFileInfo(m_directory).isDir())
        throw EVelError(QStringLiteral("Directory %1 does not exist").arg(directory));
}

TDirectoryDatabase::~TDirectoryDatabase()
{
    if (m_connection.isEmpty())
        return;
    {
        // The handle must go out of scope before removeDatabase; Qt keeps a connection that still
        // has live handles and warns about it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QStringList TDirectoryDatabase::tableNames()
{
    QStringList names;
    // Name order ignoring case is the order in which createShortNames hands out a shared short
    // name.
    const QFileInfoList files = QDir(m_directory).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (filetables::isTableFile(file.fileName()))
            names.append(file.fileName());
    }
    return names;
}

QString TDirectoryDatabase::tablePath(const QString& tableName) const
{
    const QString name = tableName.trimmed();
    if (name.isEmpty())
        throw EVelError(QStringLiteral("No table name given"));
    const QDir dir(m_directory);
    const QStringList files = dir.entryList(QDir::Files);
    // Matches the actual directory entries without regard to case, so "CUSTOMER" finds customer.db
    // even on case-sensitive file systems.
    const auto findFile = [&](const QString& wanted) -> QString {
        for (const QString& file : files) {
            if (file.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
        }
        return {};
    };
    if (filetables::isTableFile(name)) {
        if (const QString path = findFile(name); !path.isEmpty())
            return path;
    }
    // Extensions are tried in the order of filetables::extensions, so "orders" means orders.db
    // when both orders.db and orders.dbf exist.
    for (const QString& extension : filetables::extensions()) {
        if (const QString path = findFile(name + extension); !path.isEmpty())
            return path;
    }
    throw EVelError(QStringLiteral("Table %1 does not exist in %2").arg(name, m_directory));
}

std::unique_ptr<TRecordCursor> TDirectoryDatabase::openTable(const QString& tableName, const QStringList& orderFields,
                                                             const TRecordRange& range)
{
    return std::make_unique<TMemoryCursor>(filetables::load(tablePath(tableName)), orderFields, range);
}

QList<TIndexDef> TDirectoryDatabase::indexDefs(const QString& tableName)
{
    TIndexDef primary;
    primary.primary = true;
    // Only a primary key is known for table files, so the list always has exactly one entry; its
    // fields are empty when the file has no key.
    primary.fields = filetables::load(tablePath(tableName))->primaryKey;
    return {primary};
}

std::unique_ptr<TRecordCursor> TDirectoryDatabase::runQuery(const QString& statement, const QVariantList& values)
{
    // The copy is refreshed before every statement, so each query sees the files as they are now.
    openSqlCopy();
    refreshSqlCopy();
    return sqlcursors::open(QSqlDatabase::database(m_connection, false), statement, values);
}

void TDirectoryDatabase::openSqlCopy()
{
    if (!m_connection.isEmpty())
        return;
    // The counter is incremented before use, so the first connection name ends in 1.
    const QString name = QStringLiteral("velmor-directory-%1").arg(++connectionCounter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        const QString message = sqlError(db.lastError());
        // The handle is released before removeDatabase for the same reason as in the destructor.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw EVelError(message);
    }
    m_connection = name;
}

void TDirectoryDatabase::refreshSqlCopy()
{
    const QStringList files = tableNames();
    bool changed = false;
    // First, drops the tables whose files are gone; erase returns the next iterator, so the loop
    // advances only in the other branch.
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        if (!files.contains(it.key())) {
            dropTable(it.key());
            it = m_loaded.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (const QString& file : files) {
        const QFileInfo info(QDir(m_directory).filePath(file));
        const auto loaded = m_loaded.constFind(file);
        // A file whose modification time and size both match its entry is taken as unchanged and
        // is not copied again.
        if (loaded != m_loaded.constEnd() && loaded->modified == info.lastModified() && loaded->size == info.size())
            continue;
        copyTable(file);
        m_loaded.insert(file, {info.lastModified(), info.size()});
        changed = true;
    }
    // Views are rebuilt only after a change, and then over all files, because a dropped or added
    // file can change which file owns a short name.
    if (changed)
        createShortNames(files);
}

void TDirectoryDatabase::dropTable(const QString& fileName)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The result is ignored; IF EXISTS makes a missing table harmless.
    query.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(fileName));
}

// Each table is named like its file; a view named without the extension lets statements
// use the short name too (the first file in name order gets it when several share it).
void TDirectoryDatabase::createShortNames(const QStringList& files)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    QStringList done;
    for (const QString& file : files) {
        const QString base = QFileInfo(file).completeBaseName();
        if (done.contains(base, Qt::CaseInsensitive))
            continue;
        done.append(base);
        // The old view is dropped first so that it can be created again on every refresh; a
        // failing CREATE raises through exec.
        query.exec(QStringLiteral("DROP VIEW IF EXISTS ") + quotedName(base));
        exec(query, QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(quotedName(base), quotedName(file)));
    }
}

void TDirectoryDatabase::copyTable(const QString& fileName)
{
    // Reading through filetables::load reuses a table already cached for openTable instead of
    // parsing the file again.
    const auto table = filetables::load(QDir(m_directory).filePath(fileName));
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    dropTable(fileName);
    const QString name = quotedName(fileName);
    QStringList columns;
    QStringList placeholders;
    for (const TFieldDef& def : table->defs) {
        columns.append(quotedName(def.name) + u' ' + valueconversion::declaredTypeOf(def));
        placeholders.append(QStringLiteral("?"));
    }
    QSqlQuery query(db);
    exec(query, QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QLatin1String(", "))));
    // If a row fails, its inserts are rolled back and the created table stays empty. Because the
    // exception leaves refreshSqlCopy before m_loaded is updated, the next query tries the copy
    // again.
    db.transaction();
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, placeholders.join(u','))))
        throw EVelError(sqlError(insert.lastError()));
    const int columnCount = int(table->defs.size());
    for (int row = 0; row < table->rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column)
            insert.bindValue(column, valueconversion::toSqliteValue(table->at(row, column)));
        if (!insert.exec()) {
            db.rollback();
            throw EVelError(sqlError(insert.lastError()));
        }
    }
    db.commit();
}
