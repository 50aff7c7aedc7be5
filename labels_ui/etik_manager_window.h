// TfrmVelEtikManager: the label manager. Groups of label sheet definitions in a drop-down
// with a name field to add, delete (and rename) groups; the sorted definitions of the
// group with an information box; add, edit and delete for definitions. Every change is
// written to the definitions file at once; OK and Cancel only decide whether the selected
// definition is to be applied to a report.
#pragma once

#include "labels/etik_repository.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmVelEtikManager : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1060;
    explicit TfrmVelEtikManager(TVelEtikRepository& repository, QWidget* parent = nullptr);

    // The definition selected when the window closed (or now).
    std::optional<TVelEtikInfo> selectedDefinition() const;

    QComboBox* groupList() const { return m_groups; }
    QLineEdit* groupNameEdit() const { return m_groupName; }
    QPushButton* addGroupButton() const { return m_addGroup; }
    QPushButton* deleteGroupButton() const { return m_deleteGroup; }
    QPushButton* renameGroupButton() const { return m_renameGroup; }
    QListWidget* definitionList() const { return m_definitions; }
    QPushButton* addDefinitionButton() const { return m_addDefinition; }
    QPushButton* editDefinitionButton() const { return m_editDefinition; }
    QPushButton* deleteDefinitionButton() const { return m_deleteDefinition; }
    QCheckBox* millimetresBox() const { return m_millimetres; }
    QString informationText() const;

    // Opens the label definition window on a definition; answers the edited one, or
    // nothing on Cancel. Tests replace it.
    using DefinitionEditor = std::function<std::optional<TVelEtikInfo>(const TVelEtikInfo& info, bool millimetres)>;
    void setDefinitionEditor(DefinitionEditor editor) { m_editor = std::move(editor); }

private:
    void fillGroups(const QString& select);
    void groupChosen();
    void groupNameTyped();
    void addGroup();
    void deleteGroup();
    void renameGroup();
    void fillDefinitions(const QUuid& select = {});
    void showInformation();
    void addDefinition();
    void editDefinition();
    void deleteDefinition();
    void enableDefinitionButtons();
    std::optional<TVelEtikRepository::Group> currentGroup() const;
    void showProblem();

    TVelEtikRepository& m_repository;
    QList<TVelEtikInfo> m_shown;
    DefinitionEditor m_editor;
    QComboBox* m_groups = nullptr;
    QLineEdit* m_groupName = nullptr;
    QPushButton* m_addGroup = nullptr;
    QPushButton* m_deleteGroup = nullptr;
    QPushButton* m_renameGroup = nullptr;
    QListWidget* m_definitions = nullptr;
    QPushButton* m_addDefinition = nullptr;
    QPushButton* m_editDefinition = nullptr;
    QPushButton* m_deleteDefinition = nullptr;
    QCheckBox* m_millimetres = nullptr;
    QLabel* m_information = nullptr;
};
