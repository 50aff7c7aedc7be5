// The database manager as a person uses it: a report made from File, New over the example
// SQLite database and run by velmor-run; a datamodule made, saved, opened again, linked
// from a report and used by a sub-detail band; every edit of the manager undone back to
// the same file; names that are taken or no identifiers refused with the reason.
#include "database_manager_fixture.h"

#include "data/plugins/field_description.h"

#include <algorithm>

// Goes from File, New through the manager to an exported CSV: the query selects NAME and CITY
// ordered by ID, becomes the report's primary dataset, feeds a NAME field on the detail band, and
// the saved report is run by the runner with a CSV export.
TEST_F(DatabaseManagerTest, AQueryAddedThroughTheManagerDrivesTheReportThatVelmorRunExports)
{
    TVelDesignWindow* design = newReportInManager();
    // View, Tables leaves the manager showing with the new report as its target, and with no
    // datasets yet the delete button is disabled.
    ASSERT_TRUE(manager()->isVisible());
    EXPECT_EQ(manager()->reportTarget(), design);
    EXPECT_TRUE(manager()->windowTitle().startsWith(QStringLiteral("Report : ")));
    EXPECT_FALSE(child<QToolButton>("sbDelete")->isEnabled()) << "an empty list has nothing to delete";
    EXPECT_EQ(child<QTabWidget>("Pages")->currentWidget(), child<QWidget>("pnlReport"));

    // With a report as the target, the query is owned by the report's document and is the only
    // dataset the manager lists.
    TQuery* query = addCustomersQuery(QStringLiteral("SELECT NAME, CITY FROM CUSTOMERS ORDER BY ID"));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->owner(), design->document());
    EXPECT_EQ(manager()->dataSets(), QList<TDataSet*>{query});
    EXPECT_TRUE(child<QToolButton>("sbDelete")->isEnabled());
    EXPECT_EQ(manager()->statusText(), QStringLiteral("Modifies"));
    // Any TDataSource among the document's components whose dataSet is the query counts; the loop
    // does not stop at the first match.
    bool hasSource = false;
    for (TComponent* component : design->document()->components())
        if (auto* source = qobject_cast<TDataSource*>(component))
            hasSource = hasSource || source->dataSet() == query;
    EXPECT_TRUE(hasSource) << "a new dataset comes with its data source";

    // One Down from "[ None ]" picks the first listed dataset, which here can only be the query.
    choosePrimary(1);
    EXPECT_EQ(design->report()->dataSet(), query);
    ASSERT_NE(placeField(design, query, QStringLiteral("NAME")), nullptr);

    const QString reportPath = dir.filePath(QStringLiteral("customers.vtx"));
    // Saving is what clears the manager's "Modifies" status to an empty text.
    ASSERT_TRUE(design->saveToFile(reportPath));
    EXPECT_EQ(manager()->statusText(), QString()) << "saved";

    const QString csv = dir.filePath(QStringLiteral("customers.csv"));
    // The runner is given the saved file and must exit with 0; on failure its error output is
    // shown.
    const runnertest::RunResult result =
        runnertest::run({QStringLiteral("--export"), QStringLiteral("csv"), csv, QStringLiteral("--quiet"), reportPath});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString cells = QString::fromUtf8(testsupport::readFile(csv));
    const QStringList names = customerNames(database);
    ASSERT_GE(names.size(), 3);
    // The search for each name starts just past where the previous one was found, so names must
    // appear in the CSV in the database's ID order; with names found at 10 and 30, the third is
    // searched from 31. Each name is looked for in double quotes.
    qsizetype at = 0;
    for (const QString& name : names) {
        const qsizetype found = cells.indexOf(QLatin1Char('"') + name + QLatin1Char('"'), at);
        ASSERT_GE(found, 0) << name.toStdString() << " missing or out of order in\n" << cells.left(400).toStdString();
        at = found + 1;
    }
}

