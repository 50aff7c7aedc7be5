/*
 * Provides the shared part of the designer's dataset panels. It loads a layout by class name,
 * finds the common controls and binds the TVelDsgnPanel connector's callbacks to initPanel, edits,
 * loadFrom, storeInto, createIn and deleteObject. The m_loading flag, set through TLoadingScope
 * while controls are filled, keeps those fills from reporting modifications or being stored back.
 * It also offers an optional SQL editor with a table tree, and a connection and statement test
 * that writes its answer to lbAnswer.
 */
#include "data_ui/dataset_edit_panel.h"

#include "core/error.h"
#include "data/dataset.h"
#include "data/statement_cancel.h"
#include "data/local/local_database.h"
#include "data/sql/sql_error_position.h"
#include "data_ui/ado_connection_window.h"
#include "design/dsgn_panel.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "editor/vel_mw_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

// Sets the panel's loading flag for as long as it lives, also when loading raises.
class TLoadingScope {
public:
    // Keeps the previous flag, so that a nested scope ending restores true rather than false.
    explicit TLoadingScope(TDataSetEditPanel& panel) : m_panel(panel), m_was(panel.m_loading)
    {
        panel.m_loading = true;
    }
    ~TLoadingScope() { m_panel.m_loading = m_was; }

private:
    TDataSetEditPanel& m_panel;
    bool m_was;
};

namespace {

// This entry is inserted at index 0 of the master list with null data and stands for no master.
const QString kNoMaster = QStringLiteral("[ None ]");

// The path of a component as the panels show it: its owners' names up to its document.
QString componentPath(const TComponent* component, const TComponent* document)
{
    // Unnamed owners are skipped and the walk stops at the document: Query1 owned by DM1, which is
    // owned by the document, gives "DM1.Query1".
    QString path = component->name();
    for (const TComponent* owner = component->owner(); owner && owner != document; owner = owner->owner()) {
        if (!owner->name().isEmpty())
            path = owner->name() + QLatin1Char('.') + path;
    }
    return path;
}

// The data sources of a document and of the datamodules it links.
void collectDataSources(const TComponent* root, QList<TDataSource*>& sources)
{
    // Recurses into each linked datamodule; a link without a datamodule adds nothing.
    for (TComponent* component : root->components()) {
        if (auto* source = qobject_cast<TDataSource*>(component))
            sources.append(source);
        else if (auto* link = qobject_cast<TVelDataModuleLink*>(component); link && link->dataModule())
            collectDataSources(link->dataModule(), sources);
    }
}

// Calls a handler when its widget gets the focus or is clicked.
class EnterFilter : public QObject {
public:
    EnterFilter(QWidget* widget, std::function<void()> entered) : QObject(widget), m_entered(std::move(entered))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Always returns false, so the widget still handles the event.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            m_entered();
        return false;
    }

private:
    std::function<void()> m_entered;
};

} // namespace

void TDataSetEditPanel::watchText(QLineEdit* edit, QString& remembered, std::function<void()> changed)
{
    // The text counts as unchanged if only its case differs. `remembered` is held by reference, so
    // it must outlive the edit.
    auto leave = [this, edit, &remembered, changed] {
        if (m_loading || edit->text().compare(remembered, Qt::CaseInsensitive) == 0)
            return;
        remembered = edit->text();
        if (changed)
            changed();
        reportModified();
    };
    // Reports while typing as soon as the text stops being a prefix of the remembered one: with
    // "Orders" remembered, "Ord" waits, while "Ordx" reports and becomes the remembered text.
    // Deleting characters waits for editingFinished.
    connect(edit, &QLineEdit::textEdited, this, [this, &remembered, leave](const QString& text) {
        if (remembered.left(text.size()).compare(text, Qt::CaseInsensitive) != 0)
            leave();
    });
    connect(edit, &QLineEdit::editingFinished, this, leave);
}

void TDataSetEditPanel::watchCombo(QComboBox* combo, QString& remembered, std::function<void()> changed)
{
    watchText(combo->lineEdit(), remembered, changed);
    // A choice from the list takes the same path as finished typing.
    connect(combo, &QComboBox::activated, this, [combo] { emit combo->lineEdit()->editingFinished(); });
}

void TDataSetEditPanel::onEnter(QWidget* widget, std::function<void()> entered)
{
    // An editable combo's focus and clicks land on its line edit, so both widgets get a filter.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        new EnterFilter(combo->lineEdit(), entered);
    // Each filter is a child of its widget and goes with it.
    new EnterFilter(widget, std::move(entered));
}

