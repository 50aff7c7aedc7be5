// Edits made in the control editors reach every selected control at once (or only the
// first for single-control editors), keep each control's other attributes, and are
// refused with a message when the value does not fit.
#include "editor_fixture.h"

#include "app/control_editor_host.h"
#include "core/error.h"
#include "core/settings/file_locations.h"
#include "core/vcl_types.h"
#include "data/data_notices.h"
#include "data/plugins/dataset_info.h"
#include "data/local/table.h"
#include "properties/expression_builder.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSpinBox>

#include <functional>

namespace {

int styleOf(TControl* control)
{
    // Reads Font.Style through the property layer and turns it into an int of flag bits, so tests
    // can compare it against flags combined with "|".
    return props::enumValue(props::get(control, u"Font.Style"));
}

} // namespace

TEST_F(EditorTest, TypingACaptionChangesEverySelectedLabelAsOneStep)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    TRpLabel* b = addLabel(QStringLiteral("B"), {100, 10, 60, 20});
    select({a, b});
    // The undo stack size is taken first, so the check below counts only the steps this edit adds.
    const int before = window->undoStack()->count();
    typeInto(widget<QLineEdit>("propCaption", "edCaption"), QStringLiteral("Total"));
    EXPECT_EQ(a->caption(), QStringLiteral("Total"));
    EXPECT_EQ(b->caption(), QStringLiteral("Total"));
    // Five keystrokes into one box make a single undo step, and that step covers both labels.
    EXPECT_EQ(window->undoStack()->count(), before + 1) << "the keystrokes of one box are one step";
    EXPECT_TRUE(window->isModified());
    // One undo puts back each label's own caption, not a shared one.
    window->undoStack()->undo();
    EXPECT_EQ(a->caption(), QStringLiteral("A"));
    EXPECT_EQ(b->caption(), QStringLiteral("B"));
}

TEST_F(EditorTest, AFontStyleButtonChangesOnlyThatStyleOnEachControl)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    TRpLabel* b = addLabel(QStringLiteral("B"), {100, 10, 60, 20});
    a->font()->setStyle(TFontStyles(TFontStyle::fsBold));
    b->font()->setStyle(TFontStyles(TFontStyle::fsItalic));
    select({a, b});
    // Underline is added to each control's own style: bold stays bold and italic stays italic.
    clickButton("propFont", "UnderLine");
    EXPECT_EQ(styleOf(a), int(TFontStyle::fsBold) | int(TFontStyle::fsUnderline));
    EXPECT_EQ(styleOf(b), int(TFontStyle::fsItalic) | int(TFontStyle::fsUnderline));
    // After its font is edited, A no longer reports that it takes its parent's font.
    EXPECT_FALSE(a->parentFont());
}

TEST_F(EditorTest, AFontSizeThatIsNoNumberChangesNoFontAndSaysWhy)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    click(a);
    const QString size = text(a, "Font.Size");
    const int before = window->undoStack()->count();
    auto* box = widget<QComboBox>("propFont", "FontSize");
    // "abc" is refused: the size stays, no undo step is added and the refusal text quotes what was
    // typed.
    typeInto(box->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(text(a, "Font.Size"), size);
    EXPECT_EQ(window->undoStack()->count(), before);
    EXPECT_TRUE(editor("propFont")->refusal().contains(QStringLiteral("abc")));
    // A size that parses is stored and clears the earlier refusal.
    typeInto(box->lineEdit(), QStringLiteral("14"));
    EXPECT_EQ(text(a, "Font.Size"), QStringLiteral("14"));
    EXPECT_TRUE(editor("propFont")->refusal().isEmpty());
}

TEST_F(EditorTest, ColourAlignmentAndFrameReachEverySelectedControl)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    TRpLabel* b = addLabel(QStringLiteral("B"), {100, 10, 60, 20});
    a->frame()->setDrawLeft(true);
    select({a, b});

    // The colour dialog is replaced by a lambda that answers red at once; the stored colour then
    // reads back by its name, "clRed".
    choosers::colorChooser() = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(255, 0, 0)); };
    clickButton("propColor", "FontBckColor");
    EXPECT_EQ(text(a, "Color"), QStringLiteral("clRed"));
    EXPECT_EQ(text(b, "Color"), QStringLiteral("clRed"));

    // Alignment goes to both labels, although only A's value is read when the editor is shown.
    clickButton("propAlignment", "AlignRight");
    EXPECT_EQ(text(a, "Alignment"), QStringLiteral("taRightJustify"));
    EXPECT_EQ(text(b, "Alignment"), QStringLiteral("taRightJustify"));

    // The frame dialog works on the first control's frame: its left side stays, the
    // top side is added, and both controls take that frame.
    whenModalOpens([](QWidget* modal) {
        auto* top = modal->findChild<QToolButton*>(QStringLiteral("sbTop"));
        ASSERT_TRUE(top);
        QTest::mouseClick(top, Qt::LeftButton);
    });
    clickButton("propFrame", "Frame");
    for (TRpLabel* label : {a, b}) {
        EXPECT_EQ(text(label, "Frame.DrawTop"), QStringLiteral("True"));
        EXPECT_EQ(text(label, "Frame.DrawLeft"), QStringLiteral("True"));
        EXPECT_EQ(text(label, "Frame.DrawBottom"), QStringLiteral("False"));
    }
}

