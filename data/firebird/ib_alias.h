// The shared InterBase databases: named TIBDatabase / TIBTransaction pairs that every report
// and datamodule may refer to, kept in the alias datamodule "__VelConnectDM" (a reference
// to one is stored as "__VelConnectDM.<database name>") and in the file "IBAlias.CFG"
// beside the program: the datamodule written as a component resource named "TDMAlias"
// (resource header, then the component stream with every database and transaction).
#pragma once

#include "core/component.h"

#include <QList>
#include <QPair>

class TIBDatabase;

class TDMAlias : public TComponent {
    Q_OBJECT
public:
    static constexpr const char* kName = "__VelConnectDM";
    static constexpr const char* kFileName = "IBAlias.CFG";
    // The tag of a database the alias manager offers for editing.
    static constexpr int kAliasTag = 1;

    explicit TDMAlias(TComponent* owner = nullptr);
    // Saves a modified set first; a failure is shown.
    ~TDMAlias() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Reads the alias file into the datamodule when it exists, then names it
    // "__VelConnectDM". A file that cannot be read is shown; what was read stays.
    void load();
    // Disconnects every database and writes the file (never half); clears the modified
    // flag. Raises EVelError naming the file and the cause.
    void save();

    // A new linked pair IBDataBase<n> / IBTransAction<n> with the smallest n (up to 1000)
    // that neither name takes; none when every number is taken.
    TIBDatabase* addAlias();
    // Disconnects the database and frees it with its default transaction.
    void deleteAlias(TIBDatabase* database);

    QList<TIBDatabase*> databases() const;

private:
    QString m_fileName;
    bool m_modified = false;
};

namespace ibaliases {

// The alias file: the one found beside the program, else where one is to be written.
QString filePath();
// The alias datamodule, created and loaded on first use and reachable by name from then on.
TDMAlias* dataModule();
// Frees the datamodule (saving a modified set), at shut-down and between tests.
void release();

// "*" followed by the name of every shared database, in component order, with the database.
QList<QPair<QString, TIBDatabase*>> ListSharedIBDatabases();

// Reads alias file bytes into a datamodule; raises EVelError (EStreamError) for bytes
// that are no alias file.
void readInto(const QByteArray& bytes, TDMAlias& dataModule);

} // namespace ibaliases