TDataSetEditPanel::TDataSetEditPanel(const QString& className, const char* masterProperty, QWidget* parent)
    : TVelEditPanel(parent), m_masterProperty(masterProperty), m_connector(new TVelDsgnPanel(components()))
{
    m_connector->setNameUnchecked(QStringLiteral("dsPnl"));
    loadLayout(className);
    edName = control<QLineEdit>("edName");
    cbMaster = control<QComboBox>("cbMaster");
    SpeedButton1 = control<QToolButton>("SpeedButton1");
    btnTest = control<QPushButton>("btnTest");
    lbAnswer = control<QLabel>("lbAnswer");
    // The controls must already be found, since the bindings use them.
    bindConnector();
    bindCommonControls();
}

QString TDataSetEditPanel::uniqueName(TComponent* owner, const QString& base)
{
    // Appends the first free number: with "Query" and "Query1" taken, the answer is "Query2".
    if (!owner->findComponent(base))
        return base;
    for (int number = 1;; ++number) {
        const QString name = base + QString::number(number);
        if (!owner->findComponent(name))
            return name;
    }
}

TDataSet* TDataSetEditPanel::dataSet() const
{
    return m_connector->dataSet();
}

void TDataSetEditPanel::bindConnector()
{
    m_connector->onPanelInit = [this](TVelDsgnPanel*) {
        // Clearing happens under the loading scope, so it reports no modification.
        TLoadingScope loading(*this);
        edName->clear();
        cbMaster->clear();
        lbAnswer->clear();
        m_lastName.clear();
        initPanel();
    };
    m_connector->onComponentToPanel = [this](TVelDsgnPanel*) {
        TDataSet* shown = dataSet();
        // Only datasets this panel edits are loaded.
        if (!shown || !edits(shown))
            return;
        TLoadingScope loading(*this);
        lbAnswer->clear();
        loadFrom(shown);
    };
    m_connector->onPanelToComponent = [this](TVelDsgnPanel*) {
        TDataSet* shown = dataSet();
        // Nothing is stored while controls are being filled, so half-filled values are never
        // written back.
        if (m_loading || !shown || !edits(shown))
            return;
        storeInto(shown);
    };
    // The new object depends only on its owner; the position, size and parent widget are ignored.
    m_connector->onCreateObj = [this](TComponent* owner, QWidget*, int, int, int, int, TComponent*& object) {
        object = createIn(owner);
    };
    m_connector->onDeleteObj = [this](TComponent* object, bool& deleted) { deleteObject(object, deleted); };
    m_connector->onDestroy = [](TVelDsgnPanel*) {};
}

void TDataSetEditPanel::bindCommonControls()
{
    // Reports only when the typed name differs from the last stored one other than in case.
    connect(edName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.compare(m_lastName, Qt::CaseInsensitive) != 0)
            reportModified();
    });
    cbMaster->setToolTip(QStringLiteral("Wich dataset is the master of this"));
    connect(cbMaster, &QComboBox::activated, this, [this] { reportModified(); });
    // Free text that matches no entry is cleared when editing ends, and the change is reported.
    connect(cbMaster->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!m_loading && cbMaster->findText(cbMaster->currentText()) < 0 && !cbMaster->currentText().isEmpty()) {
            cbMaster->setEditText(QString());
            reportModified();
        }
    });
    SpeedButton1->setToolTip(QStringLiteral("Report masterdataset"));
    // The button's checked state is passed to the host as the answer of kSetMainDataSet.
    connect(SpeedButton1, &QToolButton::clicked, this, [this](bool down) {
        if (!m_loading && dataSet()) {
            bool answer = down;
            m_connector->hostQuery(dataSet(), TVelDsgnPanel::kSetMainDataSet, &answer);
        }
    });
    connect(btnTest, &QPushButton::clicked, this, [this] { testConnection(); });
}

void TDataSetEditPanel::reportModified()
{
    if (!m_loading)
        m_connector->modified();
}

void TDataSetEditPanel::chooseConnectionString(QLineEdit* edit)
{
    QString text = edit->text();
    if (!EditConnectionString(text, this))
        return;
    edit->setText(text);
    emit edit->editingFinished();
}

