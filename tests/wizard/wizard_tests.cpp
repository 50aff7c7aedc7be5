// The report wizard as a person uses it: both report kinds over a table and a query of the
// example database, driven with the simulated mouse and keyboard, the generated report
// saved and run by velmor-run; and the layout rules of the generation on their own.
#include "controls/rp_graphic_table.h"
#include "core/strings.h"
#include "data/field.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "design/design_window.h"
#include "document/class_registration.h"
#include "document/vel_application.h"
#include "document/vel_design.h"
#include "editor/vel_mw_edit.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"
#include "own_controls/report_builder.h"
#include "support/test_support.h"
#include "wizard/report_wizard.h"
#include "wizard/wizard_font_box.h"
#include "wizard/wizard_generation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kExamplesDb = QStringLiteral(VELMOR_BINARY_DIR "/examples/velmor_examples.db");
const QString kRunner = QStringLiteral(VELMOR_BINARY_DIR "/cli/velmor-run");

// Collects the band's direct children that `qobject_cast` to T, in the order `controls()` returns
// them. The tests pair `captions[i]` with `texts[i]` by this order. The list is empty when no
// child matches.
template <class T>
QList<T*> controlsOf(TRpBand* band)
{
    QList<T*> found;
    for (TControl* child : band->controls())
        if (auto* control = qobject_cast<T*>(child))
            found << control;
    return found;
}

// Returns the first direct child of the report that is a band of the given type, or nullptr when
// there is none. The label tests rely on nullptr to show that a band was not generated.
TRpBand* bandOfType(TReport* report, TRpBandType type)
{
    for (TControl* child : report->controls())
        if (auto* band = qobject_cast<TRpBand*>(child); band && band->bandType() == type)
            return band;
    return nullptr;
}

