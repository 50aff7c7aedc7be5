// The database manager's Fields page as a person uses it: default fields made persistent
// and back, fields hidden and added back, lookup fields, display settings that velmor-run
// prints, and fields dragged onto the bands of a report with their caption labels. Every
// edit is one undo step that gives back the same file.
#include "database_manager_fixture.h"

#include "core/font.h"
#include "data/field.h"
#include "data_ui/field_drop.h"
#include "data_ui/fields_page.h"
#include "data_ui/lookup_field_window.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// Each helper drives the Fields page with mouse clicks and key presses on named child widgets, so
// edits travel the same path a person's would. Results are read back from the page, the dataset
// and the report's saved bytes.
class FieldsPageTest : public DatabaseManagerTest {
protected:
    TFieldsPage* page() const { return manager()->fieldsPage(); }
    QListWidget* fieldList() const { return child<QListWidget>("Fields"); }

    // A report with the query as its only dataset, the Fields page open on it.
    TQuery* fieldsOf(const QString& sql)
    {
        // The query is added before the page is clicked, so the page opens with the query already
        // in the report. Callers check the returned pointer for null before using it.
        TQuery* query = addCustomersQuery(sql);
        clickPage("pnlFields");
        return query;
    }

    // The same with the query as the report's primary dataset.
    TQuery* primaryFieldsOf(const QString& sql)
    {
        TQuery* query = addCustomersQuery(sql);
        // The tests that drop fields onto bands or export through the runner start from this
        // helper. The argument to choosePrimary is passed exactly as shown.
        choosePrimary(1);
        clickPage("pnlFields");
        return query;
    }