void TDataSetEditPanel::loadCommon(TDataSet* dataSet)
{
    bool editsDataModule = false;
    // The main-dataset button is hidden for a dataset in a datamodule, and is otherwise checked
    // when the dataset is the main one.
    m_connector->hostQuery(dataSet, TVelDsgnPanel::kEditsDataModule, &editsDataModule);
    SpeedButton1->setVisible(!editsDataModule);
    bool isMain = false;
    m_connector->hostQuery(dataSet, TVelDsgnPanel::kIsMainDataSet, &isMain);
    SpeedButton1->setChecked(isMain);
    m_lastName = dataSet->name();
    edName->setText(m_lastName);
    fillMasterList(dataSet);
    TDataSource* master = masterSource(dataSet);
    // The entry is found by its data source; when no entry matches, findData gives -1 and nothing
    // is selected.
    if (master && master->dataSet())
        cbMaster->setCurrentIndex(cbMaster->findData(QVariant::fromValue<QObject*>(master)));
    else
        cbMaster->setCurrentIndex(-1);
    // An editable combo keeps its text without a selection, so the text is cleared too.
    if (cbMaster->currentIndex() < 0)
        cbMaster->setEditText(QString());
}

void TDataSetEditPanel::fillMasterList(TDataSet* dataSet)
{
    cbMaster->clear();
    QList<TDataSource*> sources;
    // Lists the data sources of the document and its linked datamodules, named by their datasets'
    // paths; sources of the dataset itself are left out.
    collectDataSources(dataSet->root(), sources);
    for (TDataSource* source : sources) {
        if (source->dataSet() && source->dataSet() != dataSet)
            cbMaster->addItem(componentPath(source->dataSet(), dataSet->root()), QVariant::fromValue<QObject*>(source));
    }
    cbMaster->insertItem(0, kNoMaster, QVariant::fromValue<QObject*>(nullptr));
}

TDataSource* TDataSetEditPanel::masterSource(TDataSet* dataSet) const
{
    // The master is read through the property named when the panel was made.
    return qobject_cast<TDataSource*>(dataSet->property(m_masterProperty).value<QObject*>());
}

// On a refused name, focus moves to the name and the message shows. With beepOnFailure the error
// ends in a beep; without it, the error is passed on.
void TDataSetEditPanel::storeName(TDataSet* dataSet, bool beepOnFailure)
{
    if (dataSet->name() == edName->text())
        return;
    try {
        dataSet->setName(edName->text());
        m_lastName = dataSet->name();
    } catch (const EVelError& error) {
        edName->setFocus();
        lbAnswer->setText(error.message());
        if (!beepOnFailure)
            throw;
        QApplication::beep();
    }
}

void TDataSetEditPanel::storeMaster(TDataSet* dataSet, bool lookUpText)
{
    int index = cbMaster->currentIndex();
    // When the typed text differs from the selected item, the text decides. Text that matches no
    // item gives -1, and the master is cleared.
    if (lookUpText && (index < 0 || cbMaster->itemText(index) != cbMaster->currentText()))
        index = cbMaster->findText(cbMaster->currentText());
    TDataSource* source = index < 0 ? nullptr : qobject_cast<TDataSource*>(cbMaster->itemData(index).value<QObject*>());
    if (source == masterSource(dataSet))
        return;
    try {
        dataSet->setProperty(m_masterProperty, QVariant::fromValue(source));
        // Reading the property back catches a master the setter did not take without raising.
        if (masterSource(dataSet) != source)
            throw EVelError(QStringLiteral("%1 cannot be the master of %2")
                                .arg(cbMaster->currentText(), dataSet->name()));
    } catch (const EVelError&) {
        cbMaster->setFocus();
        throw;
    }
}

void TDataSetEditPanel::deleteObject(TComponent* object, bool& deleted)
{
    // Only the first data source of the owner that shows the object is found; the source is
    // deleted, then the object. Without one, `deleted` stays as it was.
    TComponent* owner = object->owner();
    if (!owner)
        return;
    for (TComponent* component : owner->components()) {
        auto* source = qobject_cast<TDataSource*>(component);
        if (source && source->dataSet() == object) {
            delete source;
            delete object;
            deleted = true;
            return;
        }
    }
}

void TDataSetEditPanel::setUpSqlEditor()
{
    auto* area = control<QWidget>("SqlArea");
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(area);
    m_sqlEditor = new TVelMWEdit(splitter);
    m_sqlEditor->setObjectName(QStringLiteral("SqlMemo"));
    m_sqlEditor->setHighlighter(QStringLiteral("SQL"));
    m_sqlEditor->setToolTip(QStringLiteral("S.Q.L. script"));
    tvSchema = new QTreeWidget(splitter);
    tvSchema->setObjectName(QStringLiteral("tvSchema"));
    tvSchema->setHeaderLabel(QStringLiteral("Tables"));
    tvSchema->setToolTip(QStringLiteral("Double-click a name to insert it"));
    splitter->addWidget(m_sqlEditor);
    splitter->addWidget(tvSchema);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    // Changes made while loading are neither reported nor passed to sqlChanged.
    m_sqlEditor->setOnChange([this] {
        if (m_loading)
            return;
        reportModified();
        sqlChanged();
    });
    // A table's columns are read the first time it is expanded.
    connect(tvSchema, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { listColumns(item); });
    connect(tvSchema, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { insertSchemaName(item); });
}

