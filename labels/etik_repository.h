// The label definitions file: a text file of sections and key=value lines next to the
// program (the program's name with ".ETI"). Section "Groups" maps each group's name to
// its id; each group's section, named by that id, holds its definitions (etik_info.h).
//
// Every change is written to the file at once, whole, beside it and renamed into place,
// so a failed write leaves the file as it was; the change is then not kept either. A
// damaged file gives what could be read and a problem to show.
#pragma once

#include "labels/etik_info.h"

#include <QList>
#include <optional>
#include <QPair>
#include <QString>

class TVelEtikRepository {
public:
    struct Group {
        QString name;
        QUuid id;
    };

    // Reads the file at `path`. When no file exists there yet, the repository starts with
    // a group of common sheets, written to the file at once.
    explicit TVelEtikRepository(QString path);
    // The program's definitions file, found (or to be written) by the program-file rule.
    static QString defaultPath();

    QString path() const { return m_path; }
    // What went wrong reading or writing the file last; empty when nothing did.
    QString problem() const { return m_problem; }

    // The groups, sorted by name.
    QList<Group> groups() const;
    std::optional<Group> findGroup(const QString& name) const;
    // The definitions of a group, sorted by name.
    QList<TVelEtikInfo> definitions(const QUuid& group) const;

    // Each answers whether the change reached the file.
    bool addGroup(const QString& name, QUuid* id = nullptr);
    bool deleteGroup(const QString& name);
    // Gives a group a name no other group has; its id and definitions stay.
    bool renameGroup(const QString& name, const QString& newName);
    // Adds the definition to the group or replaces the one with its id.
    bool putDefinition(const QUuid& group, const TVelEtikInfo& info);
    bool removeDefinition(const QUuid& group, const QUuid& id);

    static constexpr const char* kCommonGroup = "Common sheets";

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };

    void read();
    void addCommonSheets();
    Section* section(const QString& name);
    const Section* section(const QString& name) const;
    bool write(const QList<Section>& sections);

    QString m_path;
    QString m_problem;
    QList<Section> m_sections;
};
