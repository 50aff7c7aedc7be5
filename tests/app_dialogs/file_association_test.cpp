// Associating the document types with the desktop writes a desktop entry, mime
// packages and icons in the user's data folder; unticking removes them.
#include "palette/main_window_fixture.h"
#include "modal_helper.h"

#include "app/associate_window.h"
#include "app/file_association.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// An empty text when the file cannot be opened, so a missing file fails the contains checks below
// instead of stopping the test.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class FileAssociation : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The data folder and the tool runner are redirected before the main window is set up, so
        // everything it writes lands under dataHome and no desktop tool really runs; the previous
        // values are kept for TearDown.
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        dataHome = dir.filePath(QStringLiteral("data"));
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        m_previousRunner = fileassociation::setToolRunner([this](const QString& program, const QStringList& arguments) {
            // Each call becomes one line, program and arguments joined by spaces, to compare with
            // the expected list.
            toolCalls.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        });
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window goes first, then the runner and the environment
        // variable are put back.
        MainWindowFixture::TearDown();
        fileassociation::setToolRunner(m_previousRunner);
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    QAction* command() const { return window->commandAction(TVelCommand::AssociateFiles); }

    // Here the box stands left of its caption, so the click lands 8 pixels in from the left edge.
    static void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // Resolves the relative paths below against the redirected data folder.
    QString file(const QString& relative) const { return dataHome + QLatin1Char('/') + relative; }

    QString dataHome;
    QStringList toolCalls;

private:
    QByteArray m_previousDataHome;
    fileassociation::ToolRunner m_previousRunner;
};

// Paths relative to the data folder: the desktop entry, one mime package per document type and the
// report icon.
const QString kDesktopEntry = QStringLiteral("applications/velmor.desktop");
const QString kVrpPackage = QStringLiteral("mime/packages/velmor-vrp.xml");
const QString kRppPackage = QStringLiteral("mime/packages/velmor-rpp.xml");
const QString kVtxPackage = QStringLiteral("mime/packages/velmor-vtx.xml");
const QString kVdmPackage = QStringLiteral("mime/packages/velmor-vdm.xml");
const QString kVrpIcon = QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-velmor-report.svg");

} // namespace

TEST_F(FileAssociation, TickingOnlyTheBinaryReportWritesItsTypeAndNothingForTheOthers)
{
    whileModal<TfrmAssociate>(command(), [](TfrmAssociate* associate) {
        EXPECT_EQ(associate->windowTitle(), QStringLiteral("Associate files"));
        EXPECT_EQ(associate->binaryReport()->text(), QStringLiteral("*.VRP  Velmor Binary format"));
        EXPECT_FALSE(associate->binaryReport()->isChecked());
        clickBox(associate->binaryReport());
        QTest::mouseClick(associate->okButton(), Qt::LeftButton);
    });

    // The entry offers three commands, open, /PREVIEW and /PRINT, each with the program path in
    // quotes; ticking the binary report lists both report types.
    const QString entry = readText(file(kDesktopEntry));
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"%1\" %f\n").arg(program))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"%1\" /PREVIEW %f\n").arg(program)));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"%1\" /PRINT %f\n").arg(program)));
    EXPECT_TRUE(entry.contains(
        QStringLiteral("MimeType=application/x-velmor-report;application/x-velmor-prepared-report;\n")));

    const QString package = readText(file(kVrpPackage));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-velmor-report\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.vrp\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Velmor Report BIN</comment>")));
    EXPECT_TRUE(readText(file(kVrpIcon)).startsWith(QStringLiteral("<svg")));
    EXPECT_TRUE(QFileInfo::exists(file(kRppPackage))) << "prepared reports go with the report types";
    // Types left unticked get no package.
    EXPECT_FALSE(QFileInfo::exists(file(kVtxPackage)));
    EXPECT_FALSE(QFileInfo::exists(file(kVdmPackage)));

    // The databases are refreshed first, mime then desktop, and only then is a default handler
    // set, with one xdg-mime call per mime type.
    EXPECT_EQ(toolCalls, (QStringList{
                             QStringLiteral("update-mime-database ") + dataHome + QStringLiteral("/mime"),
                             QStringLiteral("update-desktop-database ") + dataHome + QStringLiteral("/applications"),
                             QStringLiteral("xdg-mime default velmor.desktop application/x-velmor-report"),
                             QStringLiteral("xdg-mime default velmor.desktop application/x-velmor-prepared-report"),
                         }));
}

