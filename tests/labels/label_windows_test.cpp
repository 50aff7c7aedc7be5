// The label windows as a person uses them, and the label run that starts at a chosen label
// and prints each record several times, read back from an export pass.
#include "core/strings.h"
#include "data/local/query.h"
#include "design/question_window.h"
#include "document/class_registration.h"
#include "document/document_messages.h"
#include "engine/export/rp_export_filter.h"
#include "engine/generation/rp_pass.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"
#include "labels/etik_apply.h"
#include "labels/etik_info.h"
#include "labels/etik_repository.h"
#include "labels/label_run.h"
#include "design/design_window.h"
#include "labels_ui/etik_apply_command.h"
#include "labels_ui/etik_config_window.h"
#include "labels_ui/etik_manager_window.h"
#include "labels_ui/etiket_start_window.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// The example database sits in the build tree; the first test checks that it exists.
const QString kExamplesDb = QStringLiteral(VELMOR_BINARY_DIR "/examples/velmor_examples.db");

// Every text an export pass hands over, with where it goes.
class CollectingFilter : public TRpExportFilter {
public:
    CollectingFilter() : TRpExportFilter(nullptr) {}
    // One drawn text with the vertical and horizontal position the pass gave it.
    struct Text {
        QString text;
        double y;
        double x;
    };
    // Texts are kept in the order the pass draws them, so tests can compare them as a sequence.
    void textOut(const TRpExportFont&, const QColor&, const QString& text, Qt::Alignment, double y, double x) override
    {
        texts.append({text, y, x});
    }
    QList<Text> texts;
};

// A label report over the example customers: one name per label, a sheet of `columns`
// columns and seven labels down an A4 page without margins.
class LabelReport {
public:
    explicit LabelReport(int columns)
    {
        classregistration::registerStorableClasses();
        report = new TReport(&owner);
        report->setTag(8);
        report->page()->setPaperSize(TRpPaperSize::A4);
        // With no margins the first label slot starts at the top of the page, so slot positions
        // can be counted from zero.
        for (int value : {TRpPage::TopMarginValue, TRpPage::BottomMarginValue, TRpPage::LeftMarginValue,
                          TRpPage::RightMarginValue})
            report->page()->setNativeValue(value, 0);
        report->page()->setColumns(columns);
        // 2970 / 7 is 424 in integer arithmetic, so seven bands of 42.4 mm fit the 297 mm A4 page.
        detail = rpNewBand(&owner, report, QStringLiteral("Detail"), TRpBandType::rbDetail, 2970 / 7);
        query = new TQuery(&owner);
        query->setNameUnchecked(QStringLiteral("Customers"));
        query->setDatabaseName(kExamplesDb);
        // Three customers in a fixed order make the expected text lists exact.
        query->sql()->setText(QStringLiteral("SELECT NAME FROM CUSTOMERS WHERE ID <= 3 ORDER BY ID"));
        report->setDataSet(query);
        auto* name = new TRpDBText(&owner);
        name->setParentControl(detail);
        name->setDataSet(query);
        name->setDataField(QStringLiteral("NAME"));
        // The name field is kept well inside one label so each record draws a single text.
        name->size()->setNativeValue(TRpPrintableSize::WidthValue, 500);
        name->size()->setNativeValue(TRpPrintableSize::HeightValue, 50);
    }

    // The query is opened here, so each run reads the records afresh.
    QList<CollectingFilter::Text> run()
    {
        query->open();
        CollectingFilter filter;
        TRpPassOptions options;
        options.exportFilter = &filter;
        TRpPass pass(*report, std::move(options));
        // A pass that does not finish fails the calling test, but the texts gathered so far are
        // still returned.
        EXPECT_EQ(pass.run(), TRpPassOutcome::Finished);
        return filter.texts;
    }

    TComponent owner;
    TReport* report;
    TRpBand* detail;
    TQuery* query;
};

QStringList textsOf(const QList<CollectingFilter::Text>& texts)
{
    QStringList list;
    for (const auto& t : texts)
        list << t.text;
    return list;
}

