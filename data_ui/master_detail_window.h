// TfrmMasterDetail ("Master Detail chane"): pairs fields of a detail table's index with
// fields of its master dataset. OK gives the table's new MasterFields (the master parts
// of the joined pairs, in order) and index (none for "Primary"); the caller writes them
// as one undoable edit.
#pragma once

#include "data/local/local_database.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QListWidget;
class QPushButton;
class TDataSet;
class TTable;

struct TMasterDetailLink {
    QString masterFields;
    QString indexName;   // empty: the primary index
};

// What the dialog shows of the detail table: its indexes (the primary one marked) and
// the link it has now. Tables of every engine are described this way.
struct TMasterDetailTable {
    QList<TIndexDef> indexes;
    TMasterDetailLink current;

    // A local table's indexes; none when its database cannot be read.
    static TMasterDetailTable of(TTable& table);
};

class TfrmMasterDetail : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1054;

    TfrmMasterDetail(TDataSet& master, TMasterDetailTable detail, QWidget* parent = nullptr);
    TfrmMasterDetail(TDataSet& master, TTable& detail, QWidget* parent = nullptr);
    ~TfrmMasterDetail() override;

    TMasterDetailLink link() const;

    QComboBox* indexList() const { return m_indexes; }
    QListWidget* detailList() const { return m_detail; }
    QListWidget* masterList() const { return m_master; }
    QListWidget* joinedList() const { return m_joined; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* clearButton() const { return m_clear; }

    // " -> " between the detail and the master field of a joined entry.
    static QString joined(const QString& detailField, const QString& masterField);

private:
    void fillIndexes();
    void fillFields();
    void joinExisting();
    void addPair();
    void deletePair();
    void clearPairs();
    void enableButtons();

    TDataSet& m_masterDataSet;
    const TMasterDetailTable m_table;
    bool m_masterWasActive = false;
    QList<QStringList> m_indexFields;   // per entry of the index list
    QComboBox* m_indexes = nullptr;
    QListWidget* m_detail = nullptr;
    QListWidget* m_master = nullptr;
    QListWidget* m_joined = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_clear = nullptr;
};

// "Master not assigned" without both datasets; otherwise the dialog, answering the link
// chosen with OK.
std::optional<TMasterDetailLink> editMasterDetail(TDataSet* master, TTable* detail, QWidget* parent = nullptr);
// The same over a table of any engine, described by the caller; `detail` null: none.
std::optional<TMasterDetailLink> editMasterDetail(TDataSet* master, const TMasterDetailTable* detail,
                                                  QWidget* parent = nullptr);
