// Variables changed through the expression builder's "Modify variables" go back into the
// report as one undoable edit; the control editors' hints come from the string table and
// follow a language change.
#include "editor_fixture.h"

#include "core/settings/file_locations.h"
#include "core/strings/language.h"
#include "core/strings/ui_strings.h"
#include "data/local/query.h"
#include "properties/editor_hints.h"
#include "properties/expression_builder.h"
#include "properties/variable_editor.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Several buttons can share an object name, so the first visible one is taken. If none is visible,
// the test is marked failed and null is returned, which press() checks so it never clicks through
// null.
QPushButton* visibleButton(QWidget* window, const char* name)
{
    for (QPushButton* button : window->findChildren<QPushButton*>(QString::fromLatin1(name)))
        if (button->isVisible())
            return button;
    ADD_FAILURE() << "no visible " << name;
    return nullptr;
}

void press(QWidget* window, const char* name)
{
    if (QPushButton* button = visibleButton(window, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// In the variable editor: adds NAME = expression and closes it.
void addVariable(const QString& name, const QString& expression)
{
    // The variable editor is modal, so these steps are queued before the press that opens it. They
    // run from inside its event loop, once it is the active modal widget. btnClose ends that loop,
    // and control returns to the caller's next press.
    QTimer::singleShot(0, [=] {
        auto* editor = qobject_cast<TfrmVarEditor*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        press(editor, "btnAdd");
        QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("edNewName")), name);
        QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("edNewExpression")), expression);
        press(editor, "btnNewOk");
        press(editor, "btnClose");
    });
}

} // namespace

TEST_F(EditorTest, VariablesAddedInTheBuilderAreKeptInTheReportAndUndone)
{
    // Selecting the new expression control brings up its property editors, including the builder
    // button clicked below.
    auto* expression = add<TRpExpr>(QStringLiteral("Expr1"), {10, 10, 80, 20});
    click(expression);
    const TRpFunctions* functions = window->report()->functions();
    const QStringList names = functions->lines();
    const QStringList expressions = functions->expressions();
    // The variable lists and the undo count are taken before the builder opens, so the checks
    // afterwards can compare against them.
    const int steps = window->undoStack()->count();
    whenModalOpens([](QWidget* builder) {
        ASSERT_TRUE(qobject_cast<TfrmExprBuilder*>(builder));
        // The order matters: addVariable must queue its steps before btnModifyVariables opens the
        // variable editor, or nothing would drive that modal window.
        press(builder, "btnVariable");
        addVariable(QStringLiteral("vat"), QStringLiteral("0.19"));
        press(builder, "btnModifyVariables");
        press(builder, "btnVariableCancel");
        press(builder, "btnCancel"); // the builder itself
    });
    // This opens the builder modally and returns only after the callback's presses have closed
    // every window it opened.
    clickButton("propExprBuilder", "ExprBuilder");
    // The variable is appended in upper case and stays in the report even though both the variable
    // page and the builder were cancelled.
    EXPECT_EQ(functions->lines(), names + QStringList{QStringLiteral("VAT")})
        << "kept although the builder was cancelled";
    EXPECT_EQ(functions->expressions(), expressions + QStringList{QStringLiteral("0.19")});
    // Exactly one undo step is added for the whole change, and a single undo below restores both
    // lists.
    EXPECT_EQ(window->undoStack()->count(), steps + 1);
    EXPECT_TRUE(window->isModified());

    const QString saved = dir.filePath(QStringLiteral("variables.vtx"));
    ASSERT_TRUE(window->saveToFile(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The saved report holds the new name and expression as quoted strings.
    EXPECT_TRUE(text.contains("'VAT'"));
    EXPECT_TRUE(text.contains("'0.19'"));

    window->undoStack()->undo();
    EXPECT_EQ(functions->lines(), names);
    EXPECT_EQ(functions->expressions(), expressions);
}

TEST_F(EditorTest, AVariablesOwnBuilderOffersTheDocumentsFields)
{
    // A query on the document that yields one row with a single field, N, which is all the nested
    // builder should offer.
    auto* query = new TQuery(window->document());
    query->setNameUnchecked(QStringLiteral("Numbers"));
    query->setDatabaseName(QStringLiteral(VELMOR_BINARY_DIR "/examples/velmor_examples.db"));
    query->sql()->setText(QStringLiteral("SELECT 7 AS N"));
    auto* expression = add<TRpExpr>(QStringLiteral("Expr1"), {10, 10, 80, 20});
    click(expression);
    QStringList offered;
    whenModalOpens([&offered](QWidget* builder) {
        press(builder, "btnVariable");
        // The variable editor's steps are queued before the press that opens it. The nested
        // builder's steps, in turn, are queued before btnNewBuilder opens it. `offered` is
        // captured by reference, which is valid because clickButton below blocks until all these
        // windows have closed.
        QTimer::singleShot(0, [&offered] {
            auto* editor = qobject_cast<TfrmVarEditor*>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            press(editor, "btnAdd");
            QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("edNewName")), QStringLiteral("twice"));
            QTimer::singleShot(0, [&offered] {
                auto* nested = qobject_cast<TfrmExprBuilder*>(QApplication::activeModalWidget());
                ASSERT_TRUE(nested);
                // Presses btnField in the nested builder, which fills lbFields with the fields it
                // offers; each one's text is collected into `offered`.
                press(nested, "btnField");
                auto* fields = nested->findChild<QListWidget*>(QStringLiteral("lbFields"));
                for (int row = 0; row < fields->count(); ++row)
                    offered.append(fields->item(row)->text());
                // The first field, if any, is chosen and inserted into memExpression. The cursor
                // then moves to the end so that typing "*2" gives "Numbers.N*2", as checked at the
                // end.
                if (fields->count())
                    fields->setCurrentRow(0);
                press(nested, "btnFieldOk");
                auto* box = nested->findChild<QPlainTextEdit*>(QStringLiteral("memExpression"));
                box->moveCursor(QTextCursor::End);
                QTest::keyClicks(box, QStringLiteral("*2"));
                press(nested, "btnOk");
            });
            press(editor, "btnNewBuilder");
            press(editor, "btnNewOk");
            press(editor, "btnClose");
        });
        press(builder, "btnModifyVariables");
        press(builder, "btnVariableCancel");
        press(builder, "btnCancel");
    });
    clickButton("propExprBuilder", "ExprBuilder");
    // Only the document query's field is offered, under its plain name.
    EXPECT_EQ(offered, QStringList{QStringLiteral("N")});
    const TRpFunctions* functions = window->report()->functions();
    ASSERT_FALSE(functions->lines().isEmpty());
    // The typed "twice" is stored upper-cased as the last variable.
    EXPECT_EQ(functions->lines().last(), QStringLiteral("TWICE"));
    EXPECT_EQ(functions->expressions().last(), QStringLiteral("Numbers.N*2"));
}