// Each test gets a freshly shown wizard, its own temporary folder for the saved report and CSV,
// and `created`, which points at the design window the wizard asked the factory for.
class WizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fixture-less WizardRules tests make this call themselves.
        classregistration::registerStorableClasses();
        // A fatal failure in SetUp skips the test body, so a missing example database stops every
        // wizard test here instead of failing deep inside a step.
        ASSERT_TRUE(QFile::exists(kExamplesDb)) << "the example database is not built";
        ASSERT_TRUE(folder.isValid());
        // Ten-unit margins and no space between items, in millimetres. The strings carry two
        // decimals, the same form the margin edits display (see
        // MarginEditsTakeOnlyNumbersAndShowTwoDecimals).
        DefaultReportSettings defaults;
        defaults.top = QStringLiteral("10.00");
        defaults.bottom = QStringLiteral("10.00");
        defaults.left = QStringLiteral("10.00");
        defaults.right = QStringLiteral("10.00");
        defaults.space = QStringLiteral("0.00");
        defaults.units = QStringLiteral("MM");
        // The wizard gets its design window from this callback. Keeping the pointer lets the tests
        // read the generated report and lets TearDown delete the window.
        wizard = std::make_unique<TfrmReportWizard>([this] {
            created = new TVelDesignWindow();
            created->report()->setUnits(TRpUnit::MM);   // the units of the defaults below
            return created;
        }, defaults);
        // Shown so that `isVisible()` checks on the wizard's widgets mean something; a widget
        // under a hidden window always reports not visible.
        wizard->show();
    }

    void TearDown() override
    {
        // The wizard is destroyed before the window it was handed, and the application's remaining
        // windows are closed last, so no test leaves windows behind for the next.
        wizard.reset();
        delete created;
        TVelApplication::instance().closeAll();
    }

    // On the final page this same button reads "&Create" and builds the report.
    void next() { QTest::mouseClick(wizard->nextButton(), Qt::LeftButton); }
    // A radio button takes a click on its circle or its text, at its left end.
    void choose(QRadioButton* option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2)); }
    void prev() { QTest::mouseClick(wizard->prevButton(), Qt::LeftButton); }

    // Clearing first keeps the typed path from being appended to whatever the combo already held.
    // Return then enters the text as a user would.
    void typeInto(QComboBox* list, const QString& text)
    {
        list->lineEdit()->clear();
        QTest::keyClicks(list->lineEdit(), text);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    }

    // The table step: the example database typed in, a table picked from the list.
    void chooseTable(const QString& table)
    {
        // A precondition: the caller must already have pressed Next from the start page.
        ASSERT_EQ(wizard->currentPage(), TfrmReportWizard::TablePage);
        typeInto(wizard->tableDatabaseList(), kExamplesDb);
        // `findText` matches exactly; -1 means the table is absent. The message gives the list
        // size, so an unread database (zero entries) can be told apart from a missing table.
        const int index = wizard->tableList()->findText(table);
        ASSERT_GE(index, 0) << "table list: " << wizard->tableList()->count() << " entries";
        wizard->tableList()->setFocus();
        wizard->tableList()->setCurrentIndex(index);
    }

    // Moves every available field to the print list in one click; callers then expect the
    // available list to be empty.
    void moveAllFields()
    {
        ASSERT_EQ(wizard->currentPage(), TfrmReportWizard::FieldsPage);
        QTest::mouseClick(wizard->moveAllButton(), Qt::LeftButton);
    }

    // The print list's texts in displayed order, which is the order the fields are generated in.
    QStringList printList() const
    {
        QStringList names;
        for (int i = 0; i < wizard->printList()->count(); ++i)
            names << wizard->printList()->item(i)->text();
        return names;
    }

    // Next through fonts, settings, layout and the final page, then Create.
    void finish()
    {
        // An ASSERT here only leaves this helper; the callers' own assertions on `created` report
        // what follows.
        for (TfrmReportWizard::Page page : {TfrmReportWizard::FontsPage, TfrmReportWizard::SettingsPage,
                                            TfrmReportWizard::LayoutPage, TfrmReportWizard::FinalPage}) {
            next();
            ASSERT_EQ(wizard->currentPage(), page);
        }
        // The ampersand marks the keyboard mnemonic in the button text.
        EXPECT_EQ(wizard->nextButton()->text(), QStringLiteral("&Create"));
        next();
        ASSERT_TRUE(wizard->createdWindow());
    }

    // Saves the generated report and runs it to CSV; the exported text.
    QString runToCsv()
    {
        // Both files live in the temporary folder and disappear with it.
        const QString report = folder.filePath(QStringLiteral("wizard.vtx"));
        const QString csv = folder.filePath(QStringLiteral("wizard.csv"));
        EXPECT_TRUE(created->saveToFile(report));
        QProcess runner;
        // Arguments are the export format, the output file and then the report to run.
        runner.start(kRunner, {QStringLiteral("--export"), QStringLiteral("csv"), csv, report});
        // Waits at most 120000 ms, two minutes. A failing exit code prints the runner's standard
        // error.
        runner.waitForFinished(120000);
        EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().toStdString();
        return QString::fromUtf8(testsupport::readFile(csv));
    }

    QTemporaryDir folder;
    std::unique_ptr<TfrmReportWizard> wizard;
    TVelDesignWindow* created = nullptr;
};

// The start page is left as it is, so the defaults give a list report over a table.
TEST_F(WizardTest, ListReportOverATablePrintsEveryRowUnderItsCaptions)
{
    next();
    chooseTable(QStringLiteral("CUSTOMERS"));
    // The title is proposed from the table name with " list" appended.
    EXPECT_EQ(wizard->titleEdit()->text(), QStringLiteral("CUSTOMERS list"));
    next();
    moveAllFields();
    // Fields arrive in the table's column order.
    EXPECT_EQ(printList(), (QStringList{"ID", "NAME", "CITY", "COUNTRY"}));
    EXPECT_EQ(wizard->availableList()->count(), 0);
    finish();

    TReport* report = created->report();
    auto* table = qobject_cast<TTable*>(report->dataSet());
    ASSERT_TRUE(table);
    // The data set is named Table1; that name appears in the generated expressions, as in
    // "[Table1.CITY]" in the grouped test.
    EXPECT_EQ(table->name(), QStringLiteral("Table1"));
    EXPECT_EQ(table->tableName(), QStringLiteral("CUSTOMERS"));
    TRpBand* header = bandOfType(report, TRpBandType::rbPageHeader);
    TRpBand* columns = bandOfType(report, TRpBandType::rbColumnHeader);
    TRpBand* detail = bandOfType(report, TRpBandType::rbDetail);
    ASSERT_TRUE(header && columns && detail);
    const QList<TRpLabel*> titles = controlsOf<TRpLabel>(header);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0]->caption(), QStringLiteral("CUSTOMERS list"));
    // The page header ends ten units below the bottom edge of its only label.
    EXPECT_EQ(header->height(), titles[0]->top() + titles[0]->height() + 10);
    // Captions stand above their data, in the same columns.
    const QList<TRpLabel*> captions = controlsOf<TRpLabel>(columns);
    const QList<TRpDBText*> texts = controlsOf<TRpDBText>(detail);
    ASSERT_EQ(captions.size(), 4);
    ASSERT_EQ(texts.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Each caption is its field's name and shares its left edge, so the i-th caption heads the
        // i-th column.
        EXPECT_EQ(captions[i]->caption(), texts[i]->dataField());
        EXPECT_EQ(captions[i]->left(), texts[i]->left());
        EXPECT_EQ(texts[i]->dataSet(), table);
    }
    // The frame: a table header in the column header and a table line in the detail band.
    EXPECT_EQ(controlsOf<TRpHeader>(columns).size(), 1);
    // The detail line is tied to the column header's table header; the two draw one frame.
    ASSERT_EQ(controlsOf<TRpLine>(detail).size(), 1);
    EXPECT_EQ(controlsOf<TRpLine>(detail)[0]->header(), controlsOf<TRpHeader>(columns)[0]);

    const QString csv = runToCsv();
    // Values from several customer rows; their presence shows that the runner read the table, not
    // just the layout.
    for (const char* value : {"Elena Moreau", "Madrid", "Sven Nagel", "Norway"})
        EXPECT_TRUE(csv.contains(QLatin1String(value))) << value << " missing from\n" << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("CUSTOMERS list"))) << csv.toStdString();
}

