// Each dataset editor panel, driven as a person drives it: a new dataset of every class is
// made by its panel, its name, connection and table or statement are typed in, the
// dataset holds what was typed, and undoing every step gives back the document's bytes.
#include "panel_fixture.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/engine_connections.h"
#include "data/firebird/ib_database.h"
#include "data/local/query.h"
#include "design/dsgn_panel.h"
#include "design/edit_manager.h"
#include "design/edit_panel.h"
#include "editor/vel_mw_edit.h"
#include "engine/rp_report.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// How typeInto enters a value: Edit and ComboBox are typed into, while DropDownList is stepped
// with the arrow keys to an entry that already exists.
enum class Box { Edit, ComboBox, DropDownList };

// One row per dataset class: the object names of the panel's widgets, the published property each
// widget feeds, and the text typed into it. nameBase is the name the panel gives a newly made
// dataset.
struct PanelCase {
    const char* className;
    const char* nameBase;
    const char* connectionBox;
    Box connectionKind;
    const char* connectionProperty;
    const char* connectionText;
    const char* statementBox; // "SqlMemo" or a table combo
    const char* statementProperty;
    const char* statementText;
};

// gtest calls this to print a parameter, so a failing case is labelled with its class name instead
// of raw bytes.
void PrintTo(const PanelCase& panelCase, std::ostream* out)
{
    *out << panelCase.className;
}

// The same classes, in the same order, as the menu-order test expects. TIBQuery's "FbLocal" is the
// name the test gives a TIBDatabase it makes in the document, so that entry exists in the
// drop-down.
const PanelCase kCases[] = {
    {"TTable", "Table", "cbDataBase", Box::ComboBox, "DatabaseName", "/data/sales.db", "cbTableName", "TableName",
     "orders"},
    {"TQuery", "SQL", "cbDataBase", Box::ComboBox, "DatabaseName", "/data/sales.db", "SqlMemo", "SQL",
     "select * from orders"},
    {"TIBQuery", "IBSQL", "cbDataBases", Box::DropDownList, "Database", "FbLocal", "SqlMemo", "SQL",
     "select * from orders"},
    {"TADOQuery", "ADOSQL", "edConnectionString", Box::Edit, "ConnectionString", "DRIVER={SQLite3};Database=/s.db",
     "SqlMemo", "SQL", "select * from orders"},
    {"TADOTable", "ADOTable", "edConnectionStr", Box::Edit, "ConnectionString", "DRIVER={SQLite3};Database=/s.db",
     "cbTableName", "TableName", "orders"},
    {"TClientDataSet", "CDS", "cbProviderName", Box::ComboBox, "ProviderName", "Provider1", "SqlMemo", "CommandText",
     "select * from orders"},
};

// A published value as text: a string list's lines, a component's name.
QString valueText(QObject* object, const char* property)
{
    const QVariant value = object->property(property);
    // A string-list property, such as a statement, compares by its text.
    if (auto* lines = qobject_cast<TStrings*>(value.value<QObject*>()))
        return lines->text().trimmed();
    // A component property, such as TIBQuery's Database, compares by the component's name.
    if (auto* component = qobject_cast<TComponent*>(value.value<QObject*>()))
        return component->name();
    return value.toString();
}

// The bytes with their control characters as dots, so that a difference reads in a failure.
QString readable(const QByteArray& bytes)
{
    // Latin-1 maps each byte to exactly one character, so the text has as many characters as there
    // are bytes.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        // A newline, byte 10, becomes a dot, so both documents print on one line in a failure.
        if (c.unicode() < 32)
            c = u'.';
    }
    return text;
}