void TDataSetEditPanel::loadSql(const QString& text)
{
    m_sqlEditor->setText(text);
}

QString TDataSetEditPanel::sqlText() const
{
    return m_sqlEditor->getText();
}

bool TDataSetEditPanel::testConnection()
{
    TDataSet* shown = dataSet();
    if (!shown)
        return false;
    reportModified();
    std::shared_ptr<TLocalDatabase> database;
    QStringList tables;
    try {
        // A failure to connect or to list the tables is shown and ends the test.
        database = openConnection();
        tables = database->tableNames();
    } catch (const EVelError& error) {
        showFailure(error.message());
        return false;
    }
    lbAnswer->setText(tr("Connected: the database has %n table(s).", nullptr, int(tables.size())));
    if (tvSchema)
        fillSchema(database, tables);
    // The statement is tried only when there is an SQL editor with some text in it.
    return !m_sqlEditor || sqlText().trimmed().isEmpty() || testStatement(shown);
}

bool TDataSetEditPanel::testStatement(TDataSet* shown)
{
    // Closing and opening runs the statement again; a dataset that was closed is closed again, and
    // one that was open stays open.
    const bool wasActive = shown->active();
    try {
        shown->close();
        shown->open();
        const int columns = shown->fieldCount();
        if (!wasActive)
            shown->close();
        lbAnswer->setText(lbAnswer->text() + QLatin1Char(' ')
                          + tr("The statement gives %n column(s).", nullptr, columns));
        return true;
    } catch (const EVelError& error) {
        showFailure(error.message());
        const int offset = sqlerrors::errorOffset(error.message(), sqlText());
        if (offset >= 0) {
            // Scintilla positions count bytes; the offset counts characters.
            const QString before = sqlText().left(offset);
            const int line = int(before.count(QLatin1Char('\n')));
            const int index = int(offset - (before.lastIndexOf(QLatin1Char('\n')) + 1));
            m_sqlEditor->setCursorPosition(line, index);
            m_sqlEditor->setFocus();
        }
        return false;
    }
}

void TDataSetEditPanel::showFailure(const QString& message)
{
    // A stop by the person shows only "Cancelled." and no message box.
    if (statementcancel::workStopped()) {
        lbAnswer->setText(tr("Cancelled."));
        return;
    }
    const QString name = dataSet() ? dataSet()->name() : QString();
    // The dataset's name is put in front unless the message already holds it; an empty name is
    // always contained, so the message then stands as it is.
    const QString text = message.contains(name) ? message : name + QStringLiteral(": ") + message;
    lbAnswer->setText(text);
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Test connection"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("connectionFailure"));
    // The box is window-modal and does not block here; it deletes itself when closed.
    box->open();
}

void TDataSetEditPanel::fillSchema(const std::shared_ptr<TLocalDatabase>& database, const QStringList& tables)
{
    tvSchema->clear();
    // The database is kept so that expanding a table reuses this connection.
    m_schemaDatabase = database;
    for (const QString& table : tables) {
        auto* item = new QTreeWidgetItem(tvSchema, {table});
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void TDataSetEditPanel::listColumns(QTreeWidgetItem* table)
{
    // Only top-level items with no children yet are filled, so each table is read at most once per
    // fill.
    if (table->parent() || table->childCount() > 0)
        return;
    try {
        // Opens a connection of its own when no test has left one.
        if (!m_schemaDatabase)
            m_schemaDatabase = openConnection();
        const auto cursor = m_schemaDatabase->openTable(table->text(0), {}, {});
        for (const auto& def : cursor->fieldDefs())
            new QTreeWidgetItem(table, {def.name});
    } catch (const EVelError& error) {
        lbAnswer->setText(error.message());
    }
    // A table that failed or has no columns loses its expand indicator.
    if (table->childCount() == 0)
        table->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TDataSetEditPanel::insertSchemaName(QTreeWidgetItem* item)
{
    if (!m_sqlEditor)
        return;
    // The name replaces the editor's selection, or is inserted at the cursor when nothing is
    // selected.
    m_sqlEditor->setSelText(item->text(0));
    m_sqlEditor->setFocus();
}
