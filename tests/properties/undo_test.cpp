// Property edits undo and redo like moves: undoing them all gives back the saved file
// byte for byte, redoing them all gives the edited file byte for byte.
#include "editor_fixture.h"

#include "support/test_support.h"

TEST_F(EditorTest, UndoingEveryPropertyEditRestoresTheSavedFileByteForByte)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    TRpLabel* b = addLabel(QStringLiteral("B"), {100, 10, 60, 20});
    auto* expr = add<TRpExpr>(QStringLiteral("E"), {10, 40, 60, 20});
    // The parent-font flag is set before saving, so the original file records it; the font edit
    // clears the flag, and undo must bring it back.
    a->setParentFont(true);
    const QString original = dir.filePath(QStringLiteral("original.vtx"));
    ASSERT_TRUE(window->saveToFile(original));

    // With both labels selected, the caption, font, colour and alignment edits apply to both of
    // them.
    select({a, b});
    typeInto(widget<QLineEdit>("propCaption", "edCaption"), QStringLiteral("Sum"));
    clickButton("propFont", "Bold");
    // The chooser is stubbed to return blue, so the colour button needs no dialog.
    choosers::colorChooser() = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0, 0, 255)); };
    clickButton("propColor", "FontBckColor");
    clickButton("propAlignment", "AlignCenter");
    click(expr);
    typeInto(widget<QLineEdit>("propExpression", "Expression"), QStringLiteral("2*3"));
    typeInto(widget<QLineEdit>("propMask", "Mask"), QStringLiteral("#,##0"));
    // Clicking an empty spot in the detail band selects the band, whose force-new-page button
    // comes next.
    click(detail, Qt::NoModifier, {300, 30});
    clickButton("propForceNewPage", "sbForceNewPage");

    EXPECT_EQ(a->caption(), QStringLiteral("Sum"));
    EXPECT_FALSE(a->parentFont()) << "a font edit gives the label a font of its own";
    const QString edited = dir.filePath(QStringLiteral("edited.vtx"));
    ASSERT_TRUE(window->saveToFile(edited));
    const QByteArray originalBytes = testsupport::readFile(original);
    const QByteArray editedBytes = testsupport::readFile(edited);
    // The two files must differ, or byte equality after undo would prove nothing.
    ASSERT_NE(originalBytes, editedBytes);

    // Undo runs until the stack is empty, so every edit is reversed however many steps each one
    // pushed.
    while (window->undoStack()->canUndo())
        window->undoStack()->undo();
    const QString undone = dir.filePath(QStringLiteral("undone.vtx"));
    ASSERT_TRUE(window->saveToFile(undone));
    // A byte comparison catches any property that undo left behind.
    EXPECT_EQ(testsupport::readFile(undone), originalBytes);
    EXPECT_TRUE(a->parentFont());

    // Redo runs until nothing is left, so the document should match the edited file byte for byte.
    while (window->undoStack()->canRedo())
        window->undoStack()->redo();
    const QString redone = dir.filePath(QStringLiteral("redone.vtx"));
    ASSERT_TRUE(window->saveToFile(redone));
    EXPECT_EQ(testsupport::readFile(redone), editedBytes);
}

TEST_F(EditorTest, AnEditThatChangesNothingPushesNothing)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    click(a);
    const int before = window->undoStack()->count();
    // The new label is already left aligned, so pressing AlignLeft changes no value.
    clickButton("propAlignment", "AlignLeft");
    EXPECT_EQ(window->undoStack()->count(), before);
    EXPECT_FALSE(window->isModified());
}

TEST_F(EditorTest, UndoReloadsTheEditorsFromTheControl)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    click(a);
    typeInto(widget<QLineEdit>("propCaption", "edCaption"), QStringLiteral("New"));
    // Selecting the band and then the label again makes the caption box reload before the undo;
    // after the undo it must show "A" without another reselect.
    click(detail, Qt::NoModifier, {300, 30});
    click(a);
    window->undoStack()->undo();
    EXPECT_EQ(a->caption(), QStringLiteral("A"));
    EXPECT_EQ(widget<QLineEdit>("propCaption", "edCaption")->text(), QStringLiteral("A"));
}

TEST_F(EditorTest, HasChildAddsAChildBandThatUndoRemovesAndRedoBringsBack)
{
    const QString original = dir.filePath(QStringLiteral("original.vtx"));
    ASSERT_TRUE(window->saveToFile(original));
    // The detail band is selected by clicking an empty spot inside it.
    click(detail, Qt::NoModifier, {300, 30});
    clickButton("propHasChild", "sbHasChild");
    ASSERT_TRUE(detail->hasChild());
    const QString edited = dir.filePath(QStringLiteral("edited.vtx"));
    ASSERT_TRUE(window->saveToFile(edited));

    // One undo removes the child band and clears the flag together, so the saved file equals the
    // original.
    window->undoStack()->undo();
    EXPECT_FALSE(detail->hasChild());
    const QString undone = dir.filePath(QStringLiteral("undone.vtx"));
    ASSERT_TRUE(window->saveToFile(undone));
    EXPECT_EQ(testsupport::readFile(undone), testsupport::readFile(original));

    window->undoStack()->redo();
    EXPECT_TRUE(detail->hasChild());
    const QString redone = dir.filePath(QStringLiteral("redone.vtx"));
    ASSERT_TRUE(window->saveToFile(redone));
    EXPECT_EQ(testsupport::readFile(redone), testsupport::readFile(edited));
}