TEST_F(FileAssociation, TheWindowShowsWhatIsAssociatedAndUntickingRemovesIt)
{
    whileModal<TfrmAssociate>(command(), [](TfrmAssociate* associate) {
        clickBox(associate->dataModule());
        clickBox(associate->textReport());
        QTest::mouseClick(associate->okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(QFileInfo::exists(file(kVdmPackage)));
    ASSERT_TRUE(QFileInfo::exists(file(kVtxPackage)));

    whileModal<TfrmAssociate>(command(), [](TfrmAssociate* associate) {
        // The second opening must show what the first one stored as ticked.
        EXPECT_TRUE(associate->dataModule()->isChecked());
        EXPECT_TRUE(associate->textReport()->isChecked());
        EXPECT_FALSE(associate->binaryReport()->isChecked());
        clickBox(associate->textReport());
        QTest::mouseClick(associate->okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(QFileInfo::exists(file(kVdmPackage)));
    EXPECT_FALSE(QFileInfo::exists(file(kVtxPackage)));
    // Unticking the text report leaves no report type, so the prepared-report package goes too,
    // while the data module stays and the entry lists only its type.
    EXPECT_FALSE(QFileInfo::exists(file(kRppPackage))) << "no report type left";
    EXPECT_TRUE(readText(file(kDesktopEntry)).contains(QStringLiteral("MimeType=application/x-velmor-datamodule;\n")));

    whileModal<TfrmAssociate>(command(), [](TfrmAssociate* associate) {
        clickBox(associate->dataModule());
        QTest::mouseClick(associate->okButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(QFileInfo::exists(file(kVdmPackage)));
    // Unticking the last type removes the desktop entry as well.
    EXPECT_FALSE(QFileInfo::exists(file(kDesktopEntry)));
}

TEST_F(FileAssociation, AFolderThatCannotBeWrittenIsReportedAndTheWindowStays)
{
    // The data folder's "mime" is a plain file, so no package can be written under it.
    QDir().mkpath(dataHome);
    // An empty file named mime takes the place of the folder.
    QFile blocker(file(QStringLiteral("mime")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList shown;
    whileModal<TfrmAssociate>(command(), [&shown](TfrmAssociate* associate) {
        // Messages go to this list, so the test can count them and read what they say.
        associate->setErrorDisplay([&shown](const QString& message) { shown.append(message); });
        clickBox(associate->binaryReport());
        QTest::mouseClick(associate->okButton(), Qt::LeftButton);
        // The window must stay open after the failed OK.
        EXPECT_TRUE(associate->isVisible());
    });
    // Exactly one message, naming the mime path; no tool ran and no desktop entry was written.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("mime"))) << shown[0].toStdString();
    EXPECT_TRUE(toolCalls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file(kDesktopEntry)));
}

TEST_F(FileAssociation, NothingIsWrittenWithoutAProgramPath)
{
    // With an empty program path apply still reports success but creates nothing, not even the
    // dataHome folder.
    fileassociation::Paths paths{dataHome};
    QString error;
    EXPECT_TRUE(fileassociation::apply(paths, {fileassociation::DocumentType::BinaryReport}, QString(), &error));
    EXPECT_FALSE(QFileInfo::exists(dataHome));
}

// A program path with blanks and characters special to the desktop entry format still
// starts the program.
TEST(DesktopEntry, QuotesAndEscapesTheProgramPath)
{
    const QString text = fileassociation::desktopEntryText(QStringLiteral("/opt/my apps/vel$mor%1\\x"),
                                                           {fileassociation::DocumentType::TextReport});
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/my apps/vel\\\\$mor%%1\\\\\\\\x\" %f\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=application/x-velmor-report-text;\n")));
}
