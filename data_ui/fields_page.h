// TFieldsPage: the "&Fields" page of the database manager. It edits the fields of one
// dataset: default fields (made by the dataset when it opens, not stored) or persistent
// fields (owned by the report document or datamodule and stored with it), hidden fields
// and adding them back, display label, format and precision, lookup fields and their
// link, and it is where fields are dragged from onto report bands. Every edit is one
// command that the manager pushes on its target's undo stack.
#pragma once

#include "data/field_types.h"
#include "data_ui/field_drop.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QUndoCommand;
class TComponent;
class TDataSet;
class TField;

class TFieldsPage : public QWidget {
    Q_OBJECT
public:
    explicit TFieldsPage(QWidget* parent = nullptr);

    // Takes each edit to the target's undo stack.
    using Push = std::function<void(QUndoCommand* command)>;
    void setPush(Push push) { m_push = std::move(push); }
    // Asks the page's yes/no questions (hiding a field that controls print).
    using Confirm = std::function<bool(const QString& question)>;
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    // Lists the dataset's fields (none: an empty page). Errors reading the dataset's
    // columns are shown; the lists keep what could be filled.
    void loadFields(TDataSet* dataSet);
    TDataSet* dataSet() const { return m_dataSet; }
    // The field object of the selected entry; none with default fields.
    TField* currentField() const;
    QStringList fieldEntries() const;
    QStringList hiddenFields() const;

    // The edits, as the page's controls make them.
    void setDefaultFields(bool useDefault);
    void hideSelected();
    void addHiddenField(const QString& fieldName);
    // Asks for the name, type and size in the lookup field dialog.
    void addLookupFieldFromDialog();
    TField* addLookupField(const QString& fieldName, TFieldType type, int size);
    void setDisplayLabel(const QString& label);
    void setDisplayFormat(const QString& format);
    void setPrecision(int precision);
    // The lookup link of the selected lookup field; `lookupDataSet` by its component path.
    void setKeyFields(const QString& fields);
    void setLookupDataSet(const QString& path);
    void setLookupKeyFields(const QString& fields);
    void setLookupResultField(const QString& field);

    // The caption choice of "Drag && Drop" (fielddrop::Caption).
    fielddrop::Caption dragCaption() const;
    // What a drag carries: the selected entries in list order (the current one when none is selected).
    QList<fielddrop::DraggedField> draggedFields() const;
    // Installs the design windows' drag hooks for drags from this page; `targetRoot`
    // answers the document whose fields the manager edits.
    void installDragHooks(std::function<const TComponent*()> targetRoot);

private:
    QWidget* createSettingsPage();
    QWidget* createLinkPage();
    QWidget* createNewFieldsPage();
    QWidget* createDragDropPage();
    // Runs `change` on the dataset's fields as one step; the page is read again after.
    // Controls in `clearedUsers` lose their data field in the same step.
    bool edit(const QString& text, const std::function<void()>& change, const QString& mergeKey = {},
              const QList<TComponent*>& clearedUsers = {});
    void reload();
    void editLink(const QString& text, const std::function<void(TField* field)>& set);
    void fieldSelected();
    void showLink();
    void fillLookupFields(TDataSet* lookupDataSet, TField* field);
    void refreshAddField();
    void showSubPage(QWidget* page, bool visible);
    void refreshEnabled();
    TField* fieldOfEntry(const QListWidgetItem* item) const;
    QList<std::pair<QString, TDataSet*>> lookupDataSets() const;
    TField* editedField() const;
    bool isDefaultMode() const;

    QPointer<TDataSet> m_dataSet;
    Push m_push;
    Confirm m_confirm;
    int m_lock = 0;

    QCheckBox* m_default = nullptr;
    QListWidget* m_fields = nullptr;
    QToolButton* m_hide = nullptr;
    QToolButton* m_lookUp = nullptr;
    QTabWidget* m_settings = nullptr;
    QWidget* m_settingsPage = nullptr;
    QWidget* m_linkPage = nullptr;
    QWidget* m_newFieldsPage = nullptr;
    QWidget* m_dragDropPage = nullptr;
    QLineEdit* m_displayLabel = nullptr;
    QLineEdit* m_displayFormat = nullptr;
    QSpinBox* m_precision = nullptr;
    QLabel* m_displayLabelLabel = nullptr;
    QLabel* m_displayFormatLabel = nullptr;
    QLabel* m_precisionLabel = nullptr;
    QComboBox* m_keyFields = nullptr;
    QComboBox* m_lookupDataSets = nullptr;
    QComboBox* m_lookupKeys = nullptr;
    QComboBox* m_resultField = nullptr;
    QListWidget* m_hidden = nullptr;
    QButtonGroup* m_dragType = nullptr;
};
