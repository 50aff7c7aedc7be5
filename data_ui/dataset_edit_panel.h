// TDataSetEditPanel: what the six dataset editor panels share. The name edit, the master
// data source list, the primary-dataset toggle, the connector and its loading flag; for
// the panels with a statement, the SQL editor with the tables and columns of the
// connected database beside it; and the "Test connection" button, which opens the
// connection the panel shows and says what the engine answered.
#pragma once

#include "design/edit_panel.h"

#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TComponent;
class TDataSet;
class TDataSource;
class TLocalDatabase;
class TVelDsgnPanel;
class TVelMWEdit;

class TDataSetEditPanel : public TVelEditPanel {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1051;
    TVelDsgnPanel* connector() const { return m_connector; }
    TDataSet* dataSet() const;

    // Opens the connection the panel shows (and, with a statement, runs it); shows the
    // engine's answer beside the button, and a failure also in a message naming the
    // dataset. False on failure.
    bool testConnection();
    // The SQL editor, or null for panels without a statement.
    TVelMWEdit* sqlEditor() const { return m_sqlEditor; }

protected:
    // `masterProperty` is the published property through which the dataset names its
    // master data source.
    TDataSetEditPanel(const QString& className, const char* masterProperty, QWidget* parent);

    template <class Widget>
    Widget* control(const char* name) const
    {
        auto* widget = findChild<Widget*>(QLatin1String(name));
        Q_ASSERT(widget);
        return widget;
    }

    // The handlers every panel implements through its connector.
    virtual void initPanel() {}
    virtual bool edits(const TDataSet* dataSet) const = 0;
    virtual void loadFrom(TDataSet* dataSet) = 0;
    virtual void storeInto(TDataSet* dataSet) = 0;
    virtual TDataSet* createIn(TComponent* owner) = 0;
    virtual void deleteObject(TComponent* object, bool& deleted);
    // The connection the panel's controls name; raises EVelError with the engine's message.
    virtual std::shared_ptr<TLocalDatabase> openConnection() = 0;

    void reportModified();
    bool isLoading() const { return m_loading; }

    // The remember-and-compare rule of the connection and table boxes: a change that
    // leaves the text a beginning of the remembered one waits for the box to be left;
    // any other change (or leaving the box with another text) remembers the new text,
    // runs `changed` and reports Modified.
    void watchText(QLineEdit* edit, QString& remembered, std::function<void()> changed = {});
    void watchCombo(QComboBox* combo, QString& remembered, std::function<void()> changed = {});
    // Runs `entered` whenever the user enters the control (focus or a click).
    void onEnter(QWidget* widget, std::function<void()> entered);

    // Opens the ADO connection set-up window on the edit's string; a confirmed string
    // replaces it and counts as leaving the edit.
    void chooseConnectionString(QLineEdit* edit);

    // Name, primary-dataset toggle and master list, for loadFrom.
    void loadCommon(TDataSet* dataSet);
    // Renames the dataset to edName; a failure beeps and goes on (table panels) or
    // focuses edName and passes the error on.
    void storeName(TDataSet* dataSet, bool beepOnFailure);
    // Writes the chosen master data source (a typed text is looked up when `lookUpText`).
    void storeMaster(TDataSet* dataSet, bool lookUpText);
    TDataSource* masterSource(TDataSet* dataSet) const;

    // The SQL editor goes into the placeholder "SqlArea" beside the schema tree.
    void setUpSqlEditor();
    void loadSql(const QString& text);
    QString sqlText() const;
    // Called when the editor text changes outside loading (after Modified).
    virtual void sqlChanged() {}

    // The base when no component of the owner has it, else the base followed by 1, 2, ...
    static QString uniqueName(TComponent* owner, const QString& base);
    // A new dataset of class T named from `base`, with a data source "Ds<n>" over it.
    template <class T>
    static T* newDataSet(TComponent* owner, const QString& base);
    // The first dataset of class T that `owner` holds, or null.
    template <class T>
    static T* firstOf(TComponent* owner);

    QLineEdit* edName;
    QComboBox* cbMaster;
    QToolButton* SpeedButton1;
    QPushButton* btnTest;
    QLabel* lbAnswer;
    QTreeWidget* tvSchema = nullptr;

private:
    void bindConnector();
    void bindCommonControls();
    void fillMasterList(TDataSet* dataSet);
    void fillSchema(const std::shared_ptr<TLocalDatabase>& database, const QStringList& tables);
    void listColumns(QTreeWidgetItem* table);
    void insertSchemaName(QTreeWidgetItem* item);
    bool testStatement(TDataSet* dataSet);
    void showFailure(const QString& message);

    const char* m_masterProperty;
    TVelDsgnPanel* m_connector;
    TVelMWEdit* m_sqlEditor = nullptr;
    std::shared_ptr<TLocalDatabase> m_schemaDatabase;
    QString m_lastName;
    bool m_loading = false;

    friend class TLoadingScope;
};

#include "core/component.h"
#include "data/data_source.h"

template <class T>
T* TDataSetEditPanel::newDataSet(TComponent* owner, const QString& base)
{
    auto* dataSet = new T(owner);
    dataSet->setNameUnchecked(uniqueName(owner, base));
    auto* source = new TDataSource(owner);
    source->setNameUnchecked(uniqueName(owner, QStringLiteral("Ds")));
    source->setDataSet(dataSet);
    return dataSet;
}

template <class T>
T* TDataSetEditPanel::firstOf(TComponent* owner)
{
    for (TComponent* component : owner->components()) {
        if (auto* found = qobject_cast<T*>(component))
            return found;
    }
    return nullptr;
}
