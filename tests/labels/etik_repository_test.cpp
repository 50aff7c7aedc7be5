// The label definitions file: entries read and written in their exact form, a damaged or
// unwritable file, the common sheets of a first start, and applying a definition.
#include "labels/etik_apply.h"
#include "labels/etik_info.h"
#include "labels/etik_repository.h"
#include "document/class_registration.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kExampleKey = QStringLiteral("{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}");
// Fields in order: paper size, top, left, width, pitch, height, columns, rows and name, with the
// lengths in tenths of a millimetre (130 is a 13 mm top margin).
const QString kExampleValue = QStringLiteral("9;130;70;635;660;381;3;7;Address 3x7");

TVelEtikInfo example()
{
    return etikinfo::fromEntry(kExampleKey, kExampleValue);
}

class EtikRepositoryTest : public testing::Test {
protected:
    // An unusable temporary folder stops each test here, before any file is touched.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // Without an argument the path names the definitions file itself; other names give side files
    // in the same folder.
    QString path(const QString& name = QStringLiteral("Velmor.ETI")) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

TEST(EtikInfo, EntriesReadAndWriteInTheirExactForm)
{
    const TVelEtikInfo info = example();
    EXPECT_EQ(etikinfo::idText(info.id), kExampleKey);
    EXPECT_EQ(info.paperSize, 9);
    EXPECT_EQ(info.top, 130);
    EXPECT_EQ(info.left, 70);
    EXPECT_EQ(info.width, 635);
    EXPECT_EQ(info.pitch, 660);
    EXPECT_EQ(info.height, 381);
    EXPECT_EQ(info.columns, 3);
    EXPECT_EQ(info.rows, 7);
    EXPECT_EQ(info.name, QStringLiteral("Address 3x7"));
    // Writing the parsed entry gives back the exact value text, so a file survives reading and
    // saving unchanged.
    EXPECT_EQ(etikinfo::entryValue(info), kExampleValue);
    // A name with ";" is cut there when read back; numbers that do not read are 0.
    const TVelEtikInfo cut = etikinfo::fromEntry(kExampleKey, QStringLiteral("9;x;70;635;660;381;3;7;Big;labels"));
    // Only the ninth field is the name, so "labels" after the second ";" is dropped.
    EXPECT_EQ(cut.name, QStringLiteral("Big"));
    // The other fields still read; only the unreadable one falls back to 0.
    EXPECT_EQ(cut.top, 0);
}

TEST(EtikInfo, SheetsWhoseLabelsDoNotFitTheirPaperAreRefused)
{
    // An empty text means the sheet fits; any other text is the reason it does not.
    EXPECT_TRUE(etikinfo::fitProblem(example()).isEmpty());
    TVelEtikInfo wide = example();
    wide.columns = 4;   // 7 + 3 x 66 + 63.5 = 268.5 mm on 210 mm paper
    // The reason is streamed so a failure shows what was actually said.
    EXPECT_TRUE(etikinfo::fitProblem(wide).contains(QStringLiteral("210 mm wide"))) << etikinfo::fitProblem(wide).toStdString();
    TVelEtikInfo tall = example();
    tall.rows = 8;      // 13 + 8 x 38.1 = 317.8 mm on 297 mm paper
    EXPECT_TRUE(etikinfo::fitProblem(tall).contains(QStringLiteral("297 mm high")));
    TVelEtikInfo overlapping = example();
    // A 60 mm pitch under 63.5 mm wide labels makes neighbours overlap by 3.5 mm, which is refused
    // even though the paper is wide enough.
    overlapping.pitch = 600;
    EXPECT_FALSE(etikinfo::fitProblem(overlapping).isEmpty());
}

TEST_F(EtikRepositoryTest, AFirstStartHasTheCommonSheetsAndWritesThem)
{
    // The file does not exist yet, so the constructor seeds the common group and saves it.
    TVelEtikRepository repository(path());
    ASSERT_EQ(repository.groups().size(), 1);
    EXPECT_EQ(repository.groups()[0].name, QString::fromLatin1(TVelEtikRepository::kCommonGroup));
    const QList<TVelEtikInfo> sheets = repository.definitions(repository.groups()[0].id);
    // Each seeded sheet must pass the same fit check a user's sheet must pass.
    ASSERT_EQ(sheets.size(), 3);
    for (const TVelEtikInfo& sheet : sheets)
        EXPECT_TRUE(etikinfo::fitProblem(sheet).isEmpty()) << sheet.name.toStdString();
    // The seeded sheets reach the disk at construction, not only at some later save.
    EXPECT_TRUE(QFile::exists(path()));
    // An existing file is taken as it is, without the common sheets.
    ASSERT_TRUE(testsupport::writeFile(path(QStringLiteral("Own.ETI")), "[Groups]\n"));
    EXPECT_TRUE(TVelEtikRepository(path(QStringLiteral("Own.ETI"))).groups().isEmpty());
}

TEST_F(EtikRepositoryTest, GroupsAndDefinitionsAreWrittenAtOnceAndReadBack)
{
    // Writing an empty groups section first keeps the common sheets out, so only what this test
    // adds is in the file.
    ASSERT_TRUE(testsupport::writeFile(path(), "[Groups]\n"));
    QUuid group;
    {
        TVelEtikRepository repository(path());
        // The new group's id comes back through the pointer and is needed for every later call.
        ASSERT_TRUE(repository.addGroup(QStringLiteral("Office"), &group));
        EXPECT_FALSE(repository.addGroup(QStringLiteral("office")));   // taken, whatever the case
        ASSERT_TRUE(repository.putDefinition(group, example()));
        TVelEtikInfo second = example();
        // A fresh id makes this a second entry; with the example's id it would share its key.
        second.id = QUuid::createUuid();
        second.name = QStringLiteral("A first");
        ASSERT_TRUE(repository.putDefinition(group, second));
    }
    const QString text = QString::fromUtf8(testsupport::readFile(path()));
    // A group is stored as a "name=id" line.
    EXPECT_TRUE(text.contains(QStringLiteral("Office=") + etikinfo::idText(group))) << text.toStdString();
    EXPECT_TRUE(text.contains(kExampleKey + u'=' + kExampleValue));

    TVelEtikRepository reread(path());
    const QList<TVelEtikInfo> definitions = reread.definitions(group);
    ASSERT_EQ(definitions.size(), 2);
    // "A first" sorts before "Address 3x7", so the entry added last comes first.
    EXPECT_EQ(definitions[0].name, QStringLiteral("A first"));   // sorted by name
    EXPECT_EQ(definitions[1], example());
    // Definitions are removed by id within their group.
    ASSERT_TRUE(reread.removeDefinition(group, example().id));
    EXPECT_EQ(reread.definitions(group).size(), 1);
    // Deleting a group takes its definitions out of the file.
    ASSERT_TRUE(reread.deleteGroup(QStringLiteral("Office")));
    EXPECT_FALSE(QString::fromUtf8(testsupport::readFile(path())).contains(etikinfo::idText(group)));
}

TEST_F(EtikRepositoryTest, ADamagedFileGivesWhatCouldBeReadAndSaysSo)
{
    // A line of non-text bytes and a line without "=" sit among valid lines in both sections.
    const QByteArray damaged = "[Groups]\nOffice={00000000-0000-0000-0000-000000000001}\n\x01\x02garbage\n"
                               "[{00000000-0000-0000-0000-000000000001}]\n" +
                               kExampleKey.toUtf8() + '=' + kExampleValue.toUtf8() + "\nno equals sign here\n";
    ASSERT_TRUE(testsupport::writeFile(path(), damaged));
    TVelEtikRepository repository(path());
    // Reading goes on past bad lines, and the problem text tells the caller the file is damaged.
    EXPECT_TRUE(repository.problem().contains(QStringLiteral("damaged"))) << repository.problem().toStdString();
    ASSERT_EQ(repository.groups().size(), 1);
    // The one valid definition under the valid group is read in full.
    EXPECT_EQ(repository.definitions(repository.groups()[0].id), QList<TVelEtikInfo>{example()});
}

TEST_F(EtikRepositoryTest, AFailedWriteKeepsTheFileAndTheRepositoryAsTheyWere)
{
    // The file's folder is a plain file, so nothing can be written there.
    ASSERT_TRUE(testsupport::writeFile(path(QStringLiteral("blocked")), "not a folder"));
    // The folder part of this path is the plain file written just above.
    TVelEtikRepository repository(path(QStringLiteral("blocked/Velmor.ETI")));
    // Seeding a new file fails here already, so a problem is set at construction.
    EXPECT_FALSE(repository.problem().isEmpty());
    // The count is taken from whatever the repository holds, seeded or not, so the check does not
    // depend on it.
    const int groups = repository.groups().size();
    EXPECT_FALSE(repository.addGroup(QStringLiteral("Office")));
    EXPECT_TRUE(repository.problem().contains(QStringLiteral("cannot be written")));
    // A failed write leaves the in-memory groups unchanged too, not only the file.
    EXPECT_EQ(repository.groups().size(), groups);
}

TEST(EtikApply, TheExampleSheetGivesThePageAndBandItsSizesInTheReportsOwnUnit)
{
    // Storable classes must be registered before a report and its bands are built.
    classregistration::registerStorableClasses();
    TComponent owner;
    TReport report(&owner);
    // A unit other than millimetres shows that applying a sheet neither changes the unit nor
    // stores converted numbers.
    report.setUnits(TRpUnit::Inches);
    // The starting height of 100 must be replaced by the sheet's label height.
    TRpBand* detail = rpNewBand(&owner, &report, QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    etikapply::apply(report, *detail, example());
    EXPECT_EQ(report.units(), TRpUnit::Inches);
    EXPECT_EQ(report.page()->paperSize(), TRpPaperSize::A4);
    // Native values stay in tenths of a millimetre whatever the report's unit.
    EXPECT_DOUBLE_EQ(report.page()->nativeValue(TRpPage::TopMarginValue), 130);
    EXPECT_DOUBLE_EQ(report.page()->nativeValue(TRpPage::LeftMarginValue), 70);
    EXPECT_EQ(report.page()->columns(), 3);
    // Column space is pitch minus width: 660 - 635 = 25 tenths, a 2.5 mm gap.
    EXPECT_DOUBLE_EQ(report.page()->nativeValue(TRpPage::ColumnSpaceValue), 25);
    EXPECT_DOUBLE_EQ(detail->size()->nativeValue(TRpBandSize::HeightValue), 381);
    // The unit-aware getter converts: 130 tenths is 13 mm, which is 13 / 25.4 inches.
    EXPECT_NEAR(report.page()->topMargin(), 13 / 25.4, 1e-9);
}

} // namespace
