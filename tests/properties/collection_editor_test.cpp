// The collection editor over a query's parameters, driven as a person does: items
// selected in its list, a data type chosen, a value typed, "&Bound to master" ticked.
// Every change reaches every selected parameter at once, as one step of the document's
// undo stack.
#include "editor_fixture.h"

#include "core/error.h"
#include "data/local/query.h"
#include "data/odbc/ado_dataset.h"
#include "data/odbc/parameters.h"
#include "data/params.h"
#include "properties/col_editor.h"
#include "properties/collection_editor_window.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSpinBox>

namespace {

class CollectionEditorTest : public EditorTest {
protected:
    // The SQL names three parameters, FIRST, SECOND and THIRD, which the editor lists. Each starts
    // as the string "x", the value the undo checks expect back.
    TQuery* addQuery()
    {
        auto* query = new TQuery(window->document());
        query->setNameUnchecked(QStringLiteral("Orders"));
        query->sql()->setText(QStringLiteral("SELECT * FROM ORDERS WHERE A = :FIRST AND B = :SECOND AND C = :THIRD"));
        for (TCollectionItem* item : query->params()->items()) {
            auto* param = qobject_cast<TParam*>(item);
            param->setDataType(TFieldType::ftString);
            param->setValue(QStringLiteral("x"));
        }
        return query;
    }

    // Opens the editor and runs `edit` on it while it is shown.
    void editCollection(TCollection* collection, std::function<void(QWidget* editor)> edit)
    {
        // The answer has to be queued before EditCollection runs, since that call shows the editor
        // modally and returns only once `modal->close()` ends it.
        whenModalOpens([edit](QWidget* modal) {
            edit(modal);
            modal->close();
        });
        EditCollection(collection, window->undoStack(), window);
    }