TEST_F(WizardTest, MailingLabelsOverAQueryPrintOneFieldPerRowWithoutCaptions)
{
    // The options are clicked with the mouse. Both stay checked afterwards, so report kind and
    // data source are separate choices.
    choose(wizard->labelsOption());
    choose(wizard->queryOption());
    ASSERT_TRUE(wizard->queryOption()->isChecked());
    ASSERT_TRUE(wizard->labelsOption()->isChecked());
    next();
    ASSERT_EQ(wizard->currentPage(), TfrmReportWizard::QueryPage);
    typeInto(wizard->queryDatabaseList(), kExamplesDb);
    wizard->sqlEditor()->setFocus();
    // The WHERE clause keeps only German customers, which is why "Madrid" must be absent from the
    // export.
    QTest::keyClicks(wizard->sqlEditor(), QStringLiteral("SELECT NAME, CITY FROM CUSTOMERS WHERE COUNTRY = 'Germany'"));
    next();
    moveAllFields();
    // Labels come with the vertical arrangement already chosen.
    EXPECT_TRUE(wizard->verticalOption()->isChecked());
    EXPECT_FALSE(wizard->groupFieldList()->isVisible());   // labels have no groups
    finish();

    TReport* report = created->report();
    EXPECT_TRUE(qobject_cast<TQuery*>(report->dataSet()));
    // Labels carry no title and no captions, so neither header band is generated.
    EXPECT_FALSE(bandOfType(report, TRpBandType::rbPageHeader));
    EXPECT_FALSE(bandOfType(report, TRpBandType::rbColumnHeader));
    TRpBand* detail = bandOfType(report, TRpBandType::rbDetail);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(controlsOf<TRpLabel>(detail).isEmpty());
    const QList<TRpDBText*> texts = controlsOf<TRpDBText>(detail);
    ASSERT_EQ(texts.size(), 2);
    // A vertical arrangement stacks the fields: same left edge, the second lower.
    EXPECT_EQ(texts[0]->left(), texts[1]->left());
    EXPECT_LT(texts[0]->top(), texts[1]->top());

    const QString csv = runToCsv();
    EXPECT_TRUE(csv.contains(QStringLiteral("Carla Nagel")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Berlin")));
    EXPECT_FALSE(csv.contains(QStringLiteral("Madrid")));
}

// What a list of ORDERS grouped by city shows, read from the database itself: per city its
// order numbers in order and the sum of their amounts.
struct CityGroup {
    QString city;
    QStringList orderIds;
    double total = 0;
};

// Computes the expected groups straight from SQLite, independent of the report engine.
QList<CityGroup> ordersByCity()
{
    QList<CityGroup> groups;
    // A named connection keeps this check apart from any default connection.
    const QString connection = QStringLiteral("wizard-expected");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(kExamplesDb);
        db.open();
        QSqlQuery query(QStringLiteral("SELECT CITY, ID, AMOUNT FROM ORDERS ORDER BY CITY, ID"), db);
        while (query.next()) {
            // ORDER BY CITY makes equal cities adjacent, so a new group starts exactly when the
            // city differs from the last group's.
            if (groups.isEmpty() || groups.last().city != query.value(0).toString())
                groups.append({query.value(0).toString(), {}, 0});
            groups.last().orderIds << query.value(1).toString();
            groups.last().total += query.value(2).toDouble();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return groups;
}

TEST_F(WizardTest, GroupedListReportPrintsEachGroupsRowsUnderItsValueAndTheirSumBelow)
{
    next();
    chooseTable(QStringLiteral("ORDERS"));
    next();
    moveAllFields();
    QComboBox* group = wizard->groupFieldList();
    QComboBox* sum = wizard->sumFieldList();
    ASSERT_TRUE(group->isVisible());
    // Index 0 is the no-group entry.
    EXPECT_EQ(group->currentIndex(), 0);   // no group unless one is chosen
    EXPECT_FALSE(sum->isEnabled());
    group->setFocus();
    // Typing into the focused combo selects the matching item by keyboard search.
    QTest::keyClicks(group, QStringLiteral("CITY"));
    ASSERT_EQ(group->currentText(), QStringLiteral("CITY"));
    // The sum list is enabled only once a group field is chosen.
    ASSERT_TRUE(sum->isEnabled());
    // Only numeric fields can be summed.
    EXPECT_GE(sum->findText(QStringLiteral("AMOUNT")), 1);
    EXPECT_EQ(sum->findText(QStringLiteral("CITY")), -1);
    EXPECT_EQ(sum->findText(QStringLiteral("ORDER_DATE")), -1);
    sum->setFocus();
    QTest::keyClicks(sum, QStringLiteral("AMOUNT"));
    ASSERT_EQ(sum->currentText(), QStringLiteral("AMOUNT"));
    finish();

    TReport* report = created->report();
    auto* table = qobject_cast<TTable*>(report->dataSet());
    ASSERT_TRUE(table);
    // The table's index starts with the group field, so rows come sorted by city and each city
    // forms one run.
    EXPECT_TRUE(table->indexFieldNames().startsWith(QStringLiteral("CITY"))) << table->indexFieldNames().toStdString();
    TRpGroup* cityGroup = nullptr;
    for (TControl* child : report->controls())
        if (auto* g = qobject_cast<TRpGroup*>(child))
            cityGroup = g;
    ASSERT_TRUE(cityGroup);
    // Fields in expressions are written as [dataset.field], here Table1 and CITY.
    EXPECT_EQ(cityGroup->expression(), QStringLiteral("[Table1.CITY]"));
    ASSERT_TRUE(cityGroup->footerBand());
    const QList<TRpExpr*> sums = controlsOf<TRpExpr>(cityGroup->footerBand());
    ASSERT_EQ(sums.size(), 1);
    EXPECT_EQ(sums[0]->expression(), QStringLiteral("SUM([Table1.AMOUNT])"));
    // The sum stands under the amounts.
    const QList<TRpDBText*> texts = controlsOf<TRpDBText>(bandOfType(report, TRpBandType::rbDetail));
    // The fifth detail text is AMOUNT, so the sum must share its left edge.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[4]->dataField(), QStringLiteral("AMOUNT"));
    EXPECT_EQ(sums[0]->left(), texts[4]->left());

    // The export read as a sequence: a city alone on its row opens a group (or repeats its
    // header on a new page), a row that starts with an order number is one of its records,
    // a "Total" row closes it.
    const QList<CityGroup> expected = ordersByCity();
    // At least four groups, so the order of groups is really tested.
    ASSERT_GT(expected.size(), 3);
    // The expected sequence as tokens; `seen` is built in the same form so the two compare as
    // plain text.
    QStringList wanted;
    QSet<QString> cities;
    for (const CityGroup& g : expected) {
        cities.insert(g.city);
        wanted << QStringLiteral("group ") + g.city;
        for (const QString& id : g.orderIds)
            wanted << QStringLiteral("row ") + id;
        // Two decimals on both sides, for example 1234.5 becomes "total 1234.50", so rounding of
        // the printed sum cannot cause a mismatch.
        wanted << QStringLiteral("total %1").arg(g.total, 0, 'f', 2);
    }
    QStringList seen;
    QString city;
    int reprinted = 0;
    const QStringList rows = reportbuilder::csvRows(runToCsv().toUtf8());
    for (const QString& row : rows) {
        // SkipEmptyParts drops blank cells, so a header row that leaves the other columns empty
        // counts as a single cell.
        QStringList cells = row.split(u'|', Qt::SkipEmptyParts);
        if (cells.size() == 1 && cities.contains(cells[0])) {
            // The same city again means its header was repeated on a new page; it is counted, not
            // recorded as a new group.
            if (cells[0] == city) {
                ++reprinted;
                continue;
            }
            city = cells[0];
            seen << QStringLiteral("group ") + city;
        } else if (cells.size() == 5 && cells[0].toInt() > 0) {
            EXPECT_EQ(cells[3], city) << row.toStdString();
            seen << QStringLiteral("row ") + cells[0];
        } else if (cells.first() == QStringLiteral("Total")) {
            bool ok = false;
            // Commas are treated as thousands separators and dropped, then the number is read in
            // the C locale: "1,234.50" gives 1234.5.
            const double total = QLocale::c().toDouble(cells.last().remove(u','), &ok);
            EXPECT_TRUE(ok) << row.toStdString();
            seen << QStringLiteral("total %1").arg(total, 0, 'f', 2);
        }
    }
    // The whole sequence must match: groups in city order, each one's order numbers by id, then
    // its total.
    EXPECT_EQ(seen, wanted) << rows.join(u'\n').toStdString();
    // The export must therefore run past one page inside a group.
    EXPECT_GE(reprinted, 1) << "a group going on to the next page repeats its header there";
}

TEST_F(WizardTest, GroupedListOverAQueryComesOrderedByTheGroupFieldWithOneHeaderPerValue)
{
    choose(wizard->queryOption());
    next();
    typeInto(wizard->queryDatabaseList(), kExamplesDb);
    wizard->sqlEditor()->setFocus();
    // The trailing semicolon must survive the wrapping that reorders the statement by the group
    // field.
    QTest::keyClicks(wizard->sqlEditor(), QStringLiteral("SELECT ID, NAME, COUNTRY FROM CUSTOMERS WHERE ID <= 12;"));
    next();
    moveAllFields();
    wizard->groupFieldList()->setFocus();
    QTest::keyClicks(wizard->groupFieldList(), QStringLiteral("COUNTRY"));
    ASSERT_EQ(wizard->groupFieldList()->currentText(), QStringLiteral("COUNTRY"));
    finish();

    // Customers 1 to 12 live in six countries, listed in the statement's own order by id.
    const QSet<QString> countries{"France", "Germany", "Italy", "Norway", "Portugal", "Spain"};
    QStringList headers;
    QStringList rowCountries;
    for (const QString& row : reportbuilder::csvRows(runToCsv().toUtf8())) {
        const QStringList cells = row.split(u'|', Qt::SkipEmptyParts);
        // One cell naming a country is a group header. Three cells with a numeric first cell is a
        // data row, its country in the third cell.
        if (cells.size() == 1 && countries.contains(cells[0]))
            headers << cells[0];
        else if (cells.size() == 3 && cells[0].toInt() > 0)
            rowCountries << cells[2];
    }
    QStringList sorted = headers;
    std::sort(sorted.begin(), sorted.end());
    // Headers come alphabetically, and each country exactly once.
    EXPECT_EQ(headers, sorted);
    EXPECT_EQ(QSet<QString>(headers.begin(), headers.end()), countries);
    EXPECT_EQ(headers.size(), countries.size());
    EXPECT_EQ(rowCountries.size(), 12);
    QStringList sortedRows = rowCountries;
    std::sort(sortedRows.begin(), sortedRows.end());
    // The data rows are sorted by country as well, not in the statement's id order.
    EXPECT_EQ(rowCountries, sortedRows);
}

TEST_F(WizardTest, ATableThatCannotBeOpenedKeepsTheWizardOnItsStep)
{
    next();
    typeInto(wizard->tableDatabaseList(), kExamplesDb);
    // The text is set directly, so the entry is not in the list.
    wizard->tableList()->setEditText(QStringLiteral("NO_SUCH_TABLE"));
    // Next cannot open the table, so the page does not change.
    next();
    EXPECT_EQ(wizard->currentPage(), TfrmReportWizard::TablePage);
    prev();
    EXPECT_EQ(wizard->currentPage(), TfrmReportWizard::StartPage);
    // The start page has nowhere to go back to.
    EXPECT_FALSE(wizard->prevButton()->isEnabled());
}

TEST_F(WizardTest, GoingBackToAnotherTableKeepsTheChosenFieldsItAlsoHas)
{
    next();
    chooseTable(QStringLiteral("CUSTOMERS"));
    next();
    moveAllFields();
    next();   // fonts: the fields page remembers its list
    prev();
    prev();
    // The fields page saw CUSTOMERS; the table now changes under it.
    chooseTable(QStringLiteral("ORDERS"));
    EXPECT_EQ(wizard->titleEdit()->text(), QStringLiteral("ORDERS list"));
    next();
    // Only fields both tables have, ID and CITY, stay chosen. NAME and COUNTRY go, and the rest of
    // ORDERS, such as AMOUNT, waits in the available list.
    EXPECT_EQ(printList(), (QStringList{"ID", "CITY"}));
    EXPECT_FALSE(wizard->availableList()->findItems(QStringLiteral("AMOUNT"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(wizard->availableList()->findItems(QStringLiteral("CITY"), Qt::MatchExactly).isEmpty());
}

TEST_F(WizardTest, MarginEditsTakeOnlyNumbersAndShowTwoDecimals)
{
    // Index 0 is the top margin, as `choices().topMargin` confirms below.
    QLineEdit* top = wizard->marginEdit(0);
    top->clear();
    top->setFocus();
    // The x keystroke is rejected, leaving "15".
    QTest::keyClicks(top, QStringLiteral("1x5"));
    EXPECT_EQ(top->text(), QStringLiteral("15"));
    QTest::keyClick(top, Qt::Key_Return);
    // Return reformats the text to two decimals, and the choices hold it as a number.
    EXPECT_EQ(top->text(), QStringLiteral("15.00"));
    EXPECT_DOUBLE_EQ(wizard->choices().topMargin, 15.0);
}

// ---- The layout rules -------------------------------------------------------------

TEST(WizardRules, TitlesAndFieldWidths)
{
    // The directory and everything from the first dot are stripped: "customer.2024.dbf" gives
    // "customer".
    EXPECT_EQ(wizardgen::titleForTable(QStringLiteral("/data/orders.db")), QStringLiteral("orders list"));
    EXPECT_EQ(wizardgen::titleForTable(QStringLiteral("customer.2024.dbf")), QStringLiteral("customer list"));
    const QHash<QString, int> sizes{{QStringLiteral("NAME"), 40}};
    // Sizes are looked up regardless of case ("Name" finds NAME), and the width is size times 7:
    // 40 × 7 = 280. A field with no size gets 70, ten times 7.
    EXPECT_EQ(wizardgen::fieldWidth(sizes, QStringLiteral("Name"), 7), 280);
    EXPECT_EQ(wizardgen::fieldWidth(sizes, QStringLiteral("AMOUNT"), 7), 70);
    // The leading integer of the text, or 0 when the text does not start with one.
    EXPECT_EQ(wizardfonts::leadingSize(QStringLiteral("12 pt")), 12);
    EXPECT_EQ(wizardfonts::leadingSize(QStringLiteral("big")), 0);
}

// The grouped query path wraps the statement; a statement with its own order, limit,
// final semicolon or trailing comment still runs, its rows ordered by the group column.
TEST(WizardRules, AGroupedQueryRunsOrderedByTheGroupColumn)
{
    const QString statements[] = {
        QStringLiteral("SELECT ID, CITY FROM ORDERS WHERE ID > 110"),
        QStringLiteral("SELECT ID, CITY FROM ORDERS ORDER BY ID DESC LIMIT 10;"),
        QStringLiteral("SELECT ID, CITY FROM ORDERS WHERE ID > 110 -- the latest"),
    };
    for (const QString& statement : statements) {
        TQuery query;
        query.setDatabaseName(kExamplesDb);
        query.sql()->setText(wizardgen::orderedSql(statement, 2));
        ASSERT_NO_THROW(query.open()) << statement.toStdString();
        QStringList cities;
        QSet<int> ids;
        for (; !query.eof(); query.next()) {
            ids.insert(query.fieldByName(QStringLiteral("ID"))->asInteger());
            cities << query.fieldByName(QStringLiteral("CITY"))->asString();
        }
        // All three forms must give the same ten orders starting at id 111. That shows the
        // wrapping keeps WHERE and LIMIT and is not cut short by the comment or the semicolon.
        EXPECT_EQ(ids.size(), 10) << statement.toStdString();
        EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), 111) << statement.toStdString();
        QStringList sorted = cities;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(cities, sorted) << statement.toStdString();
        // More than one city, so the sorted check cannot pass with a single value.
        EXPECT_NE(cities.first(), cities.last()) << statement.toStdString();
    }
}

TEST(WizardRules, RowsWrapAtTheBandsEdgeAndTheBandGrowsByARow)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    TWizardChoices choices;
    choices.fields = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    choices.framed = false;
    // In the traces below, 7 multiplies a field's size into its width and 14 is a data row's
    // height.
    const TWizardMetrics metrics{7, 14, 8, 16, 30};
    // Each field is as wide as a third of the page: the third one wraps.
    TfrmVelDesign probe;
    wizardgen::generate(probe, choices, metrics, {}, nullptr);
    const int bandWidth = bandOfType(probe.report(), TRpBandType::rbDetail)->width();
    const int size = (bandWidth / 3) / 7;
    const QHash<QString, int> sizes{{"A", size}, {"B", size}, {"C", size}};
    wizardgen::generate(document, choices, metrics, sizes, nullptr);
    TRpBand* detail = bandOfType(document.report(), TRpBandType::rbDetail);
    const QList<TRpDBText*> texts = controlsOf<TRpDBText>(detail);
    ASSERT_EQ(texts.size(), 3);
    // There are 2 units of leading space before the first field and a gap of 10 between fields on
    // a row.
    EXPECT_EQ(texts[1]->left(), 2 + size * 7 + 10);
    EXPECT_EQ(texts[2]->left(), 2);
    // The wrapped row starts 2 below the first row's 14-unit height, which itself starts at 2.
    EXPECT_EQ(texts[2]->top(), 2 + 14 + 2);
    // One row is 14 + 4; each further row adds 14 + 2, giving 34 here.
    EXPECT_EQ(detail->height(), 14 + 4 + 14 + 2);
}

TEST(WizardRules, NoFieldsGiveEmptyBandsOneRowHigh)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    TWizardChoices choices;
    choices.framed = false;
    const TWizardMetrics metrics{7, 14, 8, 16, 30};
    wizardgen::generate(document, choices, metrics, {}, nullptr);
    // Even empty, a band keeps one row's height: 14 + 4 for data, 16 + 4 for captions.
    EXPECT_EQ(bandOfType(document.report(), TRpBandType::rbDetail)->height(), 14 + 4);
    EXPECT_EQ(bandOfType(document.report(), TRpBandType::rbColumnHeader)->height(), 16 + 4);
}

TEST(WizardRules, VerticalListsPutCaptionsAndColonsBeforeTheData)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    TWizardChoices choices;
    choices.vertical = true;
    choices.fields = {QStringLiteral("ID"), QStringLiteral("COUNTRY")};
    const TWizardMetrics metrics{7, 14, 8, 16, 30};
    wizardgen::generate(document, choices, metrics, {}, nullptr);
    TReport* report = document.report();
    TRpBand* detail = bandOfType(report, TRpBandType::rbDetail);
    const QList<TRpDBText*> texts = controlsOf<TRpDBText>(detail);
    ASSERT_EQ(texts.size(), 2);
    const int dataX = (7 + 3) * 8;   // the longest name, COUNTRY, plus three caption characters
    EXPECT_EQ(texts[0]->left(), dataX);
    // Vertical rows are spaced by the caption height: 2 + 16 + 2 = 20.
    EXPECT_EQ(texts[1]->top(), 2 + 16 + 2);
    QStringList captions;
    for (TRpLabel* label : controlsOf<TRpLabel>(detail))
        captions << label->caption();
    // Each field gets a caption label and then a separate colon label.
    EXPECT_EQ(captions, (QStringList{"ID", ":", "COUNTRY", ":"}));
    // The first row takes 20 and each field adds 16 + 2, giving 56 for two fields.
    EXPECT_EQ(detail->height(), 16 + 4 + 2 * (16 + 2));
    // The vertical list shows the page header on the first page; its column header stays empty.
    EXPECT_TRUE(report->options() & TReportOption::FirstPageHeader);
    EXPECT_TRUE(controlsOf<TRpLabel>(bandOfType(report, TRpBandType::rbColumnHeader)).isEmpty());
}

} // namespace
