/*
 * Checks how a report document is written out as a binary form file plus a Pascal unit, through
 * TfrmVelDesign's saveToFile, saveAs and save and the formsource helpers. Each test works in
 * DocumentTest's folder through path() and reads the messages list it provides. A typed file name
 * is turned into an export name, and the form and unit are written under that name. Components
 * without names get numbered ones, and data sources are named and placed in the form. The written
 * files are then read back with formresource and binarystream to check the stream header, its size
 * field and the root object.
 */
#include "document_fixture.h"

#include "core/stream/binary_stream.h"
#include "data/data_source.h"
#include "core/stream/form_resource.h"
#include "document/form_source_export.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

namespace {

// Empty subclass that groups this file's tests under their own name while reusing DocumentTest's
// folder, path() and messages.
class FormSource : public DocumentTest {};

// "sales report" becomes the export name Sales_report, giving the form frmSales_report and the
// class TfrmSales_report. The one message names both the typed path and the path actually written.
TEST_F(FormSource, TwoLowerCaseWordsGiveTheJoinedCapitalisedNames)
{
    TfrmVelDesign document;
    const QString chosen = path(QStringLiteral("sales report.DFM"));
    ASSERT_TRUE(document.saveToFile(chosen)) << document.lastError().toStdString();
    EXPECT_EQ(document.name(), QStringLiteral("frmSales_report"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("Invalid filename! Now file not saved as %1 but as %2.")
                                    .arg(chosen, path(QStringLiteral("Sales_report.DFM"))));
    // Only the export name reaches the disk, never the name as typed.
    EXPECT_FALSE(QFile::exists(chosen));
    const QByteArray unit = testsupport::readFile(path(QStringLiteral("Sales_report.PAS")));
    // Every line of the unit ends in CR LF, and the unit and form names use the export name.
    EXPECT_TRUE(unit.contains("\r\nunit Sales_report;\r\n\r\ninterface\r\n")) << unit.constData();
    EXPECT_TRUE(unit.contains("  TfrmSales_report = class(TForm)\r\n"));
    EXPECT_TRUE(unit.contains("  var\r\n    frmSales_report : TfrmSales_report;\r\n"));
    EXPECT_TRUE(unit.startsWith("//-----------------------------------------------------//\r\n"
                                "//-----------------------------------------------------//\r\n"
                                "//-- This Form is created with Velmor 3.0            --//\r\n"));
    EXPECT_TRUE(unit.endsWith("implementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n"));

    const QByteArray form = testsupport::readFile(path(QStringLiteral("Sales_report.DFM")));
    // The form must begin with these 22 bytes, which carry the upper-cased class name. On a
    // mismatch the hex dump of the first 32 bytes shows where it differs.
    const QByteArray head = QByteArray("\xFF\x0A\x00TFRMSALES_REPORT\x00\x30\x10", 22);
    ASSERT_TRUE(form.startsWith(head)) << form.left(32).toHex().constData();
    const qsizetype start = formresource::streamStart(form);
    // Bytes 22 to 25 are read as a little-endian 32-bit count. That count must equal the number of
    // bytes from the stream start to the end of the file.
    const quint32 size = quint8(form[22]) | quint8(form[23]) << 8 | quint8(form[24]) << 16 | quint32(quint8(form[25])) << 24;
    EXPECT_EQ(qsizetype(size), form.size() - start);
    // The root object of the stream keeps the class and component names in their mixed case.
    const TStreamObject root = binarystream::read(form, start);
    EXPECT_EQ(root.className, QStringLiteral("TfrmSales_report"));
    EXPECT_EQ(root.name, QStringLiteral("frmSales_report"));

    // The form file opens as a report again.
    TfrmVelDesign reopened;
    ASSERT_TRUE(reopened.loadFromFile(path(QStringLiteral("Sales_report.DFM")))) << reopened.lastError().toStdString();
    EXPECT_TRUE(reopened.report());
    // After loading from a form file, the document is marked modified.
    EXPECT_TRUE(reopened.isModified());
}

// Two unnamed links make checkExportable throw. exportForm instead names them itself, counting
// from 0 in creation order with one counter for both, and shows no message.
TEST_F(FormSource, UnnamedComponentsGetTheSharedCounter)
{
    TVelDataModule* dataModule = TVelApplication::instance().createDataModule();
    dataModule->setName(QStringLiteral("DM"));
    TfrmVelDesign document;
    auto* first = new TVelDataModuleLink(&document);
    auto* second = new TVelDataModuleLink(&document);
    first->setDataModule(dataModule);
    second->setDataModule(dataModule);
    EXPECT_THROW(formsource::checkExportable(document), EVelError);
    formsource::exportForm(document, path(QStringLiteral("Linked.DFM")));
    EXPECT_EQ(first->name(), QStringLiteral("VelDataModuleLink0"));
    EXPECT_EQ(second->name(), QStringLiteral("VelDataModuleLink1"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FormSource, UnitListsEveryComponentOfTheDocumentAndDataSourcesArePlaced)
{
    TfrmVelDesign document;
    auto* band = new TRpBand(&document);
    band->setNameUnchecked(QStringLiteral("Detail"));
    band->setParentControl(document.report());
    auto* label = new TRpLabel(&document);
    label->setNameUnchecked(QStringLiteral("Caption1"));
    label->setParentControl(band);
    auto* dataSet = new TDataSet(&document);
    dataSet->setNameUnchecked(QStringLiteral("Orders"));
    auto* source = new TDataSource(&document);
    source->setNameUnchecked(QStringLiteral("DataSource1"));
    source->setDataSet(dataSet);
    formsource::exportForm(document, path(QStringLiteral("Listing.DFM")));

    const QByteArray unit = testsupport::readFile(path(QStringLiteral("Listing.PAS")));
    QByteArray fields;
    // The expected field block is built from the components after the export, so it carries any
    // names the export gave, such as dsOrders for the source named DataSource1. The unit must list
    // the fields in component order, one per line.
    for (TComponent* component : document.components())
        fields += "    " + component->name().toLatin1() + " : " + component->className().toLatin1() + ";\r\n";
    EXPECT_TRUE(unit.contains("  TfrmListing = class(TForm)\r\n" + fields + "  private\r\n")) << unit.constData();
    // Report, ReportOwner and VELSCRIPTMEMO are not added by this test: they come with the
    // document itself.
    for (const char* line : {"    Report : TReport;", "    Detail : TRpBand;", "    Caption1 : TRpLabel;",
                             "    ReportOwner : TScrollBox;", "    VELSCRIPTMEMO : TVelMemo;", "    Orders : TDataSet;",
                             "    dsOrders : TDataSource;"})
        EXPECT_TRUE(unit.contains(line)) << line;

    const QByteArray form = testsupport::readFile(path(QStringLiteral("Listing.DFM")));
    const TStreamObject root = binarystream::read(form, formresource::streamStart(form));
    // Finds a direct child of the root by name and returns its Left and Top. A missing property
    // stays -1 and a missing child gives (-2, -2), so each kind of failure shows distinctly.
    auto position = [&](const char* name) {
        for (const TStreamObject& child : root.children) {
            if (child.name == QLatin1String(name)) {
                int left = -1, top = -1;
                for (const auto& [path, value] : child.properties) {
                    if (path == QLatin1String("Left"))
                        left = int(value.toInteger());
                    if (path == QLatin1String("Top"))
                        top = int(value.toInteger());
                }
                return QPoint(left, top);
            }
        }
        return QPoint(-2, -2);
    };
    // Non-visual data components get a place in the form: the source at (40, 1) and its data set
    // at (120, 1).
    EXPECT_EQ(position("dsOrders"), QPoint(40, 1));
    EXPECT_EQ(position("Orders"), QPoint(120, 1));
}

// A name without folder is taken in the current folder, as the user typed it: no
// "Invalid filename!" for a name that is already the export name.
TEST_F(FormSource, NameWithoutFolderIsExportedInTheCurrentFolderWithoutAMessage)
{
    // The current folder is restored before any assertion, so a failing ASSERT cannot leave it
    // changed for the tests that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    TfrmVelDesign document;
    const bool saved = document.saveToFile(QStringLiteral("Plain.DFM"));
    QDir::setCurrent(previous);
    ASSERT_TRUE(saved) << document.lastError().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Plain.DFM"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Plain.PAS"))));
    // exportNames capitalises the first letter, turns spaces into underscores and upper-cases the
    // extension, keeping any folder part as it is.
    EXPECT_EQ(formsource::exportNames(QStringLiteral("my list.dfm")).exportFile, QStringLiteral("My_list.DFM"));
    EXPECT_EQ(formsource::exportNames(QStringLiteral("sub/my list.dfm")).exportFile, QStringLiteral("sub/My_list.DFM"));
}