// A datamodule goes through its whole life here: made, renamed, given a query, saved, closed,
// opened from file, linked from a new report, used by a sub-detail band, and finally edited so
// that only the linking report is marked changed.
TEST_F(DatabaseManagerTest, ADataModuleIsMadeSavedOpenedAgainLinkedAndUsedByASubDetailBand)
{
    window->commandAction(TVelCommand::NewDataModule)->trigger();
    QCoreApplication::processEvents();
    TVelDataModule* dataModule = manager()->dataModuleTarget();
    ASSERT_NE(dataModule, nullptr);
    EXPECT_EQ(manager()->windowTitle(), QStringLiteral("Datamodule : VelDataModule1"));
    EXPECT_EQ(child<QTabWidget>("Pages")->currentWidget(), child<QWidget>("pnlDataModule"));

    auto* name = child<QLineEdit>("edDataModuleName");
    // Ctrl+A selects the default name so the typed text replaces it, and Return commits it; the
    // window title follows the new name.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("Shop"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dataModule->name(), QStringLiteral("Shop"));
    EXPECT_EQ(manager()->windowTitle(), QStringLiteral("Datamodule : Shop"));
    TQuery* query = addCustomersQuery();
    ASSERT_NE(query, nullptr);
    // With the datamodule as the manager's target, the same helper makes a query owned by the
    // datamodule rather than by a report.
    EXPECT_EQ(query->owner(), dataModule);
    EXPECT_TRUE(dataModule->isModified());

    const QString vdm = dir.filePath(QStringLiteral("shop.vdm"));
    // The chooser returns the fixed path instead of asking, so Save writes shop.vdm; if it does
    // not, the messages recorded meanwhile are printed.
    setDataModuleFileChooser([&](TVelDataModule&, QWidget*) { return vdm; });
    window->commandAction(TVelCommand::Save)->trigger();
    ASSERT_TRUE(QFile::exists(vdm)) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(dataModule->isModified());
    EXPECT_EQ(manager()->statusText(), QString());

    // Closing the manager while it targets the datamodule also closes the datamodule: none stays
    // open in the application and its file enters the recent list.
    manager()->close();
    EXPECT_TRUE(TVelApplication::instance().dataModules().isEmpty());
    EXPECT_EQ(window->recentFiles().dataModules, QStringList{vdm});

    // Opening a .vdm gives no design window; the opened datamodule becomes the manager's target
    // instead.
    EXPECT_EQ(window->openFile(vdm), nullptr);
    dataModule = manager()->dataModuleTarget();
    ASSERT_NE(dataModule, nullptr);
    EXPECT_EQ(dataModule->name(), QStringLiteral("Shop"));
    ASSERT_EQ(manager()->dataSets().size(), 1);
    auto* shared = qobject_cast<TQuery*>(manager()->dataSets()[0]);
    ASSERT_NE(shared, nullptr);
    // Trimmed, so only the statement itself is compared with what was set before saving.
    EXPECT_EQ(shared->sql()->text().trimmed(), QStringLiteral("SELECT ID, NAME, CITY FROM CUSTOMERS ORDER BY ID"));

    TVelDesignWindow* design = newReportInManager();
    EXPECT_EQ(manager()->reportTarget(), design);
    clickPage("pnlReport");
    // The Report page must be showing for the helper to reach its Add... button.
    linkInDialog(QStringLiteral("Shop"));
    ASSERT_EQ(design->document()->dataModuleLinks().size(), 1);
    EXPECT_EQ(design->document()->dataModuleLinks()[0]->dataModule(), dataModule);
    EXPECT_EQ(child<QListWidget>("rpDataModules")->item(0)->text(), QStringLiteral("Shop"));
    auto* primary = child<QComboBox>("rpDataSet");
    // Datasets of a linked datamodule are offered in the primary list as the datamodule's name, a
    // dot and the dataset's name.
    EXPECT_NE(primary->findText(QStringLiteral("Shop.") + shared->name()), -1) << "linked datasets are offered";

    // refreshView and selectControl make the property editor show this band, whose DataSet list is
    // looked for below.
    auto* subDetail = rpNewBand<TRpSubDetail>(design->document(), design->report(), QStringLiteral("SubDetail1"),
                                             TRpBandType::rbSubDetail, 100);
    subDetail->setDesigning(true);
    design->refreshView();
    design->selectControl(subDetail);
    QCoreApplication::processEvents();
    QComboBox* list = nullptr;
    // Several combo boxes may carry the name DataSet; only a visible one belongs to the selected
    // band, and the last visible one found is taken.
    for (QComboBox* box : window->findChildren<QComboBox*>(QStringLiteral("DataSet")))
        if (box->isVisible())
            list = box;
    ASSERT_NE(list, nullptr) << "the sub-detail band shows its DataSet list";
    const int index = list->findText(QStringLiteral("Shop.") + shared->name());
    ASSERT_GE(index, 0) << "the sub-detail's list offers the linked datamodule's dataset";
    // Home then Down index times chooses the item by keyboard, so the choice reaches the band the
    // way a user's would.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(subDetail->dataSet(), shared);

    const QString reportPath = dir.filePath(QStringLiteral("orders.vtx"));
    ASSERT_TRUE(design->saveToFile(reportPath));
    ASSERT_TRUE(design->close());
    // Objects scheduled for deletion by the close are destroyed before the file is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TVelDesignWindow* reopened = window->openFile(reportPath);
    ASSERT_NE(reopened, nullptr);
    auto* band = qobject_cast<TRpSubDetail*>(reopened->document()->findComponent(QStringLiteral("SubDetail1")));
    ASSERT_NE(band, nullptr);
    // The reopened band points at the very object from the open datamodule, so the saved link was
    // resolved by name to it.
    EXPECT_EQ(band->dataSet(), shared) << "the link and the reference come back with the report";

    // An edit of the linked datamodule changes what the report runs over: the report is
    // marked changed too, and a report that does not link it is not.
    TVelDesignWindow* unrelated = newReportInManager();
    // Making another report must not mark the reopened one changed; only the datamodule edit below
    // may.
    EXPECT_FALSE(reopened->isModified());
    // The manager is switched back to the datamodule and a table is added there directly, without
    // the menu.
    manager()->setTarget(dataModule);
    ASSERT_NE(manager()->addDataSet(TTable::staticMetaObject), nullptr);
    EXPECT_TRUE(reopened->isModified());
    EXPECT_FALSE(unrelated->isModified());
}

