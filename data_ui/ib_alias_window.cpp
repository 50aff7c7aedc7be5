/*
 * Edits the Interbase database aliases held by a TDMAlias: the one passed in, or the module
 * returned by ibaliases::dataModule() when none is given. The tree shows one child item per alias
 * under a "Databases" root, and each child stores its TIBDatabase in column 0 under Qt::UserRole.
 * Selecting an item fills the edit page through loadPage. From then on every control change goes
 * through pageChanged, which writes straight into that database object, marks the alias module
 * modified and enables Save. The m_loading flag stops loadPage's own control updates from being
 * written back.
 */
#include "data_ui/ib_alias_window.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/firebird/ib_alias.h"
#include "data/firebird/ib_database.h"
#include "data/local/local_database.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A null item, or an item with no stored database object such as the root, gives nullptr.
TIBDatabase* databaseOf(const QTreeWidgetItem* item)
{
    return item ? qobject_cast<TIBDatabase*>(item->data(0, Qt::UserRole).value<QObject*>()) : nullptr;
}

} // namespace

// The controls must exist before fillTree and selectionChanged run; selectionChanged then sets the
// starting state of Delete and the page.
TfrmVelIBAlias::TfrmVelIBAlias(TDMAlias* aliases, QWidget* parent)
    : QMainWindow(parent), m_aliases(aliases ? aliases : ibaliases::dataModule())
{
    setObjectName(QStringLiteral("frmVelIBAlias"));
    setWindowTitle(tr("Report Velmor Interbase Alias administrator"));
    createControls();
    fillTree();
    selectionChanged();
    resize(640, 380);
}

void TfrmVelIBAlias::createControls()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    miSave = file->addAction(tr("Save"), this, [this] { save(); });
    miSave->setObjectName(QStringLiteral("miSave"));
    miSave->setShortcut(QKeySequence::Save);
    miSave->setEnabled(false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* splitter = new QSplitter(central);
    Tree = new QTreeWidget(splitter);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    Pages = new QStackedWidget(splitter);
    Pages->setObjectName(QStringLiteral("Pages"));
    EmptyPage = new QWidget(Pages);
    EmptyPage->setObjectName(QStringLiteral("EmptyPage"));
    IBPage = new QWidget(Pages);
    IBPage->setObjectName(QStringLiteral("IBPage"));
    Pages->addWidget(EmptyPage);
    Pages->addWidget(IBPage);
    splitter->setStretchFactor(1, 1);

    auto* form = new QFormLayout(IBPage);
    edIBName = new QLineEdit(IBPage);
    edIBName->setObjectName(QStringLiteral("edIBName"));
    form->addRow(tr("Name"), edIBName);
    auto* databaseRow = new QHBoxLayout;
    edIBDatabase = new QLineEdit(IBPage);
    edIBDatabase->setObjectName(QStringLiteral("edIBDatabase"));
    auto* browse = new QPushButton(QStringLiteral("..."), IBPage);
    browse->setObjectName(QStringLiteral("btnIBDatabase"));
    // The button is sized to fit four dots plus 16 pixels of padding.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    databaseRow->addWidget(edIBDatabase, 1);
    databaseRow->addWidget(browse);
    form->addRow(tr("Database"), databaseRow);
    cbIBLoginPrompt = new QCheckBox(tr("Login prompt"), IBPage);
    cbIBLoginPrompt->setObjectName(QStringLiteral("cbIBLoginPrompt"));
    form->addRow(QString(), cbIBLoginPrompt);
    IBParameters = new QPlainTextEdit(IBPage);
    IBParameters->setObjectName(QStringLiteral("IBParameters"));
    form->addRow(tr("Parameters"), IBParameters);
    auto* testRow = new QHBoxLayout;
    btnTest = new QPushButton(tr("Test connection"), IBPage);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    lbAnswer = new QLabel(IBPage);
    lbAnswer->setObjectName(QStringLiteral("lbAnswer"));
    lbAnswer->setWordWrap(true);
    lbAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    testRow->addWidget(btnTest);
    testRow->addWidget(lbAnswer, 1);
    form->addRow(QString(), testRow);

    auto* buttons = new QHBoxLayout;
    BtnAdd = new QPushButton(tr("Add"), central);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    btnDelete = new QPushButton(tr("Delete"), central);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    buttons->addWidget(BtnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // textEdited fires only on user typing, but toggled and textChanged also fire on programmatic
    // changes, which is why pageChanged checks m_loading.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { addAlias(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteAlias(); });
    connect(browse, &QPushButton::clicked, this, [this] { browseDatabase(); });
    connect(btnTest, &QPushButton::clicked, this, [this] { testConnection(); });
    connect(edIBName, &QLineEdit::textEdited, this, [this] { pageChanged(); });
    connect(edIBDatabase, &QLineEdit::textEdited, this, [this] { pageChanged(); });
    connect(cbIBLoginPrompt, &QCheckBox::toggled, this, [this] { pageChanged(); });
    connect(IBParameters, &QPlainTextEdit::textChanged, this, [this] { pageChanged(); });
}

void TfrmVelIBAlias::fillTree()
{
    Tree->clear();
    // Tree->clear() has already deleted the previous root and its children, so m_root is replaced
    // here.
    m_root = new QTreeWidgetItem(Tree, {tr("Databases")});
    if (m_aliases) {
        for (TIBDatabase* database : m_aliases->databases()) {
            // Tagging each listed database lets selectedDatabase accept it.
            database->setTag(TDMAlias::kAliasTag);
            auto* item = new QTreeWidgetItem(m_root, {database->name()});
            item->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(database));
        }
    }
    m_root->setExpanded(true);
}

