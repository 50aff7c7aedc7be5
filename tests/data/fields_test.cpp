// Persistent and lookup fields, their published properties and their display texts.
#include "data_fixture.h"

#include "core/property_access.h"
#include "data/field.h"
#include "data/field_classes.h"
#include "data/field_format.h"
#include "data/persistent_fields.h"
#include "data/local/table.h"
#include "data/unique_name.h"

#include "core/error.h"

#include <limits>

namespace {

// Tests persistent fields, unique component names, lookup fields, which published properties are
// stored, and how field values are formatted for display. customers() creates a "Customers" table
// on the CUSTOMER table. It makes the SQLite database on the first call and keeps its path in
// database, so every table a test creates shares one database. A test that already has a database
// sets database first so that customers() reuses it. The FieldFormat tests use no fixture and call
// the formatting functions directly.
class FieldsTest : public DataFixture {
protected:
    TTable* customers()
    {
        auto* table = new TTable(root.get());
        table->setName(QStringLiteral("Customers"));
        // On the first call the assignment inside the condition stores the new database path;
        // later calls reuse it.
        table->setDatabaseName(database.isEmpty() ? (database = makeDatabase(Engine::Sqlite)) : database);
        table->setTableName(QStringLiteral("CUSTOMER"));
        return table;
    }
    QString database;
};

TEST_F(FieldsTest, PersistentFieldsAreOwnedByTheDocumentNamedByClassAndSurviveClose)
{
    TTable* table = customers();
    // A field is created for each listed column, in the order given. Each field is named after its
    // class, not its column, and is owned by the document root rather than the table.
    const QList<TField*> fields = persistentfields::makePersistent(table, {"NAME", "JOINED", "ID"});
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0]->name(), QStringLiteral("StringField"));
    EXPECT_EQ(fields[1]->name(), QStringLiteral("DateField"));
    EXPECT_EQ(fields[2]->name(), QStringLiteral("IntegerField"));
    EXPECT_EQ(fields[0]->owner(), root.get());
    table->open();
    EXPECT_FALSE(table->hasDefaultFields());
    // The bound columns appear in the order they were listed, not in table order.
    ASSERT_EQ(table->fieldCount(), 3); // only the persistent ones, in their own order
    EXPECT_EQ(table->fields()[0]->fieldName(), QStringLiteral("NAME"));
    EXPECT_EQ(table->fields()[0]->asString(), QStringLiteral("Ann"));
    // Unlike default fields, persistent fields outlive close.
    table->close();
    EXPECT_EQ(table->fieldCount(), 3);
    // Resetting drops the persistent list, so the next open builds the four default fields again.
    persistentfields::resetToDefault(table);
    table->open();
    EXPECT_TRUE(table->hasDefaultFields());
    EXPECT_EQ(table->fieldCount(), 4);
}

TEST_F(FieldsTest, TwoStringFieldsGetTheSecondNameWithZero)
{
    // Names are unique only within one owner. A second StringField gets the suffix "0", while a
    // field of another class starts from its own base name.
    TComponent owner;
    auto* first = new TStringField(&owner);
    auto* second = new TStringField(&owner);
    auto* third = new TIntegerField(&owner);
    EXPECT_EQ(componentnames::UniqueComponentName(first), QStringLiteral("StringField"));
    EXPECT_EQ(componentnames::UniqueComponentName(second), QStringLiteral("StringField0"));
    EXPECT_EQ(componentnames::UniqueComponentName(third), QStringLiteral("IntegerField"));
    auto* label = new TStringField(&owner);
    // Traced: the leading '9' is replaced by 'a', and the space and '-' become '_', which gives
    // "adb_name_x".
    EXPECT_EQ(componentnames::UniqueComponentName(label, QStringLiteral("9db name-x")), QStringLiteral("adb_name_x"));
}

TEST_F(FieldsTest, PersistentFieldWhoseColumnIsGoneStopsTheOpenWithItsName)
{
    TTable* table = customers();
    // A persistent field whose column the CUSTOMER table does not have.
    auto* field = new TStringField(root.get());
    field->setFieldName(QStringLiteral("GONE"));
    field->setDataSet(table);
    try {
        // Open throws an EVelError that names the missing field, and the table is left inactive.
        table->open();
        FAIL() << "opened";
    } catch (const EVelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Field 'GONE' not found"))) << error.message().toStdString();
    }
    EXPECT_FALSE(table->active());
}

TEST_F(FieldsTest, LookupFieldFindsItsValueInTheLookupDataset)
{
    auto* orders = new TTable(root.get());
    orders->setName(QStringLiteral("Orders"));
    orders->setDatabaseName(makeDatabase(Engine::Sqlite));
    // Stored so that customers() below builds its table on the same database as orders.
    database = orders->databaseName();
    orders->setTableName(QStringLiteral("ORDERS"));
    TTable* names = customers();
    // With no column list, every ORDERS column becomes a persistent field.
    persistentfields::makePersistent(orders);
    auto* lookup = new TStringField(root.get());
    lookup->setFieldName(QStringLiteral("CustName"));
    // As a lookup field, its value is NAME from the names row whose ID equals the current order's
    // CUSTID.
    lookup->setFieldKind(TFieldKind::fkLookup);
    lookup->setKeyFields(QStringLiteral("CUSTID"));
    lookup->setLookupDataSet(names);
    lookup->setLookupKeyFields(QStringLiteral("ID"));
    lookup->setLookupResultField(QStringLiteral("NAME"));
    lookup->setDataSet(orders);
    // The lookup dataset is opened before the dataset that reads it.
    names->open();
    orders->open();
    QStringList shown;
    for (; !orders->eof(); orders->next())
        shown.append(orders->fieldByName(u"CustName")->asString());
    // Orders 100 and 101 belong to customer 1 (Ann), and order 102 belongs to customer 3 (Cy).
    EXPECT_EQ(shown, (QStringList{"Ann", "Ann", "Cy"}));
    names->close();
    // Once the lookup dataset is closed, the lookup value reads as null.
    EXPECT_TRUE(orders->fieldByName(u"CustName")->isNull());
}