// Each edit of the manager changes the saved file; undo gives back the very same bytes,
// and redo the edited ones.
TEST_F(DatabaseManagerTest, UndoOfEveryManagerEditGivesBackTheSameFile)
{
    // Two datamodules are opened in the application: Lookups gets linked before the cases run,
    // Prices stays free for the cases that link one.
    TVelDataModule* linked = TVelApplication::instance().createDataModule();
    linked->setName(QStringLiteral("Lookups"));
    TVelApplication::instance().createDataModule()->setName(QStringLiteral("Prices"));
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = addCustomersQuery();
    ASSERT_NE(query, nullptr);
    const QString queryName = query->name();
    // Key A in the Add menu adds a table, so the report holds a second dataset beside the query.
    addDataSet(Qt::Key_A);
    choosePrimary(1);
    ASSERT_NE(placeField(design, query, QStringLiteral("NAME")), nullptr);
    // A link made directly, so that the "remove a link" case finds one in row 0 and the dialog
    // case has one to unlink.
    ASSERT_TRUE(manager()->linkDataModule(linked));
    QCoreApplication::processEvents();

    struct Case {
        const char* edit;
        std::function<void()> run;
    };
    const QList<Case> cases{
        {"add a query", [&] { addDataSet(Qt::Key_B); }},
        {"delete the query the report and a field use",
         [&] {
             manager()->selectDataSet(query);
             QTest::mouseClick(child<QToolButton>("sbDelete"), Qt::LeftButton);
         }},
        {"rename the query in the list",
         [&] { manager()->renameDataSet(query, QStringLiteral("Customers")); }},
        {"choose no primary dataset", [&] { choosePrimary(0); }},
        {"link a datamodule",
         [&] {
             clickPage("pnlReport");
             linkInDialog(QStringLiteral("Prices"));
         }},
        {"link one datamodule and unlink another in the dialog",
         [&] {
             clickPage("pnlReport");
             linkInDialog(QStringLiteral("Prices"), QStringLiteral("Lookups"));
         }},
        {"remove a link",
         [&] {
             clickPage("pnlReport");
             auto* links = child<QListWidget>("rpDataModules");
             links->setCurrentRow(0);
             QTest::mouseClick(child<QToolButton>("btnDelete"), Qt::LeftButton);
         }},
    };
    // expectOneStep ends with the edit redone, and the extra Undo takes it back, so every case
    // starts from the same file; the query is looked up again by name so later cases act on the
    // object now in the document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        QCoreApplication::processEvents();
        // Pending events are handled first so the bytes are taken after the previous undo has
        // fully settled.
        const QByteArray before = reportBytes(design);
        const int steps = design->undoStack()->index();
        c.run();
        QCoreApplication::processEvents();
        expectOneStep(design, before, steps);
        window->commandAction(TVelCommand::Undo)->trigger();
        query = qobject_cast<TQuery*>(design->document()->findComponent(queryName));
        ASSERT_NE(query, nullptr);
    }
}