    void clickDefaultFields()
    {
        auto* check = child<QCheckBox>("cbDefaultFields");
        // The press lands 6 pixels in from the left edge at half the widget's height, inside the
        // check box. The toggle therefore reaches the page as a mouse click, not as a programmatic
        // setChecked.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }

    // A field counts as persistent when its owner is anything but the dataset. Default fields
    // belong to the dataset; persistent ones belong to the report's document or a datamodule, as
    // the tests check. The names keep the order of dataSet->fields(), and the list is empty when
    // no field is persistent.
    static QStringList persistentFields(const TDataSet* dataSet)
    {
        QStringList names;
        for (const TField* field : dataSet->fields())
            if (field->owner() != dataSet)
                names.append(field->name());
        return names;
    }

    void clickEntry(QListWidget* list, const QString& text, bool twice = false)
    {
        // A missing or duplicated entry fails here with its text instead of being clicked by
        // chance. ASSERT_EQ in a void helper returns only from the helper, so the calling test
        // goes on after such a failure.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // Scrolling first makes visualItemRect give coordinates inside the viewport. An entry
        // below the visible rows would otherwise give a point that no click reaches.
        list->scrollToItem(found[0]);
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // The double-click follows a single click at the same point, as a person's double-click
        // does. The HiddenFields list uses it to add a field back.
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    void clickSubPage(const char* name)
    {
        auto* tabs = child<QTabWidget>("FieldSettings");
        const int index = tabs->indexOf(child<QWidget>(name));
        // A tab that is not visible cannot be clicked, so the helper fails first. The tests show
        // NewFields visible only while some field is hidden.
        ASSERT_TRUE(tabs->isTabVisible(index)) << name;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    }

    void typeInto(const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(name);
        edit->setFocus();
        // Ctrl+A selects whatever the edit holds, so the typed text replaces it instead of being
        // inserted.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        // Return commits the text. The tests expect either one undo step or one message for each
        // Return.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Opens the list and clicks the item.
    void chooseInCombo(const char* name, const QString& text)
    {
        auto* combo = child<QComboBox>(name);
        const int index = combo->findText(text);
        // A missing choice fails before any popup opens, with the combo's name and the text in the
        // message.
        ASSERT_GE(index, 0) << name << " offers no " << text.toStdString();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // The item's rectangle comes from the popup view's own model index, so the click hits the
        // row that findText found.
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        // Processing events lets the popup close and the selection be handled before the caller
        // reads the undo stack or the document.
        QCoreApplication::processEvents();
    }

    // "&Add Lookup", the dialog answered with the name, the first type ("String") and a size.
    void addLookupThroughDialog(const QString& name, int size)
    {
        // The dialog is modal, so the button click below does not return until the dialog closes.
        // The zero-delay timer fires inside the dialog's own event loop, fills the dialog and
        // presses OK.
        QTimer::singleShot(0, [name, size] {
            auto* dialog = qobject_cast<TfrmLookUp*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->nameEdit(), name);
            // The size is set on the spin box directly. The type is left at its first entry, which
            // the comment above names as String.
            dialog->sizeBox()->setValue(size);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(child<QToolButton>("btnLookUp"), Qt::LeftButton);
    }

    // A page header added above the detail band, the window's history starting after it.
    TRpCustomBand* addHeaderAboveDetail(TVelDesignWindow* design)
    {
        auto* header = rpNewBand(design->document(), design->report(), QStringLiteral("Header"),
                                 TRpBandType::rbPageHeader, 100);
        // The band is marked as designing and the view refreshed so the design surface shows the
        // band and takes drops on it.
        header->setDesigning(true);
        design->refreshView();
        // setClean marks the stack's current index as the clean state, so the tests' undo
        // bookkeeping starts after the header.
        design->undoStack()->setClean();
        return header;
    }

    // The drag of the selected entry, as the Fields list makes it, moved onto the band at
    // `at` and dropped there. Answers whether the design surface accepted it.
    bool dropOnBand(TVelDesignWindow* design, TControl* band, QPoint at, int captionKind)
    {
        // The caption kind picks the radio button by name: for example, 2 selects rgDragType2. The
        // tests use kinds 0 to 3.
        auto* caption = child<QRadioButton>(qPrintable(QStringLiteral("rgDragType%1").arg(captionKind)));
        caption->setChecked(true);
        // The drag starts in the manager, which the press made the active window.
        QApplication::setActiveWindow(manager());
        EXPECT_EQ(QApplication::activeWindow(), manager());
        // The list's own model builds the mime data from its current index, so the drop carries
        // the format a real drag from the Fields list would carry. The unique_ptr keeps that data
        // alive while the events below point to it.
        std::unique_ptr<QMimeData> data(fieldList()->model()->mimeData({fieldList()->currentIndex()}));
        TDesignSurface* surface = design->surface();
        // The band's offset in the report plus `at` gives the point handed to the surface, so `at`
        // is measured from the band. For (10, 10) the point is the band's offset moved ten right
        // and ten down.
        const QPoint point = designgeometry::offsetInReport(band) + at;
        QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface, &move);
        // Once the enter or move event is refused, no drop is sent and the helper answers false.
        if (!enter.isAccepted() || !move.isAccepted())
            return false;
        QDropEvent drop(QPointF(point), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface, &drop);
        // Processing events lets work posted by the drop finish before callers search the document
        // for the new controls.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

    QString exportCsv(TVelDesignWindow* design, const QString& name)
    {
        const QString reportPath = dir.filePath(name + QStringLiteral(".vtx"));
        // When saving fails, the helper returns an empty string, and every later contains() check
        // on it fails.
        if (!design->saveToFile(reportPath))
            return {};
        const QString csv = dir.filePath(name + QStringLiteral(".csv"));
        const runnertest::RunResult result = runnertest::run(
            {QStringLiteral("--export"), QStringLiteral("csv"), csv, QStringLiteral("--quiet"), reportPath});
        // A nonzero exit code is a non-fatal failure carrying the runner's error output. The CSV
        // file is still read afterwards.
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return QString::fromUtf8(testsupport::readFile(csv));
    }
};

} // namespace

TEST_F(FieldsPageTest, UntickingDefaultFieldsMakesPersistentFieldsNamedByTheirClassThatTheFileKeeps)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = fieldsOf(QStringLiteral("SELECT NAME, CITY, ID FROM CUSTOMERS ORDER BY ID"));
    ASSERT_NE(query, nullptr);
    auto* check = child<QCheckBox>("cbDefaultFields");
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(page()->fieldEntries(), (QStringList{"NAME", "CITY", "ID"}));
    EXPECT_FALSE(child<QWidget>("Settings")->isEnabled()) << "default fields have no settings";

    // The bytes and the undo index are taken just before the click, as the baseline that
    // expectOneStep compares against.
    const QByteArray before = reportBytes(design);
    const int steps = design->undoStack()->index();
    clickDefaultFields();
    EXPECT_FALSE(check->isChecked());
    // Persistent fields are named after their class. The second string field gets StringField0, so
    // NAME, CITY and ID become StringField, StringField0 and IntegerField.
    EXPECT_EQ(persistentFields(query), (QStringList{"StringField", "StringField0", "IntegerField"}));
    for (const TField* field : query->fields())
        EXPECT_EQ(field->owner(), design->document());
    EXPECT_EQ(page()->fieldEntries(), (QStringList{"NAME", "CITY", "ID"}));
    EXPECT_TRUE(child<QWidget>("Settings")->isEnabled());
    expectOneStep(design, before, steps);
    EXPECT_FALSE(check->isChecked()) << "the page follows undo and redo";

    const QByteArray persistent = reportBytes(design);
    // Ticking the box again removes every persistent field and brings back bytes equal to the
    // first snapshot.
    clickDefaultFields();
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(persistentFields(query).isEmpty());
    EXPECT_EQ(reportBytes(design), before) << "default fields again: the file is as it was";
    // Undoing that tick brings back the persistent version byte for byte, so the tick is one step
    // too.
    window->commandAction(TVelCommand::Undo)->trigger();
    EXPECT_EQ(reportBytes(design), persistent);

    const QString queryName = query->name();
    const QString path = dir.filePath(QStringLiteral("persistent.vtx"));
    ASSERT_TRUE(design->saveToFile(path));
    ASSERT_TRUE(design->close());
    // The closed window is freed through deferred deletion. Flushing DeferredDelete events deletes
    // it now, before the same file is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TVelDesignWindow* reopened = window->openFile(path);
    ASSERT_NE(reopened, nullptr);
    // The old query pointer belongs to the closed document, so the reopened query is found by the
    // name saved before closing.
    auto* read = qobject_cast<TDataSet*>(reopened->document()->findComponent(queryName));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(persistentFields(read), (QStringList{"StringField", "StringField0", "IntegerField"}));
}

TEST_F(FieldsPageTest, AHiddenDataFieldCanBeAddedBackWhileAHiddenLookupFieldIsGone)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = fieldsOf(QStringLiteral("SELECT NAME, CITY, ID FROM CUSTOMERS ORDER BY ID"));
    ASSERT_NE(query, nullptr);
    auto* tabs = child<QTabWidget>("FieldSettings");
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(child<QWidget>("NewFields")))) << "nothing hidden yet";

    // While default fields are on, neither hiding nor adding a lookup is offered. The box is
    // unticked just below for that reason.
    EXPECT_FALSE(child<QToolButton>("btnHide")->isEnabled()) << "default fields cannot be hidden";
    EXPECT_FALSE(child<QToolButton>("btnLookUp")->isEnabled());
    clickDefaultFields();

    QByteArray before = reportBytes(design);
    int steps = design->undoStack()->index();
    clickEntry(fieldList(), QStringLiteral("CITY"));
    QTest::mouseClick(child<QToolButton>("btnHide"), Qt::LeftButton);
    EXPECT_EQ(page()->fieldEntries(), (QStringList{"NAME", "ID"}));
    EXPECT_EQ(page()->hiddenFields(), QStringList{"CITY"});
    EXPECT_EQ(tabs->currentWidget(), child<QWidget>("NewFields")) << "Add field is shown";
    // With CITY gone, ID moves up into its row and becomes current.
    EXPECT_EQ(fieldList()->currentItem()->text(), QStringLiteral("ID")) << "the entry now at the same place";
    // CITY's field StringField0 is removed from the dataset, not just left out of the list.
    EXPECT_EQ(persistentFields(query), (QStringList{"StringField", "IntegerField"}));
    expectOneStep(design, before, steps);

    before = reportBytes(design);
    steps = design->undoStack()->index();
    addLookupThroughDialog(QStringLiteral("BUDDY"), 30);
    ASSERT_EQ(page()->fieldEntries(), (QStringList{"NAME", "ID", "BUDDY"}));
    TField* lookup = page()->currentField();
    ASSERT_NE(lookup, nullptr);
    // The list shows the name typed in the dialog, BUDDY, while the component itself is named
    // LookUp1.
    EXPECT_EQ(lookup->name(), QStringLiteral("LookUp1"));
    EXPECT_TRUE(lookup->isLookup());
    EXPECT_EQ(lookup->size(), 30);
    EXPECT_EQ(lookup->owner(), design->document());
    EXPECT_EQ(tabs->currentWidget(), child<QWidget>("Link"));
    expectOneStep(design, before, steps);

    before = reportBytes(design);
    steps = design->undoStack()->index();
    clickEntry(fieldList(), QStringLiteral("BUDDY"));
    QTest::mouseClick(child<QToolButton>("btnHide"), Qt::LeftButton);
    // Unlike the hidden CITY, the lookup field leaves the document when it is hidden.
    EXPECT_EQ(design->document()->findComponent(QStringLiteral("LookUp1")), nullptr) << "a lookup field is freed";
    EXPECT_EQ(page()->hiddenFields(), QStringList{"CITY"}) << "and not offered again";
    expectOneStep(design, before, steps);

    before = reportBytes(design);
    steps = design->undoStack()->index();
    clickSubPage("NewFields");
    // A double-click on the entry in HiddenFields adds CITY back.
    clickEntry(child<QListWidget>("HiddenFields"), QStringLiteral("CITY"), true);
    EXPECT_EQ(page()->fieldEntries(), (QStringList{"NAME", "ID", "CITY"}));
    EXPECT_TRUE(page()->hiddenFields().isEmpty());
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(child<QWidget>("NewFields"))));
    // CITY comes back at the end of both the list and the dataset, under the name StringField0
    // again.
    EXPECT_EQ(persistentFields(query), (QStringList{"StringField", "IntegerField", "StringField0"}));
    expectOneStep(design, before, steps);
}

