// The connection set-up windows as a person uses them: the ADO window reading and
// building connection strings from the installed ODBC drivers, and the InterBase alias
// manager adding, naming and saving aliases in its file, also over a damaged file.
#include "data/firebird/ib_alias.h"
#include "data/firebird/ib_database.h"
#include "data/odbc/odbc_sources.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data_ui/ado_connection_window.h"
#include "data_ui/ib_alias_window.h"

#include "core/strings.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Finds a descendant of the given class by object name. A miss is reported with the name as a
// non-fatal failure, and the null result is still returned.
template <class Widget>
Widget* child(QWidget* window, const char* name)
{
    auto* widget = window->findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A string that starts with FILE NAME selects the data link option, fills its edit and disables
// the plain string edit, and connectionString gives the same text back.
TEST(AdoConnectionWindow, AFileDataSourceOpensOnTheDatalinkOptionAndComesBackTheSame)
{
    TfrmADOConnectionSetup window;
    window.setConnectionString(QStringLiteral("FILE NAME=/srv/odbc/sales.dsn"));
    EXPECT_TRUE(child<QRadioButton>(&window, "rbDataLinkFile")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&window, "edDataLinkFile")->text(), QStringLiteral("/srv/odbc/sales.dsn"));
    EXPECT_FALSE(child<QLineEdit>(&window, "edConnectionStr")->isEnabled());
    EXPECT_EQ(window.connectionString(), QStringLiteral("FILE NAME=/srv/odbc/sales.dsn"));
}

// FILE NAME only selects the data link option at the start of the string; anywhere else the whole
// text is kept as a plain connection string.
TEST(AdoConnectionWindow, FileNameLaterInTheStringIsAPlainConnectionString)
{
    TfrmADOConnectionSetup window;
    const QString text = QStringLiteral("DRIVER={SQLite3};FILE NAME=x");
    window.setConnectionString(text);
    EXPECT_TRUE(child<QRadioButton>(&window, "rbConnectionStr")->isChecked());
    EXPECT_EQ(window.connectionString(), text);
}

// Needs the ODBC manager on this machine to list both the SQLite3 and PostgreSQL Unicode drivers.
// The first assertion prints the list, joined with commas, when one is missing.
TEST(AdoConnectionWindow, ListsTheInstalledDriversAndBuildsTheString)
{
    const QStringList drivers = odbcsources::installedDrivers();
    ASSERT_TRUE(drivers.contains(QStringLiteral("SQLite3"))) << drivers.join(u',').toStdString();
    ASSERT_TRUE(drivers.contains(QStringLiteral("PostgreSQL Unicode")));

    TfrmADOConnectionSetup window;
    window.show();
    auto* source = child<QComboBox>(&window, "cbSource");
    // Drivers appear in the combo with the "Driver: " prefix. When the text is absent, findText
    // gives -1, which clears the selection, and the assertion below stops the test.
    source->setCurrentIndex(source->findText(QStringLiteral("Driver: PostgreSQL Unicode")));
    ASSERT_GE(source->currentIndex(), 0);
    QTest::keyClicks(child<QLineEdit>(&window, "edServer"), QStringLiteral("127.0.0.1"));
    QTest::keyClicks(child<QLineEdit>(&window, "edPort"), QStringLiteral("5432"));
    QTest::keyClicks(child<QLineEdit>(&window, "edDatabase"), QStringLiteral("sales"));
    QTest::keyClicks(child<QLineEdit>(&window, "edUser"), QStringLiteral("report"));
    // The password holds a ";", so the built string must brace it, as in PWD={a;b}; unbraced, the
    // ";" would end the attribute.
    QTest::keyClicks(child<QLineEdit>(&window, "edPassword"), QStringLiteral("a;b"));
    QTest::mouseClick(child<QPushButton>(&window, "btnUse"), Qt::LeftButton);
    EXPECT_EQ(window.connectionString(),
              QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5432;DATABASE=sales;UID=report;"
                             "PWD={a;b}"));

    // Reopened on that string, the builder shows its parts again.
    TfrmADOConnectionSetup again;
    // A fresh window parses the built string back into the builder's fields, with the braces
    // around the password removed.
    again.setConnectionString(window.connectionString());
    EXPECT_EQ(child<QComboBox>(&again, "cbSource")->currentText(), QStringLiteral("Driver: PostgreSQL Unicode"));
    EXPECT_EQ(child<QLineEdit>(&again, "edPassword")->text(), QStringLiteral("a;b"));
    EXPECT_EQ(child<QLineEdit>(&again, "edDatabase")->text(), QStringLiteral("sales"));
}

TEST(AdoConnectionWindow, ParsesBracedValuesAndKeepsTheirOrder)
{
    // Braces are stripped from values while a ";" inside them stays part of the value. The
    // expected list is ordered, so the attributes must come back in the order they appear in the
    // string.
    const odbcsources::Attributes parsed =
        odbcsources::parseConnectionString(QStringLiteral("DRIVER={SQLite3};Database={/a;b.db};Timeout=5"));
    const odbcsources::Attributes expected{{QStringLiteral("DRIVER"), QStringLiteral("SQLite3")},
                                           {QStringLiteral("Database"), QStringLiteral("/a;b.db")},
                                           {QStringLiteral("Timeout"), QStringLiteral("5")}};
    EXPECT_EQ(parsed, expected);
}