TEST_F(FieldsTest, PublishedPropertiesCarryTheStoredSettingsOnly)
{
    TStringField field;
    field.setFieldName(QStringLiteral("NAME"));
    // Finds the published property by name and asks whether its current value would be written to
    // a stream. The dereference assumes the name exists.
    const auto stored = [&](const char* name) {
        return props::shouldStore(&field, *props::find(field.metaObject(), QString::fromLatin1(name)));
    };
    // On a fresh field only FieldName differs from its default, so it is the only one stored here.
    EXPECT_TRUE(stored("FieldName"));
    EXPECT_FALSE(stored("DisplayLabel")); // follows the field name
    EXPECT_FALSE(stored("Visible"));
    EXPECT_FALSE(stored("Value"));
    EXPECT_FALSE(stored("FieldKind"));
    field.setDisplayLabel(QStringLiteral("Customer name"));
    field.setVisible(false);
    // Moving these three away from their defaults makes them stored.
    field.setFieldKind(TFieldKind::fkLookup);
    EXPECT_TRUE(stored("DisplayLabel"));
    EXPECT_TRUE(stored("Visible"));
    // An enumeration property is read as text by its identifier.
    EXPECT_EQ(props::getText(&field, u"FieldKind"), QStringLiteral("fkLookup"));

    // Copying every stored property by its text gives the same field.
    TStringField copy;
    // Round trip: every stored property is copied as text onto a default field. A false result
    // from setText stops the test.
    for (const QMetaProperty& property : props::published(field.metaObject())) {
        if (props::shouldStore(&field, property)) {
            ASSERT_TRUE(props::setText(&copy, QString::fromLatin1(property.name()),
                                       props::getText(&field, QString::fromLatin1(property.name()))));
        }
    }
    EXPECT_EQ(copy.displayLabel(), QStringLiteral("Customer name"));
    EXPECT_FALSE(copy.visible());
    EXPECT_TRUE(copy.isLookup());
}

// The mask language has its own table of cases (tests/core); a field adds the user's
// locale and its plain text where a mask gives none.
TEST(FieldFormat, NumbersFollowTheirMaskOrShowTheirPlainText)
{
    // A negative value uses the section after ';', grouped, with two decimals and in parentheses.
    EXPECT_EQ(fieldformat::formatFloat(-1234.5, QStringLiteral("#,##0.00;(#,##0.00)")), QStringLiteral("(1,234.50)"));
    // With an empty mask, the plain text of 1e20 is in exponent form.
    EXPECT_EQ(fieldformat::formatFloat(1e20, QString()), QStringLiteral("1E+20"));
    // Infinity ignores the mask and shows as "inf".
    EXPECT_EQ(fieldformat::formatFloat(std::numeric_limits<double>::infinity(), QStringLiteral("0.00")), QStringLiteral("inf"));
}

TEST(FieldFormat, DatesFollowTheirPicture)
{
    const QDateTime when(QDate(2021, 3, 4), QTime(15, 7, 9));
    struct Case {
        const char* format;
        const char* text;
    };
    // As these cases show, "mm" means minutes after "hh" and months elsewhere, "nn" is always
    // minutes, "am/pm" switches to the 12-hour clock, "mmmm"/"ddd" give names, and quoted text is
    // copied literally.
    const Case cases[] = {
        {"dd/mm/yyyy", "04/03/2021"}, {"d/m/yy", "4/3/21"},        {"hh:nn:ss", "15:07:09"},
        {"hh:mm", "15:07"},           {"h:nn am/pm", "3:07 pm"},   {"mmmm yyyy", "March 2021"},
        {"ddd d mmm", "Thu 4 Mar"},   {"yyyy-mm-dd 'at' hh", "2021-03-04 at 15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldformat::formatDateTime(when, QString::fromLatin1(c.format)), QString::fromLatin1(c.text)) << c.format;
}

TEST_F(FieldsTest, DisplayTextUsesFormatsAndBooleanDisplayValues)
{
    TTable* table = customers();
    persistentfields::makePersistent(table);
    auto* balance = qobject_cast<TFloatField*>(table->findField(u"BALANCE"));
    auto* joined = qobject_cast<TDateTimeField*>(table->findField(u"JOINED"));
    ASSERT_TRUE(balance && joined);
    balance->setDisplayFormat(QStringLiteral("#,##0.00"));
    joined->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    table->open();
    // With the mask "#,##0.00", 10.5 shows as "10.50"; no group separator appears below 1000.
    EXPECT_EQ(balance->displayText(), QStringLiteral("10.50"));
    EXPECT_EQ(joined->displayText(), QStringLiteral("02.01.2020"));
    // asString ignores DisplayFormat and gives month/day/year without leading zeros.
    EXPECT_EQ(joined->asString(), QStringLiteral("1/2/2020"));
    table->next();
    // The second record has a null BALANCE, which shows as empty text whatever the mask.
    EXPECT_EQ(balance->displayText(), QString());
}

} // namespace