// A display format on a float field and a display label: the format shows in the
// runner's cells, the label in the caption a drop makes.
TEST_F(FieldsPageTest, DisplaySettingsAreEditsThatVelmorRunPrints)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* orders = primaryFieldsOf(QStringLiteral("SELECT ID, AMOUNT FROM ORDERS ORDER BY ID"));
    ASSERT_NE(orders, nullptr);
    clickDefaultFields();
    clickEntry(fieldList(), QStringLiteral("AMOUNT"));
    TField* amount = page()->currentField();
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(child<QLineEdit>("edDisplay")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>("edPrecision")->isEnabled());

    // Each entry is an edit to AMOUNT that must make exactly one undo step. The display format and
    // label are checked after the loop.
    const struct {
        const char* edit;
        std::function<void()> run;
    } edits[] = {
        {"display format", [&] { typeInto("edDisplay", QStringLiteral("#,##0.000")); }},
        {"display label", [&] { typeInto("edDisplayLabel", QStringLiteral("Total")); }},
        {"precision", [&] {
             auto* precision = child<QSpinBox>("edPrecision");
             precision->setFocus();
             // Two Up presses raise the precision by two spin-box steps.
             QTest::keyClick(precision, Qt::Key_Up);
             QTest::keyClick(precision, Qt::Key_Up);
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        // Each edit starts with a fresh click on AMOUNT, so it applies to that field whatever the
        // previous round's undo and redo left selected.
        clickEntry(fieldList(), QStringLiteral("AMOUNT"));
        const QByteArray before = reportBytes(design);
        const int steps = design->undoStack()->index();
        e.run();
        expectOneStep(design, before, steps);
    }
    // After the undo and redo rounds, the current field is fetched again instead of reusing the
    // earlier pointer.
    amount = page()->currentField();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->displayFormat(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(amount->displayLabel(), QStringLiteral("Total"));

    clickEntry(fieldList(), QStringLiteral("ID"));
    // ID holds integers, so the precision box is disabled as soon as ID is selected.
    EXPECT_FALSE(child<QSpinBox>("edPrecision")->isEnabled()) << "an integer field has no precision";

    clickEntry(fieldList(), QStringLiteral("AMOUNT"));
    // Kind 2 puts the caption beside the text, made from the display label followed by " : ".
    ASSERT_TRUE(dropOnBand(design, detail, QPoint(10, 10), 2));
    auto* label = qobject_cast<TRpLabel*>(design->document()->findComponent(QStringLiteral("lbAMOUNT")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption(), QStringLiteral("Total : "));

    // The export shows the caption and values printed with the three decimals that the display
    // format asks for.
    const QString cells = exportCsv(design, QStringLiteral("orders"));
    EXPECT_TRUE(cells.contains(QStringLiteral("Total : "))) << cells.left(300).toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("63.100"))) << cells.left(300).toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("478.800"))) << cells.left(300).toStdString();
}