// Checks each manager edit of a datamodule on its own serialised record, since a datamodule has no
// report file.
TEST_F(DatabaseManagerTest, UndoOfADataModulesEditsGivesBackTheSameFile)
{
    window->commandAction(TVelCommand::NewDataModule)->trigger();
    TVelDataModule* dataModule = manager()->dataModuleTarget();
    ASSERT_NE(dataModule, nullptr);
    TQuery* query = addCustomersQuery();
    ASSERT_NE(query, nullptr);
    const QString queryName = query->name();
    const auto bytes = [dataModule] { return textstream::write(componentstream::rootRecord(dataModule)); };
    const QList<std::pair<const char*, std::function<void()>>> cases{
        {"rename the datamodule", [&] { manager()->renameDataModule(QStringLiteral("Stock")); }},
        {"add a table", [&] { addDataSet(Qt::Key_A); }},
        {"delete the query",
         [&] {
             manager()->selectDataSet(query);
             manager()->deleteSelectedDataSet();
         }},
    };
    for (const auto& [edit, run] : cases) {
        SCOPED_TRACE(edit);
        const QByteArray before = bytes();
        run();
        const QByteArray after = bytes();
        EXPECT_NE(after, before);
        EXPECT_TRUE(dataModule->isModified());
        // Undo, redo, undo: both directions must give the exact bytes, and the case leaves the
        // datamodule as it found it.
        dataModule->undoStack()->undo();
        EXPECT_EQ(bytes(), before);
        dataModule->undoStack()->redo();
        EXPECT_EQ(bytes(), after);
        dataModule->undoStack()->undo();
        query = qobject_cast<TQuery*>(dataModule->findComponent(queryName));
        ASSERT_NE(query, nullptr);
    }
    // Index 0 lies before even the query was added, so the modified flag must clear once the stack
    // is back at its start.
    dataModule->undoStack()->setIndex(0);
    EXPECT_FALSE(dataModule->isModified()) << "back to the state it was made in";
}

