// Which control editors the Control Editors panel shows for each class, in which order
// and where, and how the strip follows the selection.
#include "editor_fixture.h"

#include "properties/comp_props_holder.h"
#include "workspace/managed_panel.h"
#include "workspace/panel_manager.h"

namespace {

// Each case names a class to place, whether it is a band, and the editor names expected in the
// order the strip shows them.
struct StripCase {
    const char* className;
    bool band;
    QStringList editors;
};

// These are the editors shared by most band classes after their first one; TRpGroup and
// TRpSubDetail spell out their own lists because their order differs.
const QStringList kBandTail = {"propAlignToBottom", "propParentFont", "propFont", "propColor", "propHasChild",
                               "propForceNewColumn", "propForceNewPage", "propFrame"};

const QList<StripCase>& stripCases()
{
    // The function-local static list is built on the first call and then reused by every later
    // call.
    static const QList<StripCase> cases = {
        {"TRpLabel", false, {"propCaption", "propParentFont", "propFont", "propColor", "propAlignToBand",
                             "propAlignment", "propTransparent", "propAutoSize", "propAutoStretch", "propFrame"}},
        {"TRpDBText", false, {"propField", "propMask", "propParentFont", "propFont", "propColor", "propAlignToBand",
                              "propAlignment", "propTransparent", "propAutoSize", "propAutoStretch", "propFrame"}},
        {"TRpExpr", false, {"propMaster", "propParentFont", "propFont", "propColor", "propAlignToBand",
                            "propAlignment", "propTransparent", "propAutoSize", "propAutoStretch", "propExpression",
                            "propExprBuilder", "propMask", "propWordWrap", "propResetAfterPrint", "propFrame"}},
        {"TRpSysData", false, {"propSysText", "propData", "propParentFont", "propFont", "propColor",
                               "propAlignToBand", "propAlignment", "propTransparent", "propAutoSize", "propFrame"}},
        {"TRpMemo", false, {"propParentFont", "propFont", "propColor", "propAlignToBand", "propAlignment",
                            "propTransparent", "propAutoSize", "propAutoStretch", "propMemo", "propFrame"}},
        {"TRpExprMemo", false, {"propParentFont", "propFont", "propColor", "propAlignToBand", "propAlignment",
                                "propTransparent", "propAutoSize", "propAutoStretch", "propMemo", "propFrame"}},
        {"TRpRichText", false, {"propFont", "propColor", "propAlignment", "propAutoStretch", "propRTF", "propFrame"}},
        {"TRpDBRichText", false, {"propField", "propFont", "propColor", "propAlignment", "propAutoStretch",
                                  "propFrame"}},
        {"TRpShape", false, {"propShape", "propBrush", "propPen"}},
        {"TRpImage", false, {"propPicture", "propCenter", "propAutoSize", "propAutoStretch", "propFrame"}},
        {"TRpDBImage", false, {"propField", "propCenter", "propAutoSize", "propAutoStretch", "propFrame"}},
        {"TRpBand", true, QStringList{"propBandType"} + kBandTail},
        {"TRpChildBand", true, QStringList{"propParentBand"} + kBandTail},
        {"TRpLoopBand", true, QStringList{"propLoopMaster"} + kBandTail},
        {"TRpStringsBand", true, QStringList{"propBandType"} + kBandTail},
        {"TRpGroup", true, {"propMaster", "propAlignToBottom", "propParentFont", "propFont", "propColor",
                            "propHasChild", "propForceNewColumn", "propForceNewPage", "propFrame", "propExpression",
                            "propExprBuilder", "propFooterBand"}},
        {"TRpSubDetail", true, {"propMaster", "propDataSet", "propAlignToBottom", "propParentFont", "propFont",
                                "propColor", "propHeaderBand", "propFooterBand", "propForceNewColumn",
                                "propForceNewPage", "propFrame"}},
    };
    return cases;
}

// Every editor sits in a row that starts at x = 2, one pixel below the tallest editor
// of the row above, and no editor leaves the panel on the right unless it is alone.
void expectRows(const QList<TVelPropEditor*>& editors, int panelWidth)
{
    // An empty list would make first() undefined, so the helper stops there.
    ASSERT_FALSE(editors.isEmpty());
    // The first editor sits 2 pixels in from the panel's top-left corner.
    EXPECT_EQ(editors.first()->pos(), QPoint(2, 2));
    for (qsizetype i = 1; i < editors.size(); ++i) {
        const TVelPropEditor* previous = editors[i - 1];
        const TVelPropEditor* current = editors[i];
        // Editors with the same y are treated as one row and must touch edge to edge, with no gap
        // between them.
        if (current->y() == previous->y()) {
            EXPECT_EQ(current->x(), previous->x() + previous->width()) << current->objectName().toStdString();
        } else {
            EXPECT_EQ(current->x(), 2) << current->objectName().toStdString();
            // A new row starts at x 2 and one pixel below the previous editor; for example, an
            // editor at y 2 with height 22 puts the next row at y 25.
            EXPECT_EQ(current->y(), previous->y() + previous->height() + 1) << current->objectName().toStdString();
        }
        // The right edge must stay within the panel, but an editor wider than the panel may reach
        // 2 plus its own width; with a panel 100 wide and an editor 150 wide, the limit is 152.
        EXPECT_LE(current->x() + current->width(), std::max(panelWidth, 2 + current->width()));
    }
}

} // namespace