class IBAliasWindow : public ::testing::Test {
protected:
    QString aliasFile() const { return folder.filePath(QStringLiteral("IBAlias.CFG")); }
    // Engines are registered before the alias set is created, and the set loads from the file in
    // the temporary folder. The method is called again later to reread what a window saved.
    std::unique_ptr<TDMAlias> openAliases() const
    {
        dataengines::registerEngines();
        auto aliases = std::make_unique<TDMAlias>();
        aliases->setFileName(aliasFile());
        aliases->load();
        return aliases;
    }
    QTemporaryDir folder;
};

TEST_F(IBAliasWindow, AddedAliasesAreNamedInTurnEditedAndSaved)
{
    auto aliases = openAliases();
    {
        TfrmVelIBAlias window(aliases.get());
        window.show();
        auto* add = child<QPushButton>(&window, "BtnAdd");
        // Each Add click names its alias with the next number, IBDataBase1 to IBDataBase3, and the
        // last one added is the one selected.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        QStringList names;
        for (TIBDatabase* database : aliases->databases())
            names.append(database->name());
        EXPECT_EQ(names, (QStringList{"IBDataBase1", "IBDataBase2", "IBDataBase3"}));
        EXPECT_EQ(child<QStackedWidget>(&window, "Pages")->currentWidget()->objectName(), QStringLiteral("IBPage"));

        // The selected (third) alias gets a name, a file and parameters typed in.
        auto* name = child<QLineEdit>(&window, "edIBName");
        // Ctrl+A selects the current name so that the typed text replaces it instead of being
        // appended.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("Sales"));
        QTest::keyClicks(child<QLineEdit>(&window, "edIBDatabase"), QStringLiteral("/data/sales.fdb"));
        // The prompt state is recorded first, so the check holds whatever the default was; the
        // space key toggles the focused box once.
        const bool prompted = window.selectedDatabase()->loginPrompt();
        auto* prompt = child<QCheckBox>(&window, "cbIBLoginPrompt");
        prompt->setFocus();
        QTest::keyClick(prompt, Qt::Key_Space);
        EXPECT_NE(window.selectedDatabase()->loginPrompt(), prompted);
        QTest::keyClicks(child<QPlainTextEdit>(&window, "IBParameters"), QStringLiteral("user_name=SYSDBA"));

        // A name that is no identifier turns the edit red and keeps the old name.
        QTest::keyClicks(name, QStringLiteral(" x"));
        EXPECT_EQ(window.selectedDatabase()->name(), QStringLiteral("Sales"));
        EXPECT_TRUE(name->styleSheet().contains(QStringLiteral("background")));
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClick(name, Qt::Key_Backspace);

        // Deleting the second and adding again takes its number.
        auto* tree = child<QTreeWidget>(&window, "Tree");
        // The tree's first top-level item holds the aliases as children in order, so child 1 is
        // IBDataBase2. Once it is deleted, the next Add takes the freed number 2 rather than 4.
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        QTest::mouseClick(child<QPushButton>(&window, "btnDelete"), Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(window.selectedDatabase()->name(), QStringLiteral("IBDataBase2"));
        // Save is enabled while there are unsaved changes and is disabled again once the file is
        // written.
        auto* save = window.findChild<QAction*>(QStringLiteral("miSave"));
        ASSERT_TRUE(save->isEnabled());
        save->trigger();
        EXPECT_FALSE(save->isEnabled());
    }
    const auto reread = openAliases();
    QStringList names;
    for (TIBDatabase* database : reread->databases())
        names.append(database->name());
    // Saved order: IBDataBase1, then the renamed third alias, then the new IBDataBase2 at the end,
    // since the deleted one no longer holds a place.
    EXPECT_EQ(names, (QStringList{"IBDataBase1", "Sales", "IBDataBase2"}));
    TIBDatabase* sales = qobject_cast<TIBDatabase*>(reread->findComponent(u"Sales"));
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->databaseName(), QStringLiteral("/data/sales.fdb"));
    // The parameter text is trimmed so that a trailing line break in the saved form does not
    // matter.
    EXPECT_EQ(sales->params()->text().trimmed(), QStringLiteral("user_name=SYSDBA"));
}

TEST_F(IBAliasWindow, ADamagedFileGivesAnEmptySetAndAWorkingWindow)
{
    // The length is given explicitly because the literal contains a zero byte, and the bytes after
    // it must also be written.
    ASSERT_TRUE(testsupport::writeFile(aliasFile(), QByteArray("\xff\x0aTPF0garbage\x00\x01", 16)));
    auto aliases = openAliases();
    // Loading the damaged file yields an empty alias set rather than an error that stops the
    // window.
    EXPECT_TRUE(aliases->databases().isEmpty());
    TfrmVelIBAlias window(aliases.get());
    window.show();
    QTest::mouseClick(child<QPushButton>(&window, "BtnAdd"), Qt::LeftButton);
    EXPECT_EQ(aliases->databases().size(), 1);
    window.findChild<QAction*>(QStringLiteral("miSave"))->trigger();
    // Rereading after the save finds exactly the one alias added, so the saved file replaced the
    // damaged content.
    EXPECT_EQ(openAliases()->databases().size(), 1) << "saving replaced the damaged file";
}

} // namespace