TEST_F(EditorTest, ExpressionsAreStoredOnlyWhenTheyParse)
{
    auto* e1 = add<TRpExpr>(QStringLiteral("E1"), {10, 10, 60, 20});
    auto* e2 = add<TRpExpr>(QStringLiteral("E2"), {100, 10, 60, 20});
    select({e1, e2});
    auto* box = widget<QLineEdit>("propExpression", "Expression");
    // "(1+2" does not parse, so neither control's expression is changed and the editor keeps a
    // refusal message.
    typeInto(box, QStringLiteral("(1+2"));
    EXPECT_TRUE(e1->expression().isEmpty()) << "an unclosed parenthesis is refused";
    EXPECT_FALSE(editor("propExpression")->refusal().isEmpty());
    // The closing parenthesis makes "(1+2)", which parses, is stored in both controls and clears
    // the refusal.
    QTest::keyClick(box, Qt::Key_ParenRight);
    EXPECT_EQ(e1->expression(), QStringLiteral("(1+2)"));
    EXPECT_EQ(e2->expression(), QStringLiteral("(1+2)"));
    EXPECT_TRUE(editor("propExpression")->refusal().isEmpty());
}

TEST_F(EditorTest, ToggleAndListEditorsWriteTheirValues)
{
    auto* shape = add<TRpShape>(QStringLiteral("S"), {10, 10, 60, 20});
    click(shape);
    auto* list = widget<TDropDown>("propShape", "Shape");
    // itemWithValue answers -1 when no item carries that value, which the ASSERT catches before
    // chooseItem is given a bad index.
    const int circle = itemWithValue(list, QStringLiteral("rpsCircle"));
    ASSERT_GE(circle, 0);
    chooseItem(list, circle);
    EXPECT_EQ(text(shape, "Shape"), QStringLiteral("rpsCircle"));

    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 40, 60, 20});
    TRpLabel* b = addLabel(QStringLiteral("B"), {100, 40, 60, 20});
    a->setTransparent(false);
    b->setTransparent(true);
    select({a, b});
    // The toggle starts from A's value, False, so the first click sets True on both and the second
    // sets False on both, whatever B held before.
    clickButton("propTransparent", "sbTransparent");
    EXPECT_EQ(text(a, "Transparent"), QStringLiteral("True")) << "the toggle shows the first control's value";
    EXPECT_EQ(text(b, "Transparent"), QStringLiteral("True"));
    clickButton("propTransparent", "sbTransparent");
    EXPECT_EQ(text(a, "Transparent"), QStringLiteral("False"));
    EXPECT_EQ(text(b, "Transparent"), QStringLiteral("False"));
}

// Adds a SQLite file with a CUSTOMER table (CUSTNO, NAME) and a table dataset named Customers over
// it, so the field editors have fields to list.
class FieldEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dsinfo::registerLocalEngine();
        // Messages about data are collected in the fixture's list rather than shown, so tests can
        // check that none came up.
        datanotices::setMessageDisplay([this](const QString& message) { messages.append(message); });
        const QString database = dir.filePath(QStringLiteral("shop.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("editor-test"));
            db.setDatabaseName(database);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE CUSTOMER (CUSTNO INTEGER, NAME TEXT)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("editor-test"));
        customers = new TTable(window->document());
        customers->setName(QStringLiteral("Customers"));
        customers->setDatabaseName(database);
        customers->setTableName(QStringLiteral("CUSTOMER"));
        // The field list is built once and kept, so it must be marked stale after the dataset is
        // added.
        window->invalidateFieldList();
    }
    void TearDown() override
    {
        // The message display is reset before the base teardown; the local engine is released only
        // after it.
        datanotices::setMessageDisplay({});
        EditorTest::TearDown();
        dsinfo::release();
    }
    TTable* customers = nullptr;
};