TEST_F(FieldsPageTest, ADisplayFormatThatCannotBeUsedShowsWhyAndChangesNothing)
{
    TVelDesignWindow* design = newReportInManager();
    ASSERT_NE(primaryFieldsOf(QStringLiteral("SELECT ID, ORDER_DATE, AMOUNT FROM ORDERS ORDER BY ID")), nullptr);
    clickDefaultFields();
    const struct {
        const char* field;
        const char* format;
        const char* why;
    } cases[] = {
        {"AMOUNT", "#,##0.00 \"EUR", "not closed"},
        {"AMOUNT", "0.00;(0.00);'zero';-", "at most three"},
        {"ORDER_DATE", "dd/mm/yyyy 'at hh:nn", "not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        clickEntry(fieldList(), QString::fromLatin1(c.field));
        // A valid format is set first, so a rejected edit has a known format to fall back to. The
        // baseline bytes are taken after it.
        typeInto("edDisplay", QStringLiteral("0.0"));
        const QByteArray before = reportBytes(design);
        const int steps = design->undoStack()->index();
        // Messages are cleared so that exactly the rejected edit's message is counted.
        messages.clear();
        typeInto("edDisplay", QString::fromUtf8(c.format));
        // Each case must give one message containing its reason. The first and third leave a quote
        // open; the second has four sections.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QLatin1String(c.why))) << messages[0].toStdString();
        // A rejected format leaves the file and the undo index unchanged.
        EXPECT_EQ(reportBytes(design), before);
        EXPECT_EQ(design->undoStack()->index(), steps);
        EXPECT_EQ(child<QLineEdit>("edDisplay")->text(), QStringLiteral("0.0")) << "the field's own format is shown again";
    }
    // Quotes that close and three sections are fine, a ';' in a date picture is text.
    for (const char* format : {"0.00 \"EUR\";(0.00);'zero'", "dd/mm/yyyy';'"}) {
        // A format containing yyyy goes to ORDER_DATE and the other to AMOUNT.
        clickEntry(fieldList(), QString::fromLatin1(QByteArray(format).contains("yyyy") ? "ORDER_DATE" : "AMOUNT"));
        messages.clear();
        typeInto("edDisplay", QString::fromUtf8(format));
        EXPECT_TRUE(messages.isEmpty()) << format;
        // Each accepted format is stored on the field exactly as typed.
        EXPECT_EQ(page()->currentField()->displayFormat(), QString::fromUtf8(format));
    }
}

// Each caption choice, dropped onto the detail band below a page header: the controls
// made, their places and names, one undo step each, and the band grown when the caption
// and the text do not fit.
TEST_F(FieldsPageTest, AFieldDroppedOnABandBecomesATextControlWithTheCaptionChosen)
{
    TVelDesignWindow* design = newReportInManager();
    TRpCustomBand* header = addHeaderAboveDetail(design);
    TQuery* query = primaryFieldsOf(QStringLiteral("SELECT NAME, CITY FROM CUSTOMERS ORDER BY ID"));
    ASSERT_NE(query, nullptr);
    // The top-caption case needs a band whose bottom is the detail band's top.
    ASSERT_EQ(header->top() + header->height(), detail->top()) << "the header lies directly above";
    clickEntry(fieldList(), QStringLiteral("NAME"));

    struct Case {
        int kind;
        QPoint at;
        bool label;
        TControl* labelParent;
    };
    // Kind 0 makes no label; kind 1 puts it in the band above; kind 2 puts it beside the text;
    // kind 3 puts it above the text, all in the detail band.
    const Case cases[] = {{0, QPoint(20, 8), false, nullptr},
                          {1, QPoint(30, 8), true, header},
                          {2, QPoint(40, 8), true, detail},
                          {3, QPoint(50, 4), true, detail}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QByteArray before = reportBytes(design);
        const int steps = design->undoStack()->index();
        ASSERT_TRUE(dropOnBand(design, detail, c.at, c.kind));
        // The text control is found by the fixed name dbNAME. The undo at the end of each round
        // frees that name for the next drop.
        auto* text = qobject_cast<TRpDBText*>(design->document()->findComponent(QStringLiteral("dbNAME")));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->parentControl(), detail);
        EXPECT_EQ(text->dataSet(), query);
        EXPECT_EQ(text->dataField(), QStringLiteral("NAME"));
        auto* label = qobject_cast<TRpLabel*>(design->document()->findComponent(QStringLiteral("lbNAME")));
        EXPECT_EQ(label != nullptr, c.label);
        if (label) {
            EXPECT_EQ(label->parentControl(), c.labelParent);
            EXPECT_TRUE(label->font()->style().testFlag(TFontStyle::fsBold));
        }
        switch (c.kind) {
        case 0:
            EXPECT_EQ(text->left(), c.at.x());
            EXPECT_EQ(text->top(), c.at.y());
            break;
        case 1:
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->caption(), QStringLiteral("NAME"));
            EXPECT_EQ(label->left(), c.at.x());
            // The label sits at the bottom of the header with a 2-pixel gap. A label 17 high, for
            // example, sits at header->height() - 19.
            EXPECT_EQ(label->top(), header->height() - label->height() - 2);
            EXPECT_EQ(QPoint(text->left(), text->top()), c.at);
            break;
        case 2:
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->caption(), QStringLiteral("NAME : "));
            EXPECT_EQ(QPoint(label->left(), label->top()), c.at);
            // The text starts 2 pixels after the label's right edge. A label at x 40 and 50 wide
            // puts the text at x 92.
            EXPECT_EQ(text->left(), label->left() + label->width() + 2);
            EXPECT_EQ(text->top(), c.at.y());
            break;
        default:
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(QPoint(label->left(), label->top()), c.at);
            EXPECT_EQ(text->left(), c.at.x());
            // The text starts 5 pixels below the label's bottom edge.
            EXPECT_EQ(text->top(), label->top() + label->height() + 5);
            break;
        }
        expectOneStep(design, before, steps);
        // Undo removes both the text and its label, so the next case starts from a report without
        // dbNAME or lbNAME.
        window->commandAction(TVelCommand::Undo)->trigger();
        EXPECT_EQ(design->document()->findComponent(QStringLiteral("dbNAME")), nullptr);
    }
}