// Saving as DFM exports; the report keeps its own file, which the next Save writes.
TEST_F(FormSource, SaveAsFormSourceKeepsTheReportsOwnFileForTheNextSave)
{
    TfrmVelDesign document;
    // Saving as .VRP first gives the document its own file name.
    ASSERT_TRUE(document.saveToFile(path(QStringLiteral("own.VRP"))));
    document.report()->setReportTitle(QStringLiteral("Changed"));
    document.markModified();
    // Saving as .DFM only exports: the file name stays own.VRP and the document stays modified.
    ASSERT_TRUE(document.saveAs(path(QStringLiteral("Exported.DFM")))) << document.lastError().toStdString();
    EXPECT_EQ(document.fileName(), path(QStringLiteral("own.VRP")));
    EXPECT_TRUE(document.isModified());

    // The export is removed so the next check can show that save() does not write it again.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Exported.DFM"))));
    // save() writes the .VRP and clears the modified flag, and the reopened file holds the changed
    // title.
    ASSERT_TRUE(document.save()) << document.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Exported.DFM"))));
    EXPECT_FALSE(document.isModified());
    TfrmVelDesign reopened;
    ASSERT_TRUE(reopened.loadFromFile(path(QStringLiteral("own.VRP"))));
    EXPECT_EQ(reopened.report()->reportTitle(), QStringLiteral("Changed"));
}

} // namespace