    static void selectAll(QWidget* editor)
    {
        // With the list focused, Ctrl+A selects every item, so what is set next reaches all three
        // parameters.
        auto* list = editor->findChild<QListWidget*>(QStringLiteral("ListBox"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    }

    // Each combo item carries its field type as int data. An absent type gives -1, which
    // chooseItem refuses.
    static int typeIndex(QComboBox* box, TFieldType type) { return box->findData(int(type)); }

    // A refused value is shown by the Base colour of the box's palette turning red.
    static bool shownRed(QLineEdit* box) { return box->palette().color(QPalette::Base) == QColor(Qt::red); }
};

} // namespace

TEST_F(CollectionEditorTest, AChangeReachesEverySelectedParameterAsOneUndoStep)
{
    TQuery* query = addQuery();
    QString caption;
    QStringList listed;
    editCollection(query->params(), [&](QWidget* editor) {
        caption = editor->windowTitle();
        auto* list = editor->findChild<QListWidget*>(QStringLiteral("ListBox"));
        for (int row = 0; row < list->count(); ++row)
            listed.append(list->item(row)->text());
        selectAll(editor);
        auto* types = editor->findChild<QComboBox*>(QStringLiteral("FieldTypes"));
        // The keyboard choice passes through every type listed before ftInteger on its way there.
        chooseItem(types, typeIndex(types, TFieldType::ftInteger));
    });
    EXPECT_EQ(caption, QStringLiteral("Editing : Orders.Params"));
    EXPECT_EQ(listed.size(), 3);
    for (TCollectionItem* item : query->params()->items())
        EXPECT_EQ(qobject_cast<TParam*>(item)->dataType(), TFieldType::ftInteger);
    // Choosing with the keyboard passes through the types in between: each is a step of
    // its own, and undoing the last gives back the one before it.
    const int steps = window->undoStack()->count();
    ASSERT_GT(steps, 0);
    // A single undo takes back only the last keyboard step, leaving all three parameters on the
    // type listed just before ftInteger. Redo sets ftInteger on all of them again in one step.
    window->undoStack()->undo();
    for (TCollectionItem* item : query->params()->items())
        EXPECT_NE(qobject_cast<TParam*>(item)->dataType(), TFieldType::ftInteger);
    window->undoStack()->redo();
    for (TCollectionItem* item : query->params()->items())
        EXPECT_EQ(qobject_cast<TParam*>(item)->dataType(), TFieldType::ftInteger);
}

TEST_F(CollectionEditorTest, AValueThatIsNoNumberIsStoredUnassignedAndTheBoxTurnsRed)
{
    TQuery* query = addQuery();
    TParam* first = query->params()->findParam(u"FIRST");
    // FIRST starts as integer 7, so the value box opens showing "7".
    first->setDataType(TFieldType::ftInteger);
    first->setValue(7);
    bool red = false;
    bool nullAfterLetters = false;
    bool redAfterNumber = true;
    editCollection(query->params(), [&](QWidget* editor) {
        auto* value = editor->findChild<QLineEdit*>(QStringLiteral("edit_Value"));
        EXPECT_EQ(value->text(), QStringLiteral("7"));
        // typeInto sends "1", "12", "12a" key by key. Only the last is no number: it is stored as
        // null and the box turns red.
        typeInto(value, QStringLiteral("12a"));
        red = shownRed(value);
        nullAfterLetters = first->isNull();
        // Typing over again sends "1" then "12". The final undo below goes back one key, to 1.
        typeInto(value, QStringLiteral("12"));
        redAfterNumber = shownRed(value);
    });
    EXPECT_TRUE(red);
    EXPECT_TRUE(nullAfterLetters) << "\"12a\" is stored as no value";
    EXPECT_FALSE(redAfterNumber);
    EXPECT_EQ(first->value().toInt(), 12);
    // Each key typed is a step: undoing the last one gives back "1".
    window->undoStack()->undo();
    EXPECT_EQ(first->value().toInt(), 1);
}

TEST_F(CollectionEditorTest, BoundToMasterClearsTheValueMarksItUnboundAndDisablesTheBox)
{
    TQuery* query = addQuery();
    TParam* first = query->params()->findParam(u"FIRST");
    bool enabledAfter = true;
    const int steps = window->undoStack()->count();
    // The tick is a single undo step. bound() turns false, the value becomes null and the value
    // box is disabled, while undo gives back both the bound flag and "x".
    editCollection(query->params(), [&](QWidget* editor) {
        auto* bound = editor->findChild<QCheckBox*>(QStringLiteral("CheckBox_NULL"));
        EXPECT_EQ(bound->text(), QStringLiteral("&Bound to master"));
        QTest::mouseClick(bound, Qt::LeftButton);
        enabledAfter = editor->findChild<QLineEdit*>(QStringLiteral("edit_Value"))->isEnabled();
    });
    EXPECT_FALSE(enabledAfter);
    EXPECT_FALSE(first->bound());
    EXPECT_TRUE(first->isNull());
    EXPECT_EQ(window->undoStack()->count(), steps + 1);
    window->undoStack()->undo();
    EXPECT_TRUE(first->bound());
    EXPECT_EQ(first->value().toString(), QStringLiteral("x"));
}

TEST_F(CollectionEditorTest, AdoParametersTakeDirectionAndSizesFromTheirEditor)
{
    auto* query = new TADOQuery(window->document());
    query->setNameUnchecked(QStringLiteral("Ado"));
    // The ADO query lists its parameters, ONE and TWO, in its own collection. That collection, not
    // params(), is what gets edited.
    query->sql()->setText(QStringLiteral("SELECT * FROM T WHERE A = :ONE AND B = :TWO"));
    ASSERT_EQ(query->parameters()->count(), 2);
    editCollection(query->parameters(), [&](QWidget* editor) {
        selectAll(editor);
        auto* directions = editor->findChild<QComboBox*>(QStringLiteral("ParameterDirections"));
        chooseItem(directions, directions->findData(int(TParameterDirection::pdOutput)));
        auto* size = editor->findChild<QSpinBox*>(QStringLiteral("Size"));
        size->setFocus();
        // Ctrl+A selects the spin box's text, so "40" replaces it rather than being added to it.
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, QStringLiteral("40"));
    });
    for (TCollectionItem* item : query->parameters()->items()) {
        auto* parameter = qobject_cast<TParameter*>(item);
        EXPECT_EQ(parameter->direction(), TParameterDirection::pdOutput);
        EXPECT_EQ(parameter->size(), 40);
    }
}

TEST_F(CollectionEditorTest, ACollectionWithoutItemsOrWithoutAnItemEditorDoesNotOpen)
{
    // A query without SQL has no parameters, so EditCollection opens no window. The zero-delay
    // timer would catch and close one if it did.
    auto* query = new TQuery(window->document());
    query->setNameUnchecked(QStringLiteral("Empty"));
    QWidget* opened = nullptr;
    QTimer::singleShot(0, [&] {
        opened = QApplication::activeModalWidget();
        if (opened)
            opened->close();
    });
    EditCollection(query->params(), window->undoStack(), window);
    // Runs the queued timer after EditCollection returns, so `opened` holds whatever modal window
    // exists at that moment.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, nullptr);
    // Instead of opening, the call leaves exactly one message in the fixture's list. An unknown
    // item class name makes coleditors::create throw EVelError.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_THROW(coleditors::create(QStringLiteral("TNoSuchItem"), nullptr), EVelError);
}