TEST_F(FieldsPageTest, TopCaptionGrowsABandTooLowAndTopBandCaptionWithoutABandAboveMakesOnlyTheText)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = primaryFieldsOf(QStringLiteral("SELECT NAME FROM CUSTOMERS ORDER BY ID"));
    ASSERT_NE(query, nullptr);
    clickEntry(fieldList(), QStringLiteral("NAME"));
    TRpCustomBand* above = nullptr;
    // The search looks for any band whose bottom edge touches the detail band's top. None means
    // nothing lies above the detail band.
    for (TControl* control : design->report()->controls())
        if (auto* band = qobject_cast<TRpCustomBand*>(control); band && band->top() + band->height() == detail->top())
            above = band;
    ASSERT_EQ(above, nullptr) << "the detail band is the first";

    // With no band above, kind 1 still makes the text but no caption label.
    ASSERT_TRUE(dropOnBand(design, detail, QPoint(12, 6), 1));
    EXPECT_NE(design->document()->findComponent(QStringLiteral("dbNAME")), nullptr);
    EXPECT_EQ(design->document()->findComponent(QStringLiteral("lbNAME")), nullptr);
    window->commandAction(TVelCommand::Undo)->trigger();

    // The band is made 20 high so that a label with the text 5 pixels below it does not fit.
    design->setControlRect(detail, QRect(detail->left(), detail->top(), detail->width(), 20));
    ASSERT_EQ(detail->height(), 20);
    const QByteArray before = reportBytes(design);
    const int steps = design->undoStack()->index();
    ASSERT_TRUE(dropOnBand(design, detail, QPoint(12, 6), 3));
    auto* text = qobject_cast<TRpDBText*>(design->document()->findComponent(QStringLiteral("dbNAME")));
    ASSERT_NE(text, nullptr);
    // The band grows to the text's bottom plus 2. A text at top 24 and 17 high, for example, makes
    // the band 43 high.
    EXPECT_EQ(detail->height(), text->top() + text->height() + 2);
    expectOneStep(design, before, steps);
    window->commandAction(TVelCommand::Undo)->trigger();
    EXPECT_EQ(detail->height(), 20) << "undo gives the band its height back";
}