TEST_F(FieldEditorTest, ChoosingAFieldBindsOnlyTheFirstSelectedControl)
{
    auto* t1 = add<TRpDBText>(QStringLiteral("T1"), {10, 10, 60, 20});
    auto* t2 = add<TRpDBText>(QStringLiteral("T2"), {100, 10, 60, 20});
    select({t1, t2});
    auto* fields = widget<TDropDown>("propField", "Fields");
    const int name = itemWithValue(fields, QStringLiteral("Customers.NAME"));
    ASSERT_GE(name, 0) << fields->items().join(QLatin1Char(' ')).toStdString();
    // Row 0 is "None", the choice that unbinds the control.
    EXPECT_EQ(fields->items().value(0), QStringLiteral("None"));
    chooseItem(fields, name);
    EXPECT_EQ(t1->dataSet(), customers);
    EXPECT_EQ(t1->dataField(), QStringLiteral("NAME"));
    // The field editor edits the first selected control only, so T2 stays unbound.
    EXPECT_EQ(t2->dataSet(), nullptr) << "the field editor edits the first selected control only";

    // Selecting T2 and then T1 again rebuilds the editors, so the drop-down shows what T1 really
    // holds.
    click(t2);
    click(t1);
    EXPECT_EQ(widget<TDropDown>("propField", "Fields")->text(), QStringLiteral("Customers.NAME"));
    // Choosing row 0, "None", clears both the dataset and the field name.
    chooseItem(widget<TDropDown>("propField", "Fields"), 0);
    EXPECT_EQ(t1->dataSet(), nullptr);
    EXPECT_TRUE(t1->dataField().isEmpty());
}

// A bound control whose dataset cannot be opened shows its field, not "None", and keeps it
// when another of its properties is edited.
TEST_F(FieldEditorTest, AFieldThatCannotBeListedIsStillShown)
{
    auto* t1 = add<TRpDBText>(QStringLiteral("T1"), {10, 10, 60, 20});
    t1->setDataSet(customers);
    t1->setDataField(QStringLiteral("NAME"));
    // Pointing the table at a name that does not exist means the dataset cannot be opened, so its
    // fields cannot be listed.
    customers->setTableName(QStringLiteral("MISSING"));
    window->invalidateFieldList();
    click(t1);
    auto* fields = widget<TDropDown>("propField", "Fields");
    EXPECT_EQ(fields->text(), QStringLiteral("Customers.NAME")) << fields->items().join(QLatin1Char(' ')).toStdString();
    // No fields of Customers are listed, yet the bound field is still shown as the text.
    EXPECT_EQ(itemWithValue(fields, QStringLiteral("Customers.CUSTNO")), -1);

    auto* bold = widget<QAbstractButton>("propFont", "Bold");
    ASSERT_TRUE(bold);
    // Editing another property stores the whole control's state, which must not drop the binding
    // that could not be listed.
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_TRUE(t1->font()->style().testFlag(TFontStyle::fsBold));
    EXPECT_EQ(t1->dataSet(), customers);
    EXPECT_EQ(t1->dataField(), QStringLiteral("NAME"));
}

