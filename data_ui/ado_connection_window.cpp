/*
 * A dialog for editing an ADO connection string in one of two forms: a plain connection string, or
 * a datalink file stored as the FILE NAME= prefix followed by a path. The string can be typed or
 * built from a group of fields. There, a combo box lists installed ODBC drivers and data sources,
 * each item carrying a two-entry list of its kind and name, and Use turns the choice and field
 * values into a string. Loading a string fills those fields back from it, and the test button
 * opens the connection and reports the table count or the error. EditConnectionString shows the
 * dialog modally and writes back only on accept.
 */
#include "data_ui/ado_connection_window.h"

#include "core/error.h"
#include "core/help_request.h"
#include "data/engine_connections.h"
#include "data/local/local_database.h"
#include "data/odbc/odbc_sources.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A string that starts with this prefix, matched with case, is read as a datalink file path rather
// than as a connection string.
const QString kFileName = QStringLiteral("FILE NAME=");
// The entries of the source list: a driver's data is "DRIVER", a data source's "DSN".
const QString kDriver = QStringLiteral("DRIVER");
const QString kDataSource = QStringLiteral("DSN");

} // namespace

TfrmADOConnectionSetup::TfrmADOConnectionSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmADOConnectionSetup"));
    setWindowTitle(tr("ADO connection setup"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    createControls();
    // The controls must exist before the sources fill cbSource and before applyOption reads the
    // radio buttons.
    fillSources();
    applyOption();
}

void TfrmADOConnectionSetup::createControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGridLayout;
    rbConnectionStr = new QRadioButton(tr("Connection string"), this);
    rbConnectionStr->setObjectName(QStringLiteral("rbConnectionStr"));
    edConnectionStr = new QLineEdit(this);
    edConnectionStr->setObjectName(QStringLiteral("edConnectionStr"));
    edConnectionStr->setMinimumWidth(420);
    btnBuild = new QPushButton(QStringLiteral("..."), this);
    btnBuild->setObjectName(QStringLiteral("btnBuild"));
    btnBuild->setToolTip(tr("Build the string from a driver or data source"));
    rbDataLinkFile = new QRadioButton(tr("Datalink file"), this);
    rbDataLinkFile->setObjectName(QStringLiteral("rbDataLinkFile"));
    edDataLinkFile = new QLineEdit(this);
    edDataLinkFile->setObjectName(QStringLiteral("edDataLinkFile"));
    btnDataLinkFile = new QPushButton(QStringLiteral("..."), this);
    btnDataLinkFile->setObjectName(QStringLiteral("btnDataLinkFile"));
    // Both browse buttons are sized to the width of four dots plus a margin, so they stay narrow
    // beside their edits.
    for (QPushButton* button : {btnBuild, btnDataLinkFile})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // Each radio button spans both columns of its row, and its edit and button share the row
    // below.
    options->addWidget(rbConnectionStr, 0, 0, 1, 2);
    options->addWidget(edConnectionStr, 1, 0);
    options->addWidget(btnBuild, 1, 1);
    options->addWidget(rbDataLinkFile, 2, 0, 1, 2);
    options->addWidget(edDataLinkFile, 3, 0);
    options->addWidget(btnDataLinkFile, 3, 1);
    layout->addLayout(options);

    gbBuilder = new QGroupBox(tr("Driver or data source"), this);
    gbBuilder->setObjectName(QStringLiteral("gbBuilder"));
    auto* form = new QFormLayout(gbBuilder);
    cbSource = new QComboBox(gbBuilder);
    cbSource->setObjectName(QStringLiteral("cbSource"));
    form->addRow(tr("Source"), cbSource);
    // Creates each builder field inside the group box and stores its pointer in the member passed
    // by reference.
    auto addField = [&](QLineEdit*& edit, const char* name, const QString& caption) {
        edit = new QLineEdit(gbBuilder);
        edit->setObjectName(QLatin1String(name));
        form->addRow(caption, edit);
    };
    addField(edServer, "edServer", tr("Server"));
    addField(edPort, "edPort", tr("Port"));
    addField(edDatabase, "edDatabase", tr("Database"));
    addField(edUser, "edUser", tr("User"));
    addField(edPassword, "edPassword", tr("Password"));
    edPassword->setEchoMode(QLineEdit::Password);
    auto* use = new QPushButton(tr("&Use"), gbBuilder);
    use->setObjectName(QStringLiteral("btnUse"));
    form->addRow(QString(), use);
    layout->addWidget(gbBuilder);

    auto* test = new QHBoxLayout;
    btnTest = new QPushButton(tr("Test connection"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    lbAnswer = new QLabel(this);
    lbAnswer->setObjectName(QStringLiteral("lbAnswer"));
    lbAnswer->setWordWrap(true);
    // The answer is selectable, so an engine's error message can be copied.
    lbAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    test->addWidget(btnTest);
    test->addWidget(lbAnswer, 1);
    layout->addLayout(test);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole)->setObjectName(QStringLiteral("btnHelp"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { helprequest::show(kHelpContext); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // QRadioButtons with the same parent are auto-exclusive, so watching one button's toggled
    // signal catches every switch between the two forms.
    connect(rbConnectionStr, &QRadioButton::toggled, this, [this] { applyOption(); });
    // This button only shows or hides the builder group; building happens on Use.
    connect(btnBuild, &QPushButton::clicked, this, [this] { gbBuilder->setVisible(!gbBuilder->isVisible()); });
    connect(use, &QPushButton::clicked, this, [this] { buildFromFields(); });
    connect(btnDataLinkFile, &QPushButton::clicked, this, [this] { browseFile(); });
    connect(btnTest, &QPushButton::clicked, this, [this] { testConnection(); });
    // Checking after the connections are made fires toggled, so the enabled states are set at
    // once.
    rbConnectionStr->setChecked(true);
}

void TfrmADOConnectionSetup::fillSources()
{
    cbSource->clear();
    for (const QString& driver : odbcsources::installedDrivers())
        cbSource->addItem(tr("Driver: %1").arg(driver), QStringList{kDriver, driver});
    for (const odbcsources::DataSource& source : odbcsources::dataSources())
        cbSource->addItem(tr("Data source: %1 (%2)").arg(source.name, source.driver),
                          QStringList{kDataSource, source.name});
}

void TfrmADOConnectionSetup::applyOption()
{
    // Only one group of controls is enabled at a time: either the string edit with its builder, or
    // the datalink file edit with its button.
    const bool string = rbConnectionStr->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(edConnectionStr), static_cast<QWidget*>(btnBuild),
                            static_cast<QWidget*>(gbBuilder)})
        widget->setEnabled(string);
    edDataLinkFile->setEnabled(!string);
    btnDataLinkFile->setEnabled(!string);
}

void TfrmADOConnectionSetup::setConnectionString(const QString& connectionString)
{
    if (connectionString.startsWith(kFileName)) {
        rbDataLinkFile->setChecked(true);
        // The path is the text after the prefix, cut to at most 255 characters.
        edDataLinkFile->setText(connectionString.mid(kFileName.size(), 255));
        edConnectionStr->clear();
    } else {
        rbConnectionStr->setChecked(true);
        edConnectionStr->setText(connectionString);
        // The string is read from its start (driver and server first).
        edConnectionStr->setCursorPosition(0);
        // The builder fields and the source choice are refilled from the string, so Use starts
        // from what was loaded.
        fillFields(connectionString);
    }
    applyOption();
    // An earlier test's answer no longer applies to the new string.
    lbAnswer->clear();
}

QString TfrmADOConnectionSetup::connectionString() const
{
    // The checked radio button, not which edit holds text, decides which form is returned.
    return rbDataLinkFile->isChecked() ? kFileName + edDataLinkFile->text() : edConnectionStr->text();
}

void TfrmADOConnectionSetup::fillFields(const QString& connectionString)
{
    // All fields are cleared first, so a key absent from the string leaves its field empty instead
    // of keeping an earlier value.
    for (QLineEdit* edit : {edServer, edPort, edDatabase, edUser, edPassword})
        edit->clear();
    const QList<QPair<QString, QLineEdit*>> keys{
        {QStringLiteral("SERVER"), edServer},     {QStringLiteral("PORT"), edPort},
        {QStringLiteral("DATABASE"), edDatabase}, {QStringLiteral("UID"), edUser},
        {QStringLiteral("PWD"), edPassword}};
    for (const auto& [key, value] : odbcsources::parseConnectionString(connectionString)) {
        // Keys match without regard to case; DRIVER and DSN select a source entry instead of
        // filling a field.
        if (!key.compare(kDriver, Qt::CaseInsensitive) || !key.compare(kDataSource, Qt::CaseInsensitive)) {
            // The key is upper-cased to match the kind stored in the item data. A driver or data
            // source missing from the list leaves the selection unchanged.
            const int index = cbSource->findData(QStringList{key.toUpper(), value});
            if (index >= 0)
                cbSource->setCurrentIndex(index);
            continue;
        }
        for (const auto& [name, edit] : keys) {
            // Keys other than the five listed here and DRIVER or DSN are ignored.
            if (!key.compare(name, Qt::CaseInsensitive))
                edit->setText(value);
        }
    }
}

void TfrmADOConnectionSetup::buildFromFields()
{
    const QStringList source = cbSource->currentData().toStringList();
    // With an empty list and no selection, the current data is not a two-entry list, so nothing is
    // built.
    if (source.size() != 2)
        return;
    const odbcsources::Attributes attributes{
        {QStringLiteral("SERVER"), edServer->text()}, {QStringLiteral("PORT"), edPort->text()},
        {QStringLiteral("DATABASE"), edDatabase->text()}, {QStringLiteral("UID"), edUser->text()},
        {QStringLiteral("PWD"), edPassword->text()}};
    // The source name goes in with a flag telling whether it names a data source rather than a
    // driver, and the built string then becomes the selected form.
    edConnectionStr->setText(odbcsources::buildConnectionString(source[1], source[0] == kDataSource, attributes));
    rbConnectionStr->setChecked(true);
}

void TfrmADOConnectionSetup::browseFile()
{
    // The file dialog opens in the folder of the path already entered.
    const QString directory = QFileInfo(edDataLinkFile->text()).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, tr("Datalink file"), directory,
                                                      tr("ODBC file data sources (*.dsn);;All files (*)"));
    // A cancelled file dialog returns empty text, and the old path stays.
    if (!file.isEmpty())
        edDataLinkFile->setText(file);
}

bool TfrmADOConnectionSetup::testConnection()
{
    try {
        // The test uses whichever form is selected now, through the same text the dialog would
        // return.
        const auto database = engineconnections::openOdbc(connectionString());
        // Listing the table names checks the connection beyond opening it, and the count fills the
        // plural %n message.
        const int tables = int(database->tableNames().size());
        lbAnswer->setText(tr("Connected: the database has %n table(s).", nullptr, tables));
        return true;
    } catch (const EVelError& error) {
        lbAnswer->setText(error.message());
        return false;
    }
}

// The given string changes only when the dialog is accepted; otherwise it keeps its value and
// false is returned.
bool EditConnectionString(QString& connectionString, QWidget* parent)
{
    TfrmADOConnectionSetup window(parent);
    // Loading fills the form choice, the path or string, and the builder fields before the dialog
    // is shown.
    window.setConnectionString(connectionString);
    if (window.exec() != QDialog::Accepted)
        return false;
    connectionString = window.connectionString();
    return true;
}