class DataSetPanels : public PanelFixture, public ::testing::WithParamInterface<PanelCase> {
protected:
    void typeInto(QWidget* box, Box kind, const QString& text)
    {
        box->setFocus();
        if (kind == Box::DropDownList) {
            auto* combo = static_cast<QComboBox*>(box);
            const int wanted = combo->findText(text);
            ASSERT_GE(wanted, 0) << text.toStdString();
            // Steps one entry at a time toward the wanted index; going from index 0 to index 2
            // takes two Down presses.
            while (combo->currentIndex() != wanted)
                QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            return;
        }
        // Ctrl+A selects what is already there so the typed text replaces it, and Tab then moves
        // the focus on, ending the edit as a person's Tab does.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

TEST_P(DataSetPanels, TypedValuesReachTheDataSetAndUndoGivesBackTheBytes)
{
    const PanelCase& panelCase = GetParam();
    // TIBQuery is registered only when the Firebird client loads, so its case cannot run without
    // it.
    if (QLatin1String(panelCase.className) == QLatin1String("TIBQuery") && !engineconnections::firebirdClientLoads())
        GTEST_SKIP() << "the Firebird client library does not load here";
    auto* firebird = new TIBDatabase(document.get());
    firebird->setName(QStringLiteral("FbLocal"));

    TDataSet* dataSet = host->createDataSet(QLatin1String(panelCase.className));
    ASSERT_NE(dataSet, nullptr);
    EXPECT_EQ(dataSet->name(), QLatin1String(panelCase.nameBase));
    ASSERT_TRUE(host->showDataSet(dataSet));
    ASSERT_NE(host->shownPanel(), nullptr);
    EXPECT_EQ(host->shownPanel()->metaObject()->className(),
              TVelEditManager::instance().editorClass(*dataSet->metaObject())->panelClassName);
    // The baseline that undoing every typed step must give back byte for byte.
    const QByteArray created = bytes();

    typeInto(shown<QLineEdit>("edName"), Box::Edit, QStringLiteral("Orders"));
    typeInto(shown<QWidget>(panelCase.connectionBox), panelCase.connectionKind,
             QLatin1String(panelCase.connectionText));
    // SqlMemo is a TVelMWEdit and takes the keys directly; a table combo goes through typeInto.
    if (auto* editor = qobject_cast<TVelMWEdit*>(shown<QWidget>(panelCase.statementBox))) {
        editor->setFocus();
        QTest::keyClicks(editor, QLatin1String(panelCase.statementText));
    } else {
        typeInto(shown<QWidget>(panelCase.statementBox), Box::ComboBox, QLatin1String(panelCase.statementText));
    }
    host->applyShownPanel();

    EXPECT_EQ(dataSet->name(), QStringLiteral("Orders"));
    EXPECT_EQ(valueText(dataSet, panelCase.connectionProperty), QLatin1String(panelCase.connectionText));
    EXPECT_EQ(valueText(dataSet, panelCase.statementProperty), QLatin1String(panelCase.statementText));
    const QByteArray edited = bytes();
    ASSERT_NE(edited, created);
    // Three fields were typed, so there are at least three steps.
    ASSERT_GE(undoStack.count(), 3);

    while (undoStack.canUndo())
        undoStack.undo();
    // Both sides go through readable, so a mismatch prints as text.
    EXPECT_EQ(readable(bytes()), readable(created));
    // After the undo the shown panel shows the dataset's first name again.
    EXPECT_EQ(shown<QLineEdit>("edName")->text(), QLatin1String(panelCase.nameBase));
    while (undoStack.canRedo())
        undoStack.redo();
    EXPECT_EQ(bytes(), edited);
    EXPECT_EQ(shown<QLineEdit>("edName")->text(), QStringLiteral("Orders"));
}

// One test instance per row of kCases.
INSTANTIATE_TEST_SUITE_P(EveryClass, DataSetPanels, ::testing::ValuesIn(kCases));

TEST_F(PanelFixture, PanelsAreRegisteredInTheMenuOrder)
{
    QStringList expected{"TTable", "TQuery", "TIBQuery", "TADOQuery", "TADOTable", "TClientDataSet"};
    // Without the Firebird client there is no TIBQuery panel, and each registered class gets
    // exactly one panel.
    if (!engineconnections::firebirdClientLoads())
        expected.removeAll(QStringLiteral("TIBQuery"));
    EXPECT_EQ(TVelEditManager::instance().classNames(), expected);
    EXPECT_EQ(host->panels().size(), expected.size());
}

TEST_F(PanelFixture, SwitchingClassesShowsTheirPanelsAndLoadsEachDataSet)
{
    // Made second, the table keeps the panel's default name "Table", which its panel shows when
    // switched to.
    TDataSet* query = host->createDataSet(QStringLiteral("TQuery"));
    TDataSet* table = host->createDataSet(QStringLiteral("TTable"));
    static_cast<TQuery*>(query)->sql()->setText(QStringLiteral("select 1"));
    ASSERT_TRUE(host->showDataSet(query));
    TVelEditPanel* queryPanel = host->shownPanel();
    EXPECT_EQ(shown<TVelMWEdit>("SqlMemo")->getText().trimmed(), QStringLiteral("select 1"));
    EXPECT_EQ(shown<TVelMWEdit>("SqlMemo")->getHighlighter(), QStringLiteral("SQL"));
    ASSERT_TRUE(host->showDataSet(table));
    EXPECT_NE(host->shownPanel(), queryPanel);
    EXPECT_EQ(shown<QLineEdit>("edName")->text(), QStringLiteral("Table"));
    EXPECT_TRUE(queryPanel->isHidden());
    ASSERT_TRUE(host->showDataSet(query));
    // Going back to a class reuses the same panel object instead of making a new one.
    EXPECT_EQ(host->shownPanel(), queryPanel);
    EXPECT_EQ(undoStack.count(), 0) << "showing datasets changes nothing";
}

TEST_F(PanelFixture, ATakenNameIsRefusedAndTheDataSetStaysShown)
{
    TDataSet* first = host->createDataSet(QStringLiteral("TQuery"));
    TDataSet* second = host->createDataSet(QStringLiteral("TQuery"));
    ASSERT_TRUE(host->showDataSet(second));
    const QByteArray before = bytes();
    auto* name = shown<QLineEdit>("edName");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    // No Tab is pressed, so the clashing name is still pending in the field when the next dataset
    // is asked for.
    QTest::keyClicks(name, first->name());
    EXPECT_NE(second->name(), first->name());
    EXPECT_TRUE(shown<QLabel>("lbAnswer")->text().contains(first->name()));
    // The switch is refused while the taken name is pending, the message names the clash, and the
    // second dataset stays shown.
    EXPECT_FALSE(host->showDataSet(first));
    EXPECT_TRUE(takeMessage().contains(first->name()));
    EXPECT_EQ(host->dataSet(), second);
    while (undoStack.canUndo())
        undoStack.undo();
    EXPECT_EQ(bytes(), before);
}

TEST_F(PanelFixture, ThePrimaryToggleSetsTheReportsDataSetAsOneStep)
{
    TDataSet* query = host->createDataSet(QStringLiteral("TQuery"));
    ASSERT_TRUE(host->showDataSet(query));
    auto* primary = shown<QToolButton>("SpeedButton1");
    EXPECT_TRUE(primary->isVisibleTo(host->shownPanel()));
    EXPECT_FALSE(primary->isChecked());
    // One click makes this query the report's dataset as a single undo step.
    QTest::mouseClick(primary, Qt::LeftButton);
    EXPECT_EQ(document->report()->dataSet(), query);
    ASSERT_EQ(undoStack.count(), 1);
    undoStack.undo();
    EXPECT_EQ(document->report()->dataSet(), nullptr);
}

TEST_F(PanelFixture, APanelWithoutItsLayoutCannotBeMade)
{
    // A local panel that asks for a layout resource which does not exist. loadLayout throws
    // EVelError during construction, so FAIL is reached only if construction returns.
    class Unlaid : public TVelEditPanel {
    public:
        Unlaid() { loadLayout(QStringLiteral("TNoSuchPanel")); }
    };
    try {
        Unlaid panel;
        FAIL() << "made without a layout";
    } catch (const EVelError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Resource TNoSuchPanel not found"));
    }
}

TEST_F(PanelFixture, DeletingKeepsADataSetWithoutADataSourceOfItsOwn)
{
    TDataSet* query = host->createDataSet(QStringLiteral("TQuery"));
    auto* bare = new TQuery(document.get());
    bare->setName(QStringLiteral("Bare"));
    // A query made directly on the document, with no data source of its own, is refused and stays.
    EXPECT_FALSE(host->deleteDataSet(bare));
    EXPECT_EQ(document->findComponent(u"Bare"), bare);
    // The panel-made query goes, and the component named Ds goes with it.
    EXPECT_TRUE(host->deleteDataSet(query));
    EXPECT_EQ(document->findComponent(u"SQL"), nullptr);
    EXPECT_EQ(document->findComponent(u"Ds"), nullptr);
}

} // namespace