TEST_F(EditorTest, EachClassShowsItsEditorsInCatalogueOrderLaidOutInRows)
{
    for (const StripCase& entry : stripCases()) {
        SCOPED_TRACE(entry.className);
        // Bands are placed on the report and other controls in the detail band, at y 5 and y 10
        // respectively.
        TControl* parent = entry.band ? static_cast<TControl*>(window->report()) : static_cast<TControl*>(detail);
        auto* control = qobject_cast<TControl*>(window->placeObject(QString::fromLatin1(entry.className), parent,
                                                                    QPoint(20, entry.band ? 5 : 10)));
        ASSERT_TRUE(control);
        window->selectControl(control);
        // Pending events are handled, so the strip has been filled and laid out before it is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(shownEditors(), entry.editors);
        expectRows(propeditors::editorsIn(panel()), panel()->width());
        // The "no controls" label must be hidden whenever the strip shows editors.
        EXPECT_FALSE(panel()->findChild<QLabel*>(QStringLiteral("lbNoControls"))->isVisible());
    }
}

TEST_F(EditorTest, TheReportShowsItsTitleSetupRulerFrameAndScriptEditors)
{
    window->selectControl(window->report());
    EXPECT_EQ(shownEditors(), (QStringList{"propCaption", "propRptSetup", "propRuler", "propFrame", "PropScript"}));
    // The report is selected again so its editors reload and pick up the new title.
    window->report()->setReportTitle(QStringLiteral("Sales"));
    window->selectControl(window->report());
    EXPECT_EQ(widget<QLineEdit>("propCaption", "edCaption")->text(), QStringLiteral("Sales"));
}

TEST_F(EditorTest, NarrowPanelWrapsTheEditorsIntoRows)
{
    TRpExpr* expr = add<TRpExpr>(QStringLiteral("E"), {10, 10, 60, 20});
    // A 420-pixel-wide window makes the panel too narrow for TRpExpr's fifteen editors to share
    // one row.
    main->resize(420, main->height());
    QCoreApplication::processEvents();
    click(expr);
    const QList<TVelPropEditor*> editors = propeditors::editorsIn(panel());
    expectRows(editors, panel()->width());
    EXPECT_GT(editors.last()->y(), 2) << "fifteen editors do not fit one row of a narrow panel";
    // The panel grows tall enough to hold the last row of editors.
    EXPECT_GE(panel()->height(), editors.last()->y() + editors.last()->height());
}