TEST_F(FieldEditorTest, CaptionsOfTheFieldDescriptionFileAreShownAndTheFieldIsStored)
{
    // The first line, starting with "-", is a heading; each other line gives a field name and,
    // after "|", the caption to show for it.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("Velmor.FDX")),
                                       "-Customer data\nNAME|Customer name\nCUSTNO|Customer number\n"));
    // The description file is read from the program directory; the directory is reset at the end
    // of the test.
    programfiles::setProgramDirectory(dir.path());
    window->invalidateFieldList();
    auto* t1 = add<TRpDBText>(QStringLiteral("T1"), {10, 10, 60, 20});
    click(t1);
    auto* fields = widget<TDropDown>("propField", "Fields");
    const int number = itemWithValue(fields, QStringLiteral("Customers.CUSTNO"));
    ASSERT_GE(number, 0) << fields->items().join(QLatin1Char(' ')).toStdString();
    chooseItem(fields, number);
    // The caption is shown, while the control stores the plain field name CUSTNO.
    EXPECT_EQ(fields->text(), QStringLiteral("Customer number"));
    EXPECT_EQ(t1->dataSet(), customers);
    EXPECT_EQ(t1->dataField(), QStringLiteral("CUSTNO"));

    // Stepping up from the first field passes over the heading to "None".
    chooseItem(fields, itemWithValue(fields, QStringLiteral("Customers.NAME")));
    EXPECT_EQ(t1->dataField(), QStringLiteral("NAME"));
    // Up from NAME passes over the heading row and lands on "None", so T1 is unbound.
    QTest::keyClick(fields->editBox(), Qt::Key_Up);
    EXPECT_EQ(fields->itemIndex(), 0) << "the heading cannot be chosen";
    EXPECT_EQ(t1->dataSet(), nullptr);

    // The expression builder lists the captions and inserts the field.
    auto* expression = add<TRpExpr>(QStringLiteral("Expr1"), {10, 40, 80, 20});
    click(expression);
    QStringList listed;
    QString inserted;
    whenModalOpens([&](QWidget* window) {
        auto* builder = qobject_cast<TfrmExprBuilder*>(window);
        ASSERT_TRUE(builder);
        QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("btnField")), Qt::LeftButton);
        auto* list = builder->findChild<QListWidget*>(QStringLiteral("lbFields"));
        for (int row = 0; row < list->count(); ++row)
            listed.append(list->item(row)->text());
        // The row is found by its caption, but the field name, not the caption, goes into the
        // expression.
        list->setCurrentRow(int(listed.indexOf(QStringLiteral("Customer number"))));
        QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("btnFieldOk")), Qt::LeftButton);
        inserted = builder->expression();
        QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    clickButton("propExprBuilder", "ExprBuilder");
    EXPECT_EQ(listed, (QStringList{"Customer name", "Customer number"}));
    EXPECT_EQ(inserted, QStringLiteral("Customers.CUSTNO"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    programfiles::setProgramDirectory({});
}

TEST_F(EditorTest, AChildBandsParentListHoldsEveryOtherBand)
{
    // Places a child band on the report, which already holds the Detail and Summary bands from the
    // fixture.
    auto* child = qobject_cast<TRpChildBand*>(window->placeObject(QStringLiteral("TRpChildBand"), window->report(),
                                                                  QPoint(20, 5)));
    ASSERT_TRUE(child);
    window->selectControl(child);
    auto* parents = widget<QComboBox>("propParentBand", "ParentBand");
    QStringList items;
    for (int i = 0; i < parents->count(); ++i)
        items.append(parents->itemText(i));
    // The list offers "None" and every other band, never the child band itself.
    EXPECT_EQ(items, (QStringList{"None", "Detail", "Summary"}));
    chooseItem(parents, 1);
    EXPECT_EQ(child->parentBand(), detail);
    // Choosing a parent is one undo step; undoing it clears the parent again.
    window->undoStack()->undo();
    EXPECT_EQ(child->parentBand(), nullptr);
}

// Typing into the strip repaints only the controls it changes; what shows after each
// edit is what a whole redraw shows.
TEST_F(EditorTest, EditsTypedIntoTheStripShowWhatAWholeRedrawShows)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 80, 20});
    TRpLabel* b = addLabel(QStringLiteral("B"), {100, 10, 80, 20});
    QWidget* surface = window->surface();
    // Forces a full refresh and grabs the whole surface, the picture each partial repaint is
    // compared against.
    const auto wholeRedraw = [&] {
        window->refreshView();
        return surface->grab().toImage();
    };
    // A first full redraw, so the surface has been painted once before any edit.
    wholeRedraw();
    const std::function<void()> edits[] = {
        [&] {
            select({a});
            typeInto(widget<QLineEdit>("propCaption", "edCaption"), QStringLiteral("Revenue"));
            EXPECT_EQ(a->caption(), QStringLiteral("Revenue"));
        },
        [&] {
            select({a, b});
            clickButton("propFont", "Bold");
        },
        [&] { typeInto(widget<QLineEdit>("propCaption", "edCaption"), QStringLiteral("Costs")); },
    };
    int step = 0;
    for (const auto& edit : edits) {
        // Numbers each pass in failure output, so a mismatched image points to the edit that
        // caused it.
        SCOPED_TRACE(step++);
        edit();
        const QImage partly = surface->grab().toImage();
        EXPECT_TRUE(partly == wholeRedraw());
    }
    EXPECT_EQ(a->caption(), QStringLiteral("Costs"));
    EXPECT_EQ(b->caption(), QStringLiteral("Costs"));
}

TEST_F(EditorTest, AStoreThatThrowsStillLetsTheDesignWindowRepaint)
{
    TRpLabel* label = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    click(label);
    TVelPropEditor* caption = editor(QStringLiteral("propCaption"));
    ASSERT_TRUE(caption);
    // The editor's own store handler is kept so it can be put back once the throwing one has been
    // tried.
    const TVelPropEditor::StoreHandler store = caption->onEdToComp();
    caption->setOnEdToComp([](TVelPropEditor&, TComponent&, const QString&, TVelPropWrites&) {
        throw EVelError(QStringLiteral("the value cannot be stored"));
    });
    // The exception from the store handler passes out of applyControlEditor to the caller.
    EXPECT_THROW(main->controlEditors()->applyControlEditor(caption), EVelError);
    // The original handler is restored before the checks, so a failing check does not leave the
    // throwing one installed.
    caption->setOnEdToComp(store);
    // Even after the throw, updates are left neither locked nor disabled, so the design window can
    // still repaint.
    EXPECT_FALSE(window->updatesLocked());
    EXPECT_TRUE(window->updatesEnabled());
}