TIBDatabase* TfrmVelIBAlias::selectedDatabase() const
{
    TIBDatabase* database = databaseOf(Tree->currentItem());
    // An object without kAliasTag counts as no selection, so Delete and the edit page stay off for
    // it.
    return database && database->tag() == TDMAlias::kAliasTag ? database : nullptr;
}

void TfrmVelIBAlias::selectionChanged()
{
    TIBDatabase* database = selectedDatabase();
    btnDelete->setEnabled(database != nullptr);
    Pages->setCurrentWidget(database ? IBPage : EmptyPage);
    if (database)
        loadPage(database);
}

void TfrmVelIBAlias::loadPage(TIBDatabase* database)
{
    // setChecked and setPlainText below emit signals that reach pageChanged; the flag makes it
    // return early until loading is done.
    m_loading = true;
    // Clears the red style left by a rejected rename on the previously shown alias.
    edIBName->setStyleSheet(QString());
    edIBName->setText(database->name());
    edIBDatabase->setText(database->databaseName());
    cbIBLoginPrompt->setChecked(database->loginPrompt());
    IBParameters->setPlainText(database->params()->text());
    lbAnswer->clear();
    m_loading = false;
}

void TfrmVelIBAlias::pageChanged()
{
    TIBDatabase* database = selectedDatabase();
    if (m_loading || !database)
        return;
    // setName runs only when the name text differs, so edits to other controls do not retry a
    // rejected rename. The tree item always shows the name the database actually holds.
    try {
        if (database->name() != edIBName->text())
            database->setName(edIBName->text());
        Tree->currentItem()->setText(0, database->name());
        edIBName->setStyleSheet(QString());
    } catch (const EVelError& error) {
        edIBName->setStyleSheet(QStringLiteral("QLineEdit { background: #ff8080; }"));
        edIBName->setToolTip(error.message());
    }
    database->setDatabaseName(edIBDatabase->text());
    database->setLoginPrompt(cbIBLoginPrompt->isChecked());
    if (database->params()->text() != IBParameters->toPlainText())
        database->params()->setText(IBParameters->toPlainText());
    m_aliases->setModified(true);
    miSave->setEnabled(true);
}

void TfrmVelIBAlias::addAlias()
{
    if (!m_aliases)
        return;
    // addAlias may return nullptr, and then the tree is left unchanged.
    TIBDatabase* database = m_aliases->addAlias();
    if (!database)
        return;
    auto* item = new QTreeWidgetItem(m_root, {database->name()});
    item->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(database));
    m_root->setExpanded(true);
    // Making the new item current fires currentItemChanged, so selectionChanged loads its page.
    Tree->setCurrentItem(item);
    m_aliases->setModified(true);
    miSave->setEnabled(true);
}

void TfrmVelIBAlias::deleteAlias()
{
    TIBDatabase* database = selectedDatabase();
    if (!database)
        return;
    QTreeWidgetItem* item = Tree->currentItem();
    // The selection moves to the root before the item is deleted, so selectionChanged switches to
    // the empty page while the old item still exists.
    Tree->setCurrentItem(m_root);
    delete item;
    m_aliases->deleteAlias(database);
}

bool TfrmVelIBAlias::save()
{
    if (!m_aliases)
        return false;
    try {
        // If saving throws, the message is shown in a box and Save stays enabled.
        m_aliases->save();
    } catch (const EVelError& error) {
        QMessageBox::critical(this, windowTitle(), error.message());
        return false;
    }
    miSave->setEnabled(false);
    return true;
}

bool TfrmVelIBAlias::testConnection()
{
    TIBDatabase* database = selectedDatabase();
    if (!database)
        return false;
    try {
        const auto connection = database->connection();
        const int tables = int(connection->tableNames().size());
        // tr's third argument fills %n and picks the plural form; for example, 3 tables gives "3
        // table(s)".
        lbAnswer->setText(tr("Connected: the database has %n table(s).", nullptr, tables));
        return true;
    } catch (const EVelError& error) {
        // The failure is shown in the label, prefixed with the alias name.
        lbAnswer->setText(database->name() + QStringLiteral(": ") + error.message());
        return false;
    }
}

void TfrmVelIBAlias::browseDatabase()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Database"), edIBDatabase->text(),
                                                      tr("Interbase Database (*.gdb);;All files (*)"));
    // An empty result means the dialog was cancelled, so the field is left as it was.
    if (file.isEmpty())
        return;
    edIBDatabase->setText(file);
    // setText does not emit textEdited, so the new path is written to the database by calling
    // pageChanged directly.
    pageChanged();
}

void ShowIBAliasManager()
{
    // One window is kept per process: the QPointer becomes null when the window is destroyed, and
    // the next call then creates a new one. The window has no parent, and closing it does not quit
    // the application.
    static QPointer<TfrmVelIBAlias> window;
    if (!window) {
        window = new TfrmVelIBAlias();
        window->setAttribute(Qt::WA_QuitOnClose, false);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