TEST_F(EditorTest, SelectionChangesMoveReloadAndReturnTheEditors)
{
    TRpLabel* first = addLabel(QStringLiteral("First"), {10, 10, 60, 20});
    TRpLabel* second = addLabel(QStringLiteral("Second"), {100, 10, 60, 20});
    // The caption box is looked up fresh on each call, so the test can tell whether the same
    // widget instance comes back.
    const auto caption = [&] { return widget<QLineEdit>("propCaption", "edCaption"); };

    click(first);
    QLineEdit* box = caption();
    EXPECT_EQ(box->text(), QStringLiteral("First"));
    click(second);
    // Pointer equality shows that the editor was reused rather than rebuilt when a control of the
    // same class was selected.
    EXPECT_EQ(caption(), box) << "the same class keeps its editors in place";
    EXPECT_EQ(caption()->text(), QStringLiteral("Second"));

    // The point (300, 30) is clear of both labels, which end at x 70 and x 160, so the click
    // selects the detail band itself.
    click(detail, Qt::NoModifier, {300, 30});
    EXPECT_EQ(shownEditors().first(), QStringLiteral("propBandType"));
    EXPECT_FALSE(panel()->isAncestorOf(box)) << "the label's editors went back to their holder";
    // The label's caption box now lives in the general holder's window, so it was moved back there
    // rather than destroyed.
    EXPECT_EQ(box->window(), static_cast<QWidget*>(main->controlEditors()->generalHolder()));

    window->selectControls({});
    // The strip is refreshed explicitly after the selection is cleared in code.
    main->controlEditors()->updateControlEditors();
    EXPECT_TRUE(shownEditors().isEmpty());
    EXPECT_TRUE(panel()->findChild<QLabel*>(QStringLiteral("lbNoControls"))->isVisible());

    // Coming back from the empty state, the caption box reloads its text from the selected label.
    click(first);
    EXPECT_EQ(caption()->text(), QStringLiteral("First"));
}

TEST_F(EditorTest, DeletingTheShownBandTakesItsEditorsFromTheStrip)
{
    click(summary, Qt::NoModifier, {300, 30});
    // value(0) gives an empty string on an empty list, so the assertion fails cleanly instead of
    // reading out of range.
    ASSERT_EQ(shownEditors().value(0), QStringLiteral("propBandType"));
    QTest::keyClick(window->surface(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->document()->findComponent(u"Summary"), nullptr);
    // On failure, the message lists the names of the editors left in the strip.
    EXPECT_TRUE(shownEditors().isEmpty()) << shownEditors().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(panel()->findChild<QLabel*>(QStringLiteral("lbNoControls"))->isVisible());
}

TEST_F(EditorTest, AClassWithoutEditorsLeavesTheNoControlsText)
{
    // The object is passed straight to showPropEditors rather than selected, and it is deleted at
    // the end of the test.
    auto* name = new TRpName(window->document());
    name->setNameUnchecked(QStringLiteral("Tag1"));
    propeditors::showPropEditors(name, panel(), {});
    EXPECT_TRUE(shownEditors().isEmpty());
    // With nothing shown, the panel keeps only its 2-pixel border height.
    EXPECT_EQ(panel()->height(), 2);
    main->controlEditors()->updateControlEditors();
    delete name;
}

TEST_F(EditorTest, AFloatingEditorPanelsWindowTakesTheHeightOfItsEditors)
{
    auto* manager = main->findChild<TPanelManager*>(QStringLiteral("PanelManager"));
    ASSERT_TRUE(manager);
    // The floated widget is the managed panel that holds the strip, not the strip itself.
    auto* panel = qobject_cast<TMPanel*>(this->panel()->parentWidget());
    ASSERT_TRUE(panel);
    manager->floatPanel(panel, QPoint(100, 400));
    QCoreApplication::processEvents();
    QWidget* floating = panel->window();
    // Once floated, the panel's top-level window is no longer the main window.
    ASSERT_NE(floating, main.get());

    auto* expr = add<TRpExpr>(QStringLiteral("E"), {10, 10, 60, 20});
    click(expr);
    const QList<TVelPropEditor*> editors = propeditors::editorsIn(this->panel());
    ASSERT_FALSE(editors.isEmpty());
    // The floating window's height is the bottom of the last editor plus 2, matching the 2-pixel
    // top border.
    EXPECT_EQ(floating->height(), editors.last()->y() + editors.last()->height() + 2);
}
