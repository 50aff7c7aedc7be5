/*
 * Lists, for each report control and band class, the control editors its properties panel uses,
 * and registers them with the property editor registry. There are two tables: a general one and
 * one for the barcode and rotated label. Each is built once as a function-local static and
 * returned by reference. registerAll walks a table entry by entry and item by item, in list order.
 * It looks each editor up through the caller's `find` function and registers it under a property
 * named in the item, or else under the editor's default property.
 */
#include "properties/comp_props_registration.h"

#include "properties/prop_editor_registry.h"

namespace compprops {
namespace {

// Shared tail for the data text classes. Each of TRpDBText, TVelRpParam and TVelRpDbText puts its
// own first editor in front of it with QStringList's `+`.
const QStringList kDbTextTail = {"propMask", "propParentFont", "propFont", "propColor", "propAlignToBand",
                                 "propAlignment", "propTransparent", "propAutoSize", "propAutoStretch", "propFrame"};
// Shared tail for the plain band classes, placed after each band's first editor (propBandType,
// propLoopMaster or propParentBand). TRpGroup and TRpSubDetail spell out their own lists instead.
const QStringList kBandTail = {"propAlignToBottom", "propParentFont", "propFont", "propColor", "propHasChild",
                               "propForceNewColumn", "propForceNewPage", "propFrame"};
const QStringList kMemo = {"propParentFont", "propFont", "propColor", "propAlignToBand", "propAlignment",
                           "propTransparent", "propAutoSize", "propAutoStretch", "propMemo", "propFrame"};
const QStringList kRichText = {"propFont", "propColor", "propAlignment", "propAutoStretch", "propRTF", "propFrame"};
// "propAutoStretch:Stretch" registers the propAutoStretch editor under the property Stretch rather
// than under its default property.
const QStringList kImage = {"propPicture", "propCenter", "propAutoSize", "propAutoStretch:Stretch", "propFrame"};

} // namespace

const QList<ClassEditors>& generalRegistrations()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Within an entry, the list order is the order of the registerPropEditor calls.
    static const QList<ClassEditors> table = {
        {"TRpLabel", {"propCaption", "propParentFont", "propFont", "propColor", "propAlignToBand", "propAlignment",
                      "propTransparent", "propAutoSize", "propAutoStretch", "propFrame"}},
        {"TRpDBText", QStringList{"propField"} + kDbTextTail},
        {"TVelRpParam", QStringList{"propParam"} + kDbTextTail},
        {"TVelRpDbText", QStringList{"propField"} + kDbTextTail},
        {"TRpExpr", {"propMaster", "propParentFont", "propFont", "propColor", "propAlignToBand", "propAlignment",
                     "propTransparent", "propAutoSize", "propAutoStretch", "propExpression", "propExprBuilder",
                     "propMask", "propWordWrap", "propResetAfterPrint", "propFrame"}},
        {"TRpSysData", {"propSysText", "propData", "propParentFont", "propFont", "propColor", "propAlignToBand",
                        "propAlignment", "propTransparent", "propAutoSize", "propFrame"}},
        {"TRpExprMemo", kMemo},
        {"TRpMemo", kMemo},
        {"TRpRichText", kRichText},
        {"TVelRpRichText", kRichText},
        {"TRpDBRichText", {"propField", "propFont", "propColor", "propAlignment", "propAutoStretch", "propFrame"}},
        {"TRpShape", {"propShape", "propBrush", "propPen"}},
        {"TRpImage", kImage},
        {"TVelRpImage", kImage},
        {"TRpDBImage", {"propField", "propCenter", "propAutoSize", "propAutoStretch:Stretch", "propFrame"}},
        {"TRpHeader", {"propHeaderStyle", "propHeaderColor", "propColumnColors", "propColumnColor1",
                       "propColumnColor2", "propLineColors", "propLineColor1", "propLineColor2", "propLineHorz",
                       "propLineHorzPen", "propLineVert", "propLineVertPen", "propFrame"}},
        {"TRpLine", {"propHeader", "propAutoColumns"}},
        {"TRpFooter", {"propHeader"}},
        {"TRpBand", QStringList{"propBandType"} + kBandTail},
        {"TRpStringsBand", QStringList{"propBandType"} + kBandTail},
        {"TRpLoopBand", QStringList{"propLoopMaster"} + kBandTail},
        {"TRpChildBand", QStringList{"propParentBand"} + kBandTail},
        {"TRpGroup", {"propMaster", "propAlignToBottom", "propParentFont", "propFont", "propColor", "propHasChild",
                      "propForceNewColumn", "propForceNewPage", "propFrame", "propExpression", "propExprBuilder",
                      "propFooterBand"}},
        {"TRpSubDetail", {"propMaster", "propDataSet", "propAlignToBottom", "propParentFont", "propFont", "propColor",
                          "propHeaderBand", "propFooterBand", "propForceNewColumn", "propForceNewPage", "propFrame"}},
        {"TReport", {"propCaption:ReportTitle", "propRptSetup", "propRuler", "propFrame", "PropScript"}},
    };
    return table;
}

// Same form as generalRegistrations. Here several items name a property after the colon, such as
// "propColor:BarColor".
const QList<ClassEditors>& largeRegistrations()
{
    static const QList<ClassEditors> table = {
        {"TRpBarcode", {"propField", "propCaption:Text", "propBarCodeType", "propClearZone", "propColor:BarColor"}},
        {"TRpRLabel", {"propCaption", "propAngle", "propParentFont", "propFont", "propColor", "propOutline",
                       "propHeaderColor:OutLineFillColor", "propTransparent", "propAutoSize", "propFrame"}},
    };
    return table;
}

void registerAll(const QList<ClassEditors>& table, const std::function<TVelPropEditor*(const QString&)>& find)
{
    for (const ClassEditors& entry : table) {
        for (const QString& item : entry.editors) {
            // indexOf gives -1 when there is no colon. Otherwise only the first colon splits the
            // item, so any later colons stay in the property name.
            const qsizetype colon = item.indexOf(QLatin1Char(':'));
            // For "propCaption:ReportTitle", the editor looked up is "propCaption".
            TVelPropEditor* editor = find(colon < 0 ? item : item.left(colon));
            // An editor that `find` does not know is skipped on its own; the rest of the entry is
            // still registered.
            if (!editor)
                continue;
            // For TReport, "propCaption:ReportTitle" registers the propCaption editor under the
            // property ReportTitle. A plain "propFrame" uses that editor's defProperty().
            propeditors::registerPropEditor(entry.className, colon < 0 ? editor->defProperty() : item.mid(colon + 1),
                                            editor);
        }
    }
}

} // namespace compprops