TEST_F(DatabaseManagerTest, ANameThatIsTakenOrNoIdentifierIsRefusedWithTheReason)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = addCustomersQuery();
    ASSERT_NE(query, nullptr);
    const QByteArray before = reportBytes(design);
    // count, not index: a refused name must push no command at all.
    const int steps = design->undoStack()->count();
    auto* list = child<QListWidget>("DataSets");
    ASSERT_EQ(list->count(), 1);

    const struct {
        const char* name;
        const char* reason;
    } refused[] = {{"Ds", "already exists"}, {"1st", "not a valid identifier"}, {"", "needs a name"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Cleared each time so exactly one message is counted per refused name.
        messages.clear();
        // What the list's in-place editor does when the user confirms the text.
        list->item(0)->setText(QLatin1String(c.name));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QLatin1String(c.reason))) << messages[0].toStdString();
        // After a refusal the list item shows the query's unchanged name again.
        EXPECT_EQ(list->item(0)->text(), query->name());
    }
    EXPECT_EQ(query->name(), manager()->dataSets()[0]->name());
    EXPECT_NE(query->name(), QStringLiteral("Ds"));
    EXPECT_EQ(design->undoStack()->count(), steps);
    EXPECT_EQ(reportBytes(design), before);

    // A valid name through the same path renames the query as one undo step.
    list->item(0)->setText(QStringLiteral("Customers"));
    EXPECT_EQ(query->name(), QStringLiteral("Customers"));
    EXPECT_EQ(design->undoStack()->count(), steps + 1);

    TVelDataModule* first = TVelApplication::instance().createDataModule();
    first->setName(QStringLiteral("Shop"));
    window->commandAction(TVelCommand::NewDataModule)->trigger();
    messages.clear();
    // "shop" differs from the open datamodule's "Shop" only in case and is still refused as
    // already open; "Two words" holds a space. Neither changes the name or pushes a step.
    EXPECT_FALSE(manager()->renameDataModule(QStringLiteral("shop")));
    EXPECT_FALSE(manager()->renameDataModule(QStringLiteral("Two words")));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("already open")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("not a valid")));
    EXPECT_EQ(manager()->dataModuleTarget()->name(), QStringLiteral("VelDataModule1"));
    EXPECT_EQ(manager()->dataModuleTarget()->undoStack()->count(), 0);
}

// Declining the question about the users of a dataset keeps everything; its references
// are cleared together with it otherwise (the undo test puts them back).
TEST_F(DatabaseManagerTest, DeletingAUsedDatasetAsksAndClearsItsUsersInTheSameStep)
{
    // Deleting a dataset that the report and a field use goes to the confirmer, whose answer the
    // fixture takes from confirmAnswer.
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = addCustomersQuery();
    choosePrimary(1);
    TRpDBText* field = placeField(design, query, QStringLiteral("NAME"));
    ASSERT_NE(field, nullptr);
    manager()->selectDataSet(query);

    confirmAnswer = false;
    EXPECT_FALSE(manager()->deleteSelectedDataSet());
    ASSERT_EQ(questions.size(), 1);
    // The question names the users: the report and the field placed on the detail band.
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Report"))) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains(field->name())) << questions[0].toStdString();
    EXPECT_EQ(design->report()->dataSet(), query);

    confirmAnswer = true;
    const int steps = design->undoStack()->count();
    // Accepted, the deletion clears the report's and the field's references and adds only one undo
    // step.
    EXPECT_TRUE(manager()->deleteSelectedDataSet());
    EXPECT_EQ(design->report()->dataSet(), nullptr);
    EXPECT_EQ(field->dataSet(), nullptr);
    EXPECT_TRUE(manager()->dataSets().isEmpty());
    EXPECT_EQ(design->undoStack()->count(), steps + 1);
}

TEST_F(DatabaseManagerTest, APlaceOutsideTheScreenIsMovedBackAndTheToolBarSettingsAreKept)
{
    // The window is destroyed first so that the settings written below are the ones read when it
    // starts again.
    window.reset();
    {
        SettingsSection db = userSettings().section(QStringLiteral("DB"));
        db.writeInteger(QStringLiteral("Left"), 100000);
        db.writeInteger(QStringLiteral("Width"), 400);
        db.writeBoolText(QStringLiteral("BigButtons"), false);
    }
    startWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A Left of 100000 lies outside the screen, so the manager is placed with its right edge on
    // the screen's: with width 400 on a 1920 wide screen, x is 1520.
    EXPECT_EQ(manager()->x(), screen.width() - 400);
    EXPECT_EQ(child<QToolButton>("sbAdd")->size(), QSize(TfrmDbManager::kPlainButtonSize, TfrmDbManager::kPlainButtonSize));
    auto* captions = manager()->findChild<QAction*>(QStringLiteral("Captions1"));
    ASSERT_NE(captions, nullptr);
    EXPECT_FALSE(captions->isChecked());
    // Captions1 switches the buttons to captioned size; once the window is gone the setting is
    // stored as "true".
    captions->trigger();
    EXPECT_EQ(child<QToolButton>("sbAdd")->height(), TfrmDbManager::kCaptionButtonHeight);
    EXPECT_GE(child<QToolButton>("sbAdd")->width(), TfrmDbManager::kCaptionButtonWidth);
    EXPECT_GE(child<QToolButton>("sbShowData")->width(), child<QToolButton>("sbShowData")->sizeHint().width())
        << "the caption is not cut";
    window.reset();
    EXPECT_EQ(userSettings().section(QStringLiteral("DB")).readText(QStringLiteral("BigButtons")), QStringLiteral("true"));
}