TEST_F(FieldsPageTest, ADropOutsideABandOrOfAnotherDragDoesNothing)
{
    TVelDesignWindow* design = newReportInManager();
    ASSERT_NE(fieldsOf(QStringLiteral("SELECT NAME FROM CUSTOMERS ORDER BY ID")), nullptr);
    clickEntry(fieldList(), QStringLiteral("NAME"));
    const QByteArray before = reportBytes(design);
    // A point on the report itself and outside every band is refused during enter or move.
    EXPECT_FALSE(dropOnBand(design, design->report(), QPoint(1, 1), 0)) << "the page margin is no band";
    QMimeData other;
    other.setText(QStringLiteral("NAME"));
    const QPoint point = designgeometry::offsetInReport(detail) + QPoint(5, 5);
    // Plain text data, even text that names a field, is refused when the drag enters, so no move
    // or drop is sent.
    QDragEnterEvent enter(point, Qt::CopyAction, &other, Qt::LeftButton, {});
    QApplication::sendEvent(design->surface(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "a text drag is not taken";
    EXPECT_EQ(reportBytes(design), before);
}

// The dropped field's values in velmor-run's cells, from a report made by dragging.
TEST_F(FieldsPageTest, DroppedFieldsPrintTheirValuesInVelmorRun)
{
    TVelDesignWindow* design = newReportInManager();
    ASSERT_NE(primaryFieldsOf(QStringLiteral("SELECT NAME, CITY FROM CUSTOMERS ORDER BY ID")), nullptr);
    clickEntry(fieldList(), QStringLiteral("CITY"));
    // Kind 0 puts CITY's text in the detail band with no caption, so each printed row shows just
    // the city.
    ASSERT_TRUE(dropOnBand(design, detail, QPoint(10, 5), 0));
    const QString cells = exportCsv(design, QStringLiteral("cities"));
    // Each city name must appear somewhere in the exported cells; no order is checked here.
    for (const char* city : {"Madrid", "Turin", "Porto", "Berlin", "Oslo"})
        EXPECT_TRUE(cells.contains(QLatin1String(city))) << city << " missing in\n" << cells.left(300).toStdString();
}

// A lookup field made with the dialog and linked on its page, each choice one step; the
// runner prints the looked-up names in the detail band.
TEST_F(FieldsPageTest, ALookupFieldLinkedOnItsPagePrintsTheValuesItLooksUp)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* customers = addCustomersQuery(QStringLiteral("SELECT ID, NAME FROM CUSTOMERS ORDER BY ID"));
    TQuery* orders = addCustomersQuery(QStringLiteral("SELECT ID, CUSTOMER_ID FROM ORDERS ORDER BY ID"));
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(orders, nullptr);
    // Orders is made primary and selected in DataSets before the page opens, so the page shows the
    // orders query's fields.
    manager()->setPrimaryDataSet(orders);
    clickEntry(child<QListWidget>("DataSets"), orders->name());
    clickPage("pnlFields");
    clickDefaultFields();
    addLookupThroughDialog(QStringLiteral("CUSTOMER"), 40);
    ASSERT_NE(page()->currentField(), nullptr);
    EXPECT_EQ(page()->fieldEntries(), (QStringList{"ID", "CUSTOMER_ID", "CUSTOMER"}));
    EXPECT_EQ(child<QTabWidget>("FieldSettings")->currentWidget(), child<QWidget>("Link"));

    // The combos are set in this order, the key field first and the result field last, each choice
    // making one undo step.
    const struct {
        const char* combo;
        QString choice;
    } links[] = {{"KeyFields", QStringLiteral("CUSTOMER_ID")},
                 {"LookUpDataSets", customers->name()},
                 {"LookUpKeys", QStringLiteral("ID")},
                 {"ResultField", QStringLiteral("NAME")}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.combo);
        const QByteArray before = reportBytes(design);
        const int steps = design->undoStack()->index();
        chooseInCombo(link.combo, link.choice);
        expectOneStep(design, before, steps);
        // After expectOneStep, the combo still shows the choice, so the page follows the redone
        // link.
        EXPECT_EQ(child<QComboBox>(link.combo)->currentText(), link.choice) << "the page shows the link after redo";
    }
    TField* lookup = page()->currentField();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->keyFields(), QStringLiteral("CUSTOMER_ID"));
    EXPECT_EQ(lookup->lookupDataSet(), customers);
    EXPECT_EQ(lookup->lookupKeyFields(), QStringLiteral("ID"));
    EXPECT_EQ(lookup->lookupResultField(), QStringLiteral("NAME"));

    ASSERT_TRUE(dropOnBand(design, detail, QPoint(10, 5), 0));
    const QString cells = exportCsv(design, QStringLiteral("lookup"));
    // The expected names come straight from the database by the same join, ordered by order id.
    const QStringList names = columnValues(
        database, QStringLiteral("SELECT C.NAME FROM ORDERS O JOIN CUSTOMERS C ON C.ID = O.CUSTOMER_ID ORDER BY O.ID"));
    ASSERT_GE(names.size(), 3);
    // Each search starts just past the previous match, so the names must appear in the CSV in
    // order. Only the first five names are checked.
    qsizetype at = 0;
    for (const QString& name : names.mid(0, 5)) {
        const qsizetype found = cells.indexOf(name, at);
        ASSERT_GE(found, 0) << name.toStdString() << " missing or out of order in\n" << cells.left(400).toStdString();
        at = found + 1;
    }
}