TEST_F(EditorTest, ABuilderLeftWithoutTouchingVariablesWritesNone)
{
    auto* expression = add<TRpExpr>(QStringLiteral("Expr1"), {10, 10, 80, 20});
    click(expression);
    const int steps = window->undoStack()->count();
    // Cancelling without opening the variable page must leave the undo stack as it was.
    whenModalOpens([](QWidget* builder) { press(builder, "btnCancel"); });
    clickButton("propExprBuilder", "ExprBuilder");
    EXPECT_EQ(window->undoStack()->count(), steps);
}

TEST_F(EditorTest, EditorHintsComeFromTheStringTableAndFollowTheLanguage)
{
    // Each case names a property editor, the child widget carrying the hint, the string-table id
    // and the English text that id gives.
    struct Case {
        const char* editor;
        const char* widget;
        int id;
        const char* english;
    };
    const Case cases[] = {
        {"propColor", "FontBckColor", 33184, "Backgroundcolor"},
        {"propFont", "Bold", 33163, "Font bold property"},
        {"propAlignment", "AlignRight", 33173, "Aling right"},
        {"propFrame", "Frame", 33170, "Frame around this control"},
    };
    auto* label = addLabel(QStringLiteral("Label1"), {10, 10, 80, 20});
    click(label);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        // The hint must equal the table's text for the id, checked both at the source and on the
        // widget.
        EXPECT_EQ(LoadUiString(c.id), QString::fromLatin1(c.english));
        auto* widget = editor(QString::fromLatin1(c.editor))->findChild<QWidget*>(QString::fromLatin1(c.widget));
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->toolTip(), QString::fromLatin1(c.english));
    }

    // A language file whose lines stand for ids from 33000 on.
    QStringList lines;
    // One line per id from 33000 up to the last hint id, reading "T" and the id. For example, the
    // line for 33184 reads "T33184".
    for (int id = 33000; id <= THintLabeller::kLastHintId; ++id)
        lines.append(QStringLiteral("T%1").arg(id));
    QFile file(dir.filePath(QStringLiteral("Layout.XX")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(u'\n').toUtf8());
    file.close();
    programfiles::setProgramDirectory(dir.path());
    // After loading language XX from the file based at 33000, the same editors are looked up
    // again, and their hints must now read the file's line for each id.
    setLanguageFileSource(QStringLiteral("Layout"), 33000);
    LoadLanguage(QStringLiteral("XX"), 33000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        auto* widget = editor(QString::fromLatin1(c.editor))->findChild<QWidget*>(QString::fromLatin1(c.widget));
        EXPECT_EQ(widget->toolTip(), QStringLiteral("T%1").arg(c.id));
    }
    // Puts back the default language and program directory so later tests see the English texts.
    resetLanguageSelection();
    programfiles::setProgramDirectory({});
}