namespace {

// Stores every notice in order; has matches the notice and the component, and the name only when
// one is given.
class RecordingListener : public IVelDocumentListener {
public:
    void documentNotice(TComponent* component, TVelNotice notice, const QString& name) override
    {
        notices.append({component, notice, name});
    }
    struct Notice {
        TComponent* component;
        TVelNotice notice;
        QString name;
    };
    QList<Notice> notices;

    bool has(TVelNotice notice, const TComponent* component, const QString& name = {}) const
    {
        return std::any_of(notices.begin(), notices.end(), [&](const Notice& n) {
            return n.notice == notice && n.component == component && (name.isEmpty() || n.name == name);
        });
    }
};

} // namespace

// One listener added to the main window hears about new and activated documents as well as
// datasets inserted, renamed and removed through the manager.
TEST_F(DatabaseManagerTest, EveryListenerHearsOfDocumentsAndOfTheManagersEdits)
{
    RecordingListener listener;
    window->addDocumentListener(&listener);
    TVelDesignWindow* design = newReportInManager();
    EXPECT_TRUE(listener.has(TVelNotice::DocumentReady, design->document()));
    EXPECT_TRUE(listener.has(TVelNotice::ActiveChanged, design->document()));

    TQuery* query = addCustomersQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(listener.has(TVelNotice::Inserted, query, query->name()));
    const QString oldName = query->name();
    ASSERT_TRUE(manager()->renameDataSet(query, QStringLiteral("Customers")));
    EXPECT_TRUE(listener.has(TVelNotice::Renamed, query, oldName));
    manager()->selectDataSet(query);
    ASSERT_TRUE(manager()->deleteSelectedDataSet());
    ASSERT_FALSE(listener.notices.isEmpty());
    EXPECT_EQ(listener.notices.last().notice, TVelNotice::Removed);
    // The last notice is the removal of the data source "Ds", so the query's data source is
    // removed after the query itself.
    EXPECT_EQ(listener.notices.last().name, QStringLiteral("Ds")) << "its data source goes with it";

    // A second report becomes active and the manager retargets to it.
    TVelDesignWindow* second = window->newReport();
    EXPECT_TRUE(listener.has(TVelNotice::ActiveChanged, second->document()));
    EXPECT_EQ(manager()->reportTarget(), second) << "the manager follows the active report";
    // The listener is a local, so it is removed before the test returns.
    window->removeDocumentListener(&listener);
}

// The field lists of the control editors open datasets only to read their fields: the
// saved report does not change by looking at them.
TEST_F(DatabaseManagerTest, ListingFieldsLeavesTheDatasetsAndTheSavedFileAsTheyWere)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = addCustomersQuery();
    ASSERT_NE(query, nullptr);
    const QString path = dir.filePath(QStringLiteral("fields.vtx"));
    ASSERT_TRUE(design->saveToFile(path));
    const QByteArray before = testsupport::readFile(path);
    // The field list is built anew, which opens the datasets to read their fields; entries end
    // with the field's name after a dot.
    design->invalidateFieldList();
    const QList<TFieldDescEntry>& fields = design->fieldList();
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                            [](const TFieldDescEntry& entry) { return entry.value().endsWith(QLatin1String(".CITY")); }));
    // After listing, the query is inactive again and a second save gives the same bytes as before.
    EXPECT_FALSE(query->active());
    ASSERT_TRUE(design->saveToFile(path));
    EXPECT_EQ(testsupport::readFile(path), before);
}