TEST_F(FieldsPageTest, HidingAFieldAControlPrintsAsksFirstAndClearsTheControlInTheSameStep)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* customers = primaryFieldsOf(QStringLiteral("SELECT NAME, CITY FROM CUSTOMERS ORDER BY ID"));
    ASSERT_NE(customers, nullptr);
    clickDefaultFields();
    clickEntry(fieldList(), QStringLiteral("CITY"));
    ASSERT_TRUE(dropOnBand(design, detail, QPoint(10, 5), 0));
    // A bar code printing the field too, and an expression naming it.
    auto* code = design->placeObject(QStringLiteral("TRpBarcode"), detail, QPoint(200, 10));
    ASSERT_NE(code, nullptr);
    code->setProperty("DataSet", QVariant::fromValue(static_cast<TDataSet*>(customers)));
    code->setProperty("DataField", QStringLiteral("city"));
    auto* expression = design->placeObject(QStringLiteral("TRpExpr"), detail, QPoint(400, 10));
    ASSERT_NE(expression, nullptr);
    const QString formula = QStringLiteral("Upper(%1.City) + ' ' + %1.NAME").arg(customers->name());
    expression->setProperty("Expression", formula);
    clickEntry(fieldList(), QStringLiteral("CITY"));
    const QByteArray before = reportBytes(design);
    const int steps = design->undoStack()->index();

    // A refused question leaves the list, the file and the undo index exactly as they were.
    confirmAnswer = false;
    QTest::mouseClick(child<QToolButton>("btnHide"), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    for (const QString& named : {QStringLiteral("dbCITY"), code->name(), expression->name()})
        EXPECT_TRUE(questions[0].contains(named)) << named.toStdString() << " in " << questions[0].toStdString();
    EXPECT_EQ(page()->fieldEntries(), (QStringList{"NAME", "CITY"}));
    EXPECT_EQ(reportBytes(design), before);
    EXPECT_EQ(design->undoStack()->index(), steps);

    // Once confirmed, the text and the bar code lose their data field in the same step that hides
    // CITY. The expression's text stays unchanged.
    confirmAnswer = true;
    QTest::mouseClick(child<QToolButton>("btnHide"), Qt::LeftButton);
    auto* text = qobject_cast<TRpDBText*>(design->document()->findComponent(QStringLiteral("dbCITY")));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->dataField().isEmpty());
    EXPECT_TRUE(code->property("DataField").toString().isEmpty());
    EXPECT_EQ(expression->property("Expression").toString(), formula) << "only the person can say what it becomes";
    EXPECT_EQ(page()->hiddenFields(), QStringList{"CITY"});
    expectOneStep(design, before, steps);
    window->commandAction(TVelCommand::Undo)->trigger();
    // After undo, the text control is fetched again by name instead of trusting the earlier
    // pointer.
    text = qobject_cast<TRpDBText*>(design->document()->findComponent(QStringLiteral("dbCITY")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->dataField(), QStringLiteral("CITY"));
    // Undo gives the bar code back its lower-case field name as written.
    EXPECT_EQ(code->property("DataField").toString(), QStringLiteral("city"));

    // A field no control prints, named only by the expression: asked, nothing to clear.
    questions.clear();
    clickEntry(fieldList(), QStringLiteral("NAME"));
    confirmAnswer = false;
    QTest::mouseClick(child<QToolButton>("btnHide"), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(expression->name())) << questions[0].toStdString();
    // Only the expression names NAME, so the question names it without any mention of clearing.
    EXPECT_FALSE(questions[0].contains(QStringLiteral("clear"))) << questions[0].toStdString();
}