TEST(LabelRun, StartLabelFiveAndTwoCopiesLeaveFourSlotsEmptyAndPrintEachRecordTwice)
{
    ASSERT_TRUE(QFile::exists(kExamplesDb));
    LabelReport labels(1);
    // The height is taken before the label run so that the restoration can be checked afterwards.
    const double height = labels.detail->size()->nativeValue(TRpBandSize::HeightValue);
    QList<CollectingFilter::Text> texts;
    {
        // Start at label 5 and print each record twice.
        TLabelRun run(*labels.report, 5, 2);
        ASSERT_TRUE(run.active());
        texts = labels.run();
    }
    EXPECT_EQ(textsOf(texts), (QStringList{"Elena Moreau", "Elena Moreau", "Bruno Costa", "Bruno Costa",
                                          "Dario Lopes", "Dario Lopes"}));
    ASSERT_GE(texts.size(), 2);
    // With one column the two copies of the first name sit in neighbouring slots, so their
    // distance is one slot height.
    const double slot = texts[1].y - texts[0].y;
    EXPECT_GT(slot, 0);
    EXPECT_NEAR(texts[0].y, 4 * slot, 1.0) << "the first four slots stay empty";
    // The report is given back as it was.
    EXPECT_EQ(labels.report->dataSet(), labels.query);
    // The label run's data hook is gone once it ends.
    EXPECT_FALSE(labels.report->handlers().onNeedData);
    EXPECT_DOUBLE_EQ(labels.detail->size()->nativeValue(TRpBandSize::HeightValue), height);
    // Only the Detail band remains in the report.
    EXPECT_EQ(labels.report->bandList().size(), 1);
}

TEST(LabelRun, OneCopyFromTheFirstLabelRunsTheReportUntouched)
{
    LabelReport labels(1);
    TLabelRun run(*labels.report, 1, 1);
    // Label 1 with one copy needs nothing changed, so the run stays inactive and the records print
    // once in order.
    EXPECT_FALSE(run.active());
    EXPECT_EQ(textsOf(labels.run()), (QStringList{"Elena Moreau", "Bruno Costa", "Dario Lopes"}));
}

TEST(LabelStartWindow, ShapesAreNumberedDownEachColumnAndAClickChoosesTheStartLabel)
{
    LabelReport labels(3);
    TfrmEtiket window(*labels.report);
    window.show();
    const QList<TEtikShape*> shapes = window.shapes();
    // Three columns of seven labels give 21 shapes.
    ASSERT_EQ(shapes.size(), 21);
    // Label 8 heads the second column.
    EXPECT_GT(shapes[7]->x(), shapes[6]->x());
    EXPECT_EQ(shapes[7]->y(), shapes[0]->y());
    // Index 8 is label 9, the second shape of the second column.
    QTest::mouseClick(shapes[8], Qt::LeftButton);
    EXPECT_EQ(window.startLabel(), 9);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Start printing at etiket #9"));
    for (TEtikShape* shape : shapes)
        EXPECT_EQ(shape->isActive(), shape->number() >= 9) << shape->number();
    // Selecting first makes the typed digit replace the box's value instead of adding to it.
    window.copiesBox()->selectAll();
    QTest::keyClicks(window.copiesBox(), QStringLiteral("3"));
    EXPECT_EQ(window.copies(), 3);
}

class LabelManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // An empty groups section keeps the common sheets out, so the manager starts with no
        // groups.
        ASSERT_TRUE(testsupport::writeFile(file(), "[Groups]\n"));
        // Every question is answered Yes and recorded, so deletions go ahead without a dialog and
        // their wording can be checked.
        m_answerer = setYesNoCancelAnswerer([this](const QString& text) {
            questions << text;
            return TYesNoCancel::Yes;
        });
        // Messages are caught instead of shown; the previous handlers are kept for TearDown.
        m_messages = docmessages::setHandler([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        // The handlers in force before the test are put back, so later tests are unaffected.
        setYesNoCancelAnswerer(std::move(m_answerer));
        docmessages::setHandler(std::move(m_messages));
    }
    QString file() const { return folder.filePath(QStringLiteral("Velmor.ETI")); }

    QTemporaryDir folder;
    QStringList questions;
    QStringList messages;
    TYesNoCancelAnswerer m_answerer;
    std::function<void(const QString&)> m_messages;
};