// Fields of a datamodule's dataset: owned by the datamodule, undone on its stack, and
// dropped onto the reports that link it, not onto others.
TEST_F(FieldsPageTest, ADataModulesFieldsAreItsOwnAndDropOnlyOntoReportsThatLinkIt)
{
    window->commandAction(TVelCommand::NewDataModule)->trigger();
    TVelDataModule* dataModule = manager()->dataModuleTarget();
    ASSERT_NE(dataModule, nullptr);
    TQuery* query = fieldsOf(QStringLiteral("SELECT NAME, CITY FROM CUSTOMERS ORDER BY ID"));
    ASSERT_NE(query, nullptr);
    // The lambda serialises the datamodule's root record. It is compared the way reportBytes is
    // for a report.
    const auto bytes = [dataModule] { return textstream::write(componentstream::rootRecord(dataModule)); };
    const QByteArray before = bytes();
    clickEntry(fieldList(), QStringLiteral("NAME"));
    clickDefaultFields();
    typeInto("edDisplayLabel", QStringLiteral("Customer"));
    EXPECT_EQ(persistentFields(query), (QStringList{"StringField", "StringField0"}));
    for (const TField* field : query->fields())
        EXPECT_EQ(field->owner(), dataModule);
    // The datamodule's own stack holds all three edits, so undo for its fields does not go through
    // any report.
    ASSERT_EQ(dataModule->undoStack()->index(), 3) << "the query, the fields, the label";
    const QByteArray after = bytes();
    // Index 1 leaves just the query, which matches the bytes taken before the fields were made
    // persistent.
    dataModule->undoStack()->setIndex(1);
    EXPECT_EQ(bytes(), before);
    dataModule->undoStack()->setIndex(3);
    EXPECT_EQ(bytes(), after);

    // The unlinked report is made first. The linked report is then made through the manager and
    // linked to the datamodule.
    TVelDesignWindow* unlinked = window->newReport();
    TVelDesignWindow* design = newReportInManager();
    ASSERT_TRUE(manager()->linkDataModule(dataModule));
    // Target and dataset are chosen again after the new reports, so the page shows the
    // datamodule's query.
    manager()->setTarget(dataModule);
    manager()->selectDataSet(query);
    clickPage("pnlFields");
    clickEntry(fieldList(), QStringLiteral("NAME"));
    TRpBand* linkedDetail = detail;
    auto* otherDetail = rpNewBand(unlinked->document(), unlinked->report(), QStringLiteral("Detail"),
                                  TRpBandType::rbDetail, 100);
    otherDetail->setDesigning(true);
    unlinked->refreshView();
    // The report without the link refuses the drop.
    EXPECT_FALSE(dropOnBand(unlinked, otherDetail, QPoint(10, 5), 2)) << "that report does not link the datamodule";

    const int steps = design->undoStack()->index();
    ASSERT_TRUE(dropOnBand(design, linkedDetail, QPoint(10, 5), 2));
    auto* text = qobject_cast<TRpDBText*>(design->document()->findComponent(QStringLiteral("dbNAME")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->dataSet(), query);
    auto* label = qobject_cast<TRpLabel*>(design->document()->findComponent(QStringLiteral("lbNAME")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption(), QStringLiteral("Customer : "));
    // The drop adds one step to the report's stack and leaves the datamodule's bytes unchanged.
    EXPECT_EQ(design->undoStack()->index(), steps + 1);
    EXPECT_EQ(bytes(), after) << "the drop changes the report only";

    // Hiding the field asks first, naming the linking report's control; that control is
    // the report's own and keeps its field.
    questions.clear();
    confirmAnswer = true;
    const QByteArray reportBefore = reportBytes(design);
    clickEntry(fieldList(), QStringLiteral("NAME"));
    QTest::mouseClick(child<QToolButton>("btnHide"), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("dbNAME"))) << questions[0].toStdString();
    EXPECT_EQ(page()->hiddenFields(), QStringList{"NAME"});
    // Hiding the field in the datamodule leaves the report's text with its data field, and the
    // report's bytes unchanged.
    EXPECT_EQ(text->dataField(), QStringLiteral("NAME"));
    EXPECT_EQ(reportBytes(design), reportBefore);
}

// Fields chosen together on the Drag && Drop page and dropped at once stand side by side;
// under a page header their captions go into the header above each one, as one step.
TEST_F(FieldsPageTest, SeveralFieldsDroppedAtOnceStandSideBySideWithTheirCaptionsInTheHeader)
{
    TVelDesignWindow* design = newReportInManager();
    TRpCustomBand* header = addHeaderAboveDetail(design);
    ASSERT_NE(primaryFieldsOf(QStringLiteral("SELECT NAME, CITY FROM CUSTOMERS ORDER BY ID")), nullptr);
    ASSERT_EQ(header->top() + header->height(), detail->top());
    // The Drag && Drop tab is made current directly instead of being clicked.
    child<QTabWidget>("FieldSettings")->setCurrentWidget(child<QWidget>("DragDrop"));
    clickEntry(fieldList(), QStringLiteral("NAME"));
    const QRect city = fieldList()->visualItemRect(fieldList()->findItems(QStringLiteral("CITY"), Qt::MatchExactly).first());
    // Control+click adds CITY to the selection, so NAME and CITY are both selected.
    QTest::mouseClick(fieldList()->viewport(), Qt::LeftButton, Qt::ControlModifier, city.center());
    ASSERT_EQ(fieldList()->selectedItems().size(), 2);

    const QByteArray before = reportBytes(design);
    const int steps = design->undoStack()->index();
    // The mime data is built from every selected index, so one drop carries both fields.
    std::unique_ptr<QMimeData> data(fieldList()->model()->mimeData(fieldList()->selectionModel()->selectedIndexes()));
    auto* caption = child<QRadioButton>("rgDragType2");
    caption->setChecked(true);
    QApplication::setActiveWindow(manager());
    const QPoint point = designgeometry::offsetInReport(detail) + QPoint(10, 4);
    // Just an enter and a drop are sent, with no move event in between.
    QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(design->surface(), &enter);
    QDropEvent drop(QPointF(point), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(design->surface(), &drop);
    QCoreApplication::processEvents();

    // The lambda finds a printable control by its fixed name, or returns null when the name is
    // missing or of another type.
    const auto control = [&](const char* name) { return qobject_cast<TRpPrintable*>(design->document()->findComponent(QString::fromLatin1(name))); };
    TRpPrintable* name = control("dbNAME");
    TRpPrintable* cityText = control("dbCITY");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(cityText, nullptr);
    EXPECT_EQ(name->parentControl(), detail);
    EXPECT_EQ(cityText->parentControl(), detail);
    EXPECT_EQ(cityText->top(), name->top());
    // City's text starts past the right edge of NAME's text, at the same top.
    EXPECT_GT(cityText->left(), name->left() + name->width()) << "side by side, not on top of each other";
    for (const char* label : {"lbNAME", "lbCITY"}) {
        ASSERT_NE(control(label), nullptr) << label;
        EXPECT_EQ(control(label)->parentControl(), header) << label << ": the captions go into the header";
    }
    // Each caption in the header starts at the same x as its text below.
    EXPECT_EQ(control("lbCITY")->left(), cityText->left());
    EXPECT_EQ(design->undoStack()->index(), steps + 1);
    // A single undo takes out both texts and both captions, bringing back the earlier bytes.
    design->undoStack()->undo();
    EXPECT_EQ(reportBytes(design), before);
}