TEST_F(LabelManagerTest, AGroupAndADefinitionAreAddedCopiedEditedAndDeletedThroughTheWindow)
{
    TVelEtikRepository repository(file());
    TfrmVelEtikManager manager(repository);
    manager.show();
    // No definition can be added before a group exists.
    EXPECT_FALSE(manager.addDefinitionButton()->isEnabled());
    QTest::keyClicks(manager.groupNameEdit(), QStringLiteral("Office"));
    ASSERT_TRUE(manager.addGroupButton()->isEnabled());
    QTest::mouseClick(manager.addGroupButton(), Qt::LeftButton);
    EXPECT_EQ(manager.groupList()->currentText(), QStringLiteral("Office"));
    // Adding a group through the window writes the file at once.
    EXPECT_TRUE(QString::fromUtf8(testsupport::readFile(file())).contains(QStringLiteral("Office={")));
    // The name of an existing group cannot be added again.
    QTest::keyClicks(manager.groupNameEdit(), QStringLiteral("Office"));
    EXPECT_FALSE(manager.addGroupButton()->isEnabled());

    QList<TVelEtikInfo> edited;
    // The editor hook stands in for the definition dialog: it records what it was given and
    // returns a filled-in sheet.
    manager.setDefinitionEditor([&](const TVelEtikInfo& info, bool) -> std::optional<TVelEtikInfo> {
        edited << info;
        TVelEtikInfo changed = info;
        // The first call names the sheet "Address", the second "Address copy".
        changed.name = edited.size() == 1 ? QStringLiteral("Address") : QStringLiteral("Address copy");
        changed.columns = 3;
        changed.rows = 7;
        changed.width = 635;
        changed.pitch = 660;
        changed.height = 381;
        return changed;
    });
    QTest::mouseClick(manager.addDefinitionButton(), Qt::LeftButton);
    ASSERT_EQ(manager.definitionList()->count(), 1);
    // The information text shows the sheet as columns x rows.
    EXPECT_TRUE(manager.informationText().contains(QStringLiteral("3 x 7"))) << manager.informationText().toStdString();
    // A second definition starts as a copy of the selected one, with an id of its own.
    QTest::mouseClick(manager.addDefinitionButton(), Qt::LeftButton);
    ASSERT_EQ(edited.size(), 2);
    // The copy arrives with the first sheet's width of 635, not empty values.
    EXPECT_EQ(edited[1].width, 635);
    EXPECT_NE(edited[1].id, edited[0].id);
    ASSERT_EQ(manager.definitionList()->count(), 2);

    manager.definitionList()->setCurrentRow(1);
    // The name is read from the list, so the check does not rely on the sort order.
    const QString name = manager.definitionList()->currentItem()->text();
    QTest::mouseClick(manager.deleteDefinitionButton(), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    // The question text is compared exactly, trailing space included.
    EXPECT_EQ(questions[0], QStringLiteral("Delete etik definition %1 ").arg(name));
    EXPECT_EQ(manager.definitionList()->count(), 1);
    // A fresh repository reads the file, showing the deletion was written and not only shown.
    EXPECT_EQ(TVelEtikRepository(file()).definitions(repository.findGroup(QStringLiteral("Office"))->id).size(), 1);

    // Renaming keeps the group's definitions.
    manager.groupNameEdit()->clear();
    QTest::keyClicks(manager.groupNameEdit(), QStringLiteral("Office 2"));
    ASSERT_TRUE(manager.renameGroupButton()->isEnabled());
    QTest::mouseClick(manager.renameGroupButton(), Qt::LeftButton);
    EXPECT_EQ(manager.groupList()->currentText(), QStringLiteral("Office 2"));
    EXPECT_EQ(manager.definitionList()->count(), 1);
    // Renaming writes the file, and the old name is gone from it.
    EXPECT_FALSE(TVelEtikRepository(file()).findGroup(QStringLiteral("Office")));

    // The recorded Yes answer lets the group be deleted.
    QTest::mouseClick(manager.deleteGroupButton(), Qt::LeftButton);
    EXPECT_EQ(questions.last(), QStringLiteral("Delete the etikgroup Office 2"));
    EXPECT_TRUE(TVelEtikRepository(file()).groups().isEmpty());
}

TEST_F(LabelManagerTest, ADamagedFileIsReportedAndTheManagerKeepsWorking)
{
    // "%%%" is the damaged line among an otherwise valid group entry.
    ASSERT_TRUE(testsupport::writeFile(file(), "[Groups]\nHome={00000000-0000-0000-0000-00000000000A}\n%%%\n"));
    TVelEtikRepository repository(file());
    TfrmVelEtikManager manager(repository);
    manager.show();
    // Queued events run first, so a message sent after the window is shown arrives before it is
    // counted.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // The damage is reported once, not once per bad line or per refresh.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("damaged")));
    // The valid group is still read and selected.
    EXPECT_EQ(manager.groupList()->currentText(), QStringLiteral("Home"));
}

TEST(EtikApplyCommand, ApplyingASheetIsOneEditThatUndoTakesBackToTheSameFile)
{
    classregistration::registerStorableClasses();
    QTemporaryDir folder;
    TVelDesignWindow window;
    const QString before = folder.filePath(QStringLiteral("before.vtx"));
    const QString after = folder.filePath(QStringLiteral("after.vtx"));
    // The file saved before the change is the reference the undone design must match.
    ASSERT_TRUE(window.saveToFile(before));
    // A new design window starts without a detail band.
    ASSERT_FALSE(etikapply::detailBand(*window.report()));
    // The same entry as the repository tests' example sheet.
    etikapplycommand::apply(window, etikinfo::fromEntry(QStringLiteral("{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}"),
                                                        QStringLiteral("9;130;70;635;660;381;3;7;Address 3x7")));
    TRpBand* detail = etikapply::detailBand(*window.report());
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(detail->size()->nativeValue(TRpBandSize::HeightValue), 381);
    EXPECT_EQ(window.report()->page()->columns(), 3);
    // The whole change is one undo step.
    EXPECT_EQ(window.undoStack()->count(), 1);
    window.undoStack()->undo();
    EXPECT_FALSE(etikapply::detailBand(*window.report()));
    ASSERT_TRUE(window.saveToFile(after));
    // Byte-for-byte equality shows undo restored every property, not only the band and the
    // columns.
    EXPECT_EQ(testsupport::readFile(after), testsupport::readFile(before));
}

TEST(LabelDefinitionWindow, LengthsAreStoredInTenthsOfAMillimetreAndSheetsThatDoNotFitAreRefused)
{
    EXPECT_EQ(TfrmEtikConf::tenthsOfMillimetre(2.5, false), 636);
    // With true the value is read as millimetres: 63.5 mm is 635 tenths.
    EXPECT_EQ(TfrmEtikConf::tenthsOfMillimetre(63.5, true), 635);
    TVelEtikInfo info;
    info.paperSize = 9;
    info.columns = 3;
    info.rows = 7;
    info.width = 635;
    info.pitch = 660;
    info.height = 381;
    TfrmEtikConf window(info, false);
    window.show();
    QDoubleSpinBox* width = window.lengthBox(TfrmEtikConf::Width);
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("2.5"));
    EXPECT_EQ(window.info().width, 636);
    QStringList refusals;
    QObject::connect(&window, &TfrmEtikConf::refused, [&](const QString& reason) { refusals << reason; });
    // Messages are silenced while the refusal happens; the previous handler is kept to put back.
    auto previous = docmessages::setHandler([](const QString&) {});
    // Twenty rows of 38.1 mm need 762 mm, far beyond 297 mm of A4.
    window.rowsBox()->setValue(20);
    window.accept();
    // Accepting a sheet that does not fit emits exactly one refusal.
    EXPECT_EQ(refusals.size(), 1);
    // A refused sheet keeps the window open for correction.
    EXPECT_TRUE(window.isVisible());
    docmessages::setHandler(std::move(previous));
}

} // namespace
