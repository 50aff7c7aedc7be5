/*
 * Builds the component property panel. Each create method adds named editors of one kind as direct
 * children, and registerEditors then finds them by name to attach the general registrations. A
 * button editor gets three handlers that share one state object: the first reads the component's
 * current values into the state, the second opens a dialog on that state and returns a bool, and
 * the third writes the state through TVelPropWrites, which can also refuse the write. The
 * constructor also installs default expression, picture, rich text and text editors into the
 * choosers where none is set yet.
 */
#include "properties/comp_props_holder.h"

#include "core/component.h"
#include "controls/rp_graphic_table.h"
#include "core/property_access.h"
#include "core/strings/ui_strings.h"
#include "data/dataset.h"
#include "engine/expr/expr_environment.h"
#include "engine/rp_bands.h"
#include "engine/rp_report.h"
#include "engine/rp_types.h"
#include "properties/brush_dialog.h"
#include "properties/editor_hints.h"
#include "properties/comp_props_registration.h"
#include "properties/expression_check.h"
#include "properties/report_expression_builder.h"
#include "properties/frame_dialog.h"
#include "properties/memo_editor_window.h"
#include "properties/pen_dialog.h"
#include "properties/picture_editor_window.h"
#include "properties/rtf_edit_window.h"
#include "properties/prop_editor_kinds.h"
#include "properties/prop_editor_registry.h"
#include "properties/prop_writes.h"
#include "properties/window_editors.h"
#include "properties/value_choosers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>

#include <memory>

using editorkinds::Spec;

namespace {

// Joins a property path and a property name: "Frame" and "DrawTop" give "Frame.DrawTop".
QString path(const QString& object, const char* property)
{
    return object + QLatin1Char('.') + QLatin1String(property);
}

bool boolAt(TComponent& component, const QString& propertyPath)
{
    return props::get(&component, propertyPath).toBool();
}

TColor colorAt(TComponent& component, const QString& propertyPath, TColor fallback)
{
    const QVariant value = props::get(&component, propertyPath);
    // A value that is not a TColor, for example from a missing property, returns the fallback; the
    // callers pass the state's previous colour, so it carries over.
    return value.canConvert<TColor>() ? value.value<TColor>() : fallback;
}

editorkinds::ButtonHandlers frameHandlers()
{
    // One TFrameSides is shared by the three handlers of this button, so the load, edit and write
    // steps all see the same value.
    auto frame = std::make_shared<TFrameSides>();
    return {
        [frame](TVelPropEditor& self, TComponent& component, const QString& property) {
            const QString f = self.propertyOr(property);
            // The four Draw flags fold into a bit mask: only DrawTop and DrawLeft true gives kTop
            // | kLeft.
            frame->sides = (boolAt(component, path(f, "DrawTop")) ? TFrameSides::kTop : 0)
                           | (boolAt(component, path(f, "DrawBottom")) ? TFrameSides::kBottom : 0)
                           | (boolAt(component, path(f, "DrawLeft")) ? TFrameSides::kLeft : 0)
                           | (boolAt(component, path(f, "DrawRight")) ? TFrameSides::kRight : 0);
            frame->width = props::get(&component, path(f, "Width")).toInt();
        },
        [frame](TVelPropEditor&, QWidget* button) { return TfrmFrame::editFrame(button, *frame); },
        [frame](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            const QString f = self.propertyOr(property);
            // The mask is split back into the four flags; Width goes in as text rather than as a
            // value.
            writes.setValue(&component, path(f, "DrawTop"), bool(frame->sides & TFrameSides::kTop));
            writes.setValue(&component, path(f, "DrawBottom"), bool(frame->sides & TFrameSides::kBottom));
            writes.setValue(&component, path(f, "DrawLeft"), bool(frame->sides & TFrameSides::kLeft));
            writes.setValue(&component, path(f, "DrawRight"), bool(frame->sides & TFrameSides::kRight));
            writes.setText(&component, path(f, "Width"), QString::number(frame->width));
        },
    };
}

void writeOrdinal(TComponent& component, const QString& propertyPath, int ordinal, TVelPropWrites& writes)
{
    // An unresolved path writes nothing; otherwise the ordinal becomes a value of the property's
    // own enumeration type.
    const props::Target target = props::resolve(&component, propertyPath);
    if (target)
        writes.setValue(&component, propertyPath, props::enumVariant(target.property, ordinal));
}

int ordinalAt(TComponent& component, const QString& propertyPath)
{
    return props::enumValue(props::get(&component, propertyPath));
}

// Band types show the system's own words ("Title band") where the enumeration names
// file gives none. The built-in texts stand value first ("rbTitle|Title band"), one per
// band type in order from this id.
constexpr int kBandTypeTexts = 31001;

QList<editorkinds::EnumItem> bandTypeItems()
{
    const QMetaEnum bandTypes = QMetaEnum::fromType<Rp::TRpBandType>();
    QList<editorkinds::EnumItem> items = editorkinds::enumItems(bandTypes);
    for (editorkinds::EnumItem& item : items) {
        // keyToValue gives -1 for a name the enumeration lacks, and no built-in text is loaded for
        // it.
        const int ordinal = bandTypes.keyToValue(item.value.toLatin1().constData());
        const QString builtIn = ordinal >= 0 ? LoadUiString(kBandTypeTexts + ordinal) : QString();
        const qsizetype bar = builtIn.indexOf(QLatin1Char('|'));
        // Only entries that the names file left as their own value are replaced, and only when the
        // built-in text starts with that same value before a bar: value X with "X|text" shows
        // "text". A text with no bar (index -1) or with a bar first (index 0) is skipped.
        if (item.display == item.value && bar > 0 && builtIn.left(bar) == item.value)
            item.display = builtIn.mid(bar + 1);
    }
    return items;
}

editorkinds::ButtonHandlers brushHandlers()
{
    // Shared brush state; its default white stands until a Color value is read.
    auto brush = std::make_shared<TBrushValues>();
    return {
        [brush](TVelPropEditor& self, TComponent& component, const QString& property) {
            const QString b = self.propertyOr(property);
            // Style is read as an ordinal, which TfrmBrush uses as its list index.
            brush->style = ordinalAt(component, path(b, "Style"));
            brush->color = colorAt(component, path(b, "Color"), brush->color);
        },
        [brush](TVelPropEditor&, QWidget* button) { return TfrmBrush::editBrush(button, *brush); },
        [brush](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            const QString b = self.propertyOr(property);
            writeOrdinal(component, path(b, "Style"), brush->style, writes);
            writes.setValue(&component, path(b, "Color"), QVariant::fromValue(brush->color));
        },
    };
}

// The dialog edits the pen of the control the editor was loaded from, and that pen takes
// every value; the other selected controls take only its style and colour, keeping their
// own mode and width.
editorkinds::ButtonHandlers penHandlers()
{
    struct State {
        TPenValues pen;
        QPointer<TComponent> loadedFrom;
    };
    auto state = std::make_shared<State>();
    return {
        [state](TVelPropEditor& self, TComponent& component, const QString& property) {
            const QString p = self.propertyOr(property);
            TPenValues& pen = state->pen;
            // Mode and Style are read as ordinals and written back by writeOrdinal, so a pen
            // round-trips through plain integers.
            pen.mode = ordinalAt(component, path(p, "Mode"));
            pen.style = ordinalAt(component, path(p, "Style"));
            pen.width = props::get(&component, path(p, "Width")).toInt();
            pen.color = colorAt(component, path(p, "Color"), pen.color);
            // Remembers the control the values came from; the QPointer turns null if that control
            // is deleted.
            state->loadedFrom = &component;
        },
        [state](TVelPropEditor&, QWidget* button) { return TfrmPen::editPen(button, state->pen); },
        [state](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            const QString p = self.propertyOr(property);
            const TPenValues& pen = state->pen;
            // The address comparison picks out the loaded control; if it was deleted, loadedFrom
            // is null, nothing matches, and every control gets style and colour only.
            if (&component == state->loadedFrom) {
                writeOrdinal(component, path(p, "Mode"), pen.mode, writes);
                writes.setText(&component, path(p, "Width"), QString::number(pen.width));
            }
            writeOrdinal(component, path(p, "Style"), pen.style, writes);
            writes.setValue(&component, path(p, "Color"), QVariant::fromValue(pen.color));
        },
    };
}

// A text property edited in the memo editor window.
editorkinds::ButtonHandlers memoHandlers()
{
    struct State {
        QString text;
        QPointer<TComponent> component;
    };
    auto state = std::make_shared<State>();
    return {
        [state](TVelPropEditor& self, TComponent& component, const QString& property) {
            // The component is kept so that the edit step, which runs later, can check its class
            // and pass it to the editor.
            state->text = props::getText(&component, self.propertyOr(property));
            state->component = &component;
        },
        [state](TVelPropEditor&, QWidget* button) {
            const choosers::TextEditor& edit = choosers::textEditor();
            // With no text editor installed, the button does nothing.
            if (!edit)
                return false;
            // The expression button inside the editor is offered only for components whose class
            // name is TRpExprMemo.
            const bool withExpressions = state->component && state->component->className() == QLatin1String("TRpExprMemo");
            const auto edited = edit({state->text, state->component, false, withExpressions}, button);
            // Cancel and unchanged text both give false; true is returned only when the state
            // holds new text.
            if (!edited || *edited == state->text)
                return false;
            state->text = *edited;
            return true;
        },
        [state](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            writes.setText(&component, self.propertyOr(property), state->text);
        },
    };
}

TComponent* scriptHolderOf(TComponent& component)
{
    // The holder is found by name under the component's root; without a root there is none.
    TComponent* root = component.root();
    return root ? root->findComponent(u"VELSCRIPTMEMO") : nullptr;
}

// The report script, kept by the document's script holder.
editorkinds::ButtonHandlers scriptHandlers()
{
    struct State {
        QString text;
        QPointer<TComponent> holder;
    };
    auto state = std::make_shared<State>();
    return {
        [state](TVelPropEditor&, TComponent& component, const QString&) {
            // The selected component and property serve only to find the holder; the text always
            // comes from the holder's Memo, or is empty with no holder.
            state->holder = scriptHolderOf(component);
            state->text = state->holder ? props::getText(state->holder, u"Memo") : QString();
        },
        [state](TVelPropEditor&, QWidget* button) {
            const choosers::TextEditor& edit = choosers::textEditor();
            // A beep marks that there is no editor to use or no script to edit.
            if (!edit || !state->holder) {
                QApplication::beep();
                return false;
            }
            // Opened in script mode, without the expression button.
            const auto edited = edit({state->text, state->holder, true, false}, button);
            if (!edited || *edited == state->text)
                return false;
            state->text = *edited;
            return true;
        },
        [state](TVelPropEditor&, TComponent&, const QString&, TVelPropWrites& writes) {
            // Writes go to the holder, not to the component the button was shown for.
            if (state->holder)
                writes.setText(state->holder, QStringLiteral("Memo"), state->text);
        },
    };
}

editorkinds::ButtonHandlers expressionBuilderHandlers()
{
    struct State {
        QString expression;
        QPointer<TComponent> component;
    };
    auto state = std::make_shared<State>();
    return {
        [state](TVelPropEditor& self, TComponent& component, const QString& property) {
            state->expression = props::getText(&component, self.propertyOr(property));
            state->component = &component;
        },
        [state](TVelPropEditor&, QWidget* button) {
            const choosers::ExpressionEditor& edit = choosers::expressionEditor();
            if (!edit) {
                QApplication::beep();
                return false;
            }
            // Unlike the memo, an accepted expression counts as edited even when it is unchanged.
            const auto edited = edit(state->expression, state->component, button);
            if (!edited)
                return false;
            state->expression = *edited;
            return true;
        },
        [state](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            // The expression is checked before anything is written; a syntax error refuses the
            // write with its message.
            const QString refusal = expressioncheck::syntaxError(state->expression);
            if (!refusal.isEmpty())
                return writes.refuse(refusal);
            writes.setText(&component, self.propertyOr(property), state->expression);
        },
    };
}

editorkinds::ButtonHandlers autoColumnsHandlers()
{
    return {
        {},
        [](TVelPropEditor&, QWidget*) { return true; },
        [](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            // The action rewrites the Columns of the line's header. The header goes into
            // the step with its Columns as they are, so that undo gives them back.
            if (auto* header = qobject_cast<TComponent*>(props::get(&component, u"Header").value<QObject*>()))
                writes.setText(header, QStringLiteral("Columns"), props::getText(header, u"Columns"));
            // The button's own property is written as false each time; the header entry before it
            // is added only when Header holds a TComponent.
            writes.setValue(&component, self.propertyOr(property), false);
        },
    };
}

// Adapter for the Expression text editor's check; the component is not used.
QString checkExpression(const QString& text, TComponent&)
{
    return expressioncheck::syntaxError(text);
}

QStringList fontNames()
{
    return QFontDatabase::families();
}

bool isBand(const TComponent& component)
{
    // True for TRpCustomBand and every class derived from it.
    return component.metaObject()->inherits(&TRpCustomBand::staticMetaObject);
}

} // namespace

TfrmCompProps::TfrmCompProps(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCompProps"));
    // The editors must exist before registerEditors, which finds them by object name among the
    // direct children.
    createToggles();
    createTexts();
    createValueEditors();
    createLists();
    createButtons();
    registerEditors();
    new THintLabeller(this);
    // Each default is installed only when its slot is empty, so an editor set elsewhere before
    // this panel is built is kept.
    if (!choosers::expressionEditor())
        choosers::expressionEditor() = openReportExpressionBuilder;
    if (!choosers::pictureEditor())
        choosers::pictureEditor() = TfrmPictureEditor::editPicture;
    if (!choosers::richTextEditor())
        choosers::richTextEditor() = TfrmRTFEdit::editRichText;
    if (!choosers::textEditor()) {
        // Adapts the request struct to the separate arguments of TfrmVelMemo::editText.
        choosers::textEditor() = [](const choosers::TextEditRequest& request, QWidget* caller) {
            return TfrmVelMemo::editText(request.text, request.component, request.scriptMode,
                                         request.showExpressionButton, caller);
        };
    }
}

TVelPropEditor* TfrmCompProps::editor(const QString& name) const
{
    // Only direct children are searched, with an exact name match; an unknown name gives null.
    return findChild<TVelPropEditor*>(name, Qt::FindDirectChildrenOnly);
}

void TfrmCompProps::registerEditors()
{
    compprops::registerAll(compprops::generalRegistrations(), [this](const QString& name) { return editor(name); });
}

void TfrmCompProps::createToggles()
{
    struct Toggle {
        const char* name;
        const char* property;
        const char* hint;
        const char* glyph;
    };
    static const Toggle kToggles[] = {
        {"propParentFont", "ParentFont", "Use the parent font", "PF"},
        {"propTransparent", "Transparent", "Traparent printing", "Tr"},
        {"propAutoSize", "AutoSize", "Automatic sizing for control", "AS"},
        {"propAutoStretch", "AutoStretch", "Automatic stretching for this control", "St"},
        {"propAlignToBand", "AlignToBand", "Align this control on his parent band", "AB"},
        {"propForceNewPage", "ForceNewPage", "Force a new page as this band is printed", "NP"},
        {"propForceNewColumn", "ForceNewColumn", "Force a new column if this band has been printed", "NC"},
        {"propAlignToBottom", "AlignToBottom", "Align this band to the bottom of this report", "AtB"},
        {"propResetAfterPrint", "ResetAfterPrint", "Reset this expression after print", "RP"},
        {"propWordWrap", "WordWrap", "Wordwrap for this control", "WW"},
        {"propCenter", "center", "Align center", "Ce"},
        {"propColumnColors", "ColumnColors", "Colors of the columns", "CC"},
        {"propLineColors", "LineColors", "Colors of the lines", "LC"},
        {"propLineHorz", "LineHorz", "Frame around this control", "LH"},
        {"propLineVert", "LineVert", "Frame around this control", "LV"},
        {"propHasChild", "HasChild", "Has this band a childband", "Ch"},
        {"propRuler", "Page.Ruler", "Ruler", "Ru"},
    };
    for (const Toggle& toggle : kToggles) {
        // Every toggle is 27 wide and shows its short glyph text; the property may be a path, as
        // with Page.Ruler.
        editorkinds::toggle(this, {toggle.name, 27, toggle.property, toggle.hint}, toggle.glyph);
    }
}

void TfrmCompProps::createTexts()
{
    editorkinds::text(this, {"propCaption", 125, "Caption", "Caption"}, "edCaption", 121, "caption");
    editorkinds::text(this, {"propMask", 125, "Mask", "Mask for the expression"}, "Mask", 121);
    editorkinds::text(this, {"propExpression", 215, "Expression", "An expression to be calculated"}, "Expression",
                      212, {}, checkExpression);
    editorkinds::text(this, {"propSysText", 62, "Text", "Caption trailer for system data"}, "SysText", 58);
}

void TfrmCompProps::createValueEditors()
{
    // The hint holds six bar-separated texts, and the family list comes from the installed font
    // database.
    editorkinds::font(this,
                      {"propFont", 250, "Font",
                       "Name of the font to use|The font size|Font bold property|Font italic property|"
                       "Font underline property|Textcolor"},
                      fontNames());
    editorkinds::alignment(this, {"propAlignment", 77, "Alignment", "Align left|Align center|Aling right"});
    struct Colour {
        const char* name;
        const char* property;
        const char* hint;
    };
    static const Colour kColours[] = {
        {"propColor", "Color", "Backgroundcolor"},
        {"propColumnColor1", "ColumnColor1", "Colors of the columns"},
        {"propColumnColor2", "ColumnColor2", "Colors of the columns"},
        {"propLineColor1", "LineColor1", "Colors of the lines"},
        {"propLineColor2", "LineColor2", "Colors of the lines"},
        {"propHeaderColor", "HeaderColor", "Color of the header"},
    };
    // All six colour editors are 27 wide and share the FontBckColor glyph.
    for (const Colour& colour : kColours)
        editorkinds::color(this, {colour.name, 27, colour.property, colour.hint}, QStringLiteral("FontBckColor"));
}

void TfrmCompProps::createLists()
{
    editorkinds::enumeration(this, {"propData", 127, "Data", "What kind of system data to print"}, "Data",
                             editorkinds::enumItems(QMetaEnum::fromType<Rp::TRpSysDataType>()));
    editorkinds::enumeration(this, {"propShape", 127, "Shape", "Shape"}, "Shape",
                             editorkinds::enumItems(QMetaEnum::fromType<Rp::TRpShapeType>()));
    editorkinds::enumeration(this, {"propBandType", 127, "BandType", "Bandtype"}, "BandType", bandTypeItems());
    // HeaderStyle starts with no items.
    editorkinds::enumeration(this, {"propHeaderStyle", 127, "HeaderStyle", "Style of the header"}, "HeaderStyle", {});

    // Master may only be a report or a subdetail, LoopMaster a report or any band, FooterBand and
    // HeaderBand a TRpBand, and ParentBand any band.
    const auto isReportOrSubDetail = [](const TComponent& c) {
        return c.metaObject()->inherits(&TReport::staticMetaObject)
               || c.metaObject()->inherits(&TRpSubDetail::staticMetaObject);
    };
    const auto isReportOrBand = [](const TComponent& c) {
        return c.metaObject()->inherits(&TReport::staticMetaObject) || isBand(c);
    };
    const auto isPlainBand = [](const TComponent& c) { return c.metaObject()->inherits(&TRpBand::staticMetaObject); };
    editorkinds::componentList(this, {"propMaster", 127, "Master", "Master for this band"}, "Master",
                               isReportOrSubDetail);
    editorkinds::componentList(this, {"propLoopMaster", 127, "Master", {}}, "LoopMaster", isReportOrBand);
    editorkinds::componentList(this, {"propFooterBand", 127, "FooterBand", "Wich band is the footer for this band"},
                               "FooterBand", isPlainBand);
    editorkinds::componentList(this, {"propHeaderBand", 127, "HeaderBand", "Wich band is the header for this band"},
                               "HeaderBand", isPlainBand);
    editorkinds::componentList(this, {"propParentBand", 127, "ParentBand", "Parent of this band"}, "ParentBand",
                               isBand);
    // Header and DataSet lists are chosen by meta object, so any component of that class or a
    // subclass qualifies.
    editorkinds::pathList(this, {"propHeader", 127, "Header", "Header for this control"}, "Header",
                          TRpHeader::staticMetaObject);
    editorkinds::pathList(this, {"propDataSet", 127, "DataSet", "DataSet for this band"}, "DataSet",
                          TDataSet::staticMetaObject)
        ->setMultiEdit(false);
    editorkinds::field(this, {"propField", 127, "Field", "Field of a database"}, "Fields");
    editorkinds::queryParam(this, {"propParam", 127, "Field", {}}, "Params");
}

void TfrmCompProps::createButtons()
{
    editorkinds::button(this, {"propFrame", 27, "frame", "Frame around this control"}, "Frame", "frame",
                        frameHandlers());
    editorkinds::button(this, {"propBrush", 27, "brush", "Brush"}, "Brush", "Br", brushHandlers());
    // penHandlers is called once per pen button, so Pen, LineHorzPen and LineVertPen each keep
    // their own state and loaded control.
    editorkinds::button(this, {"propPen", 27, "pen", "Pen"}, "Pen", "Pe", penHandlers());
    editorkinds::button(this, {"propLineHorzPen", 27, "LineHorzPen", "Pen"}, "LineHorzPen", "HP", penHandlers());
    editorkinds::button(this, {"propLineVertPen", 27, "LineVertPen", "Pen"}, "LineVertPen", "VP", penHandlers());
    editorkinds::button(this, {"propMemo", 27, "Lines", "Create the text in a editor"}, "memo", "...", memoHandlers());
    editorkinds::button(this, {"PropScript", 27, "Text", {}}, "Script", "VB", scriptHandlers());
    editorkinds::button(this, {"propExprBuilder", 27, "Expression", "Expressionbuilder"}, "ExprBuilder", "f(x)",
                        expressionBuilderHandlers());
    editorkinds::button(this, {"propAutoColumns", 27, "AutoColumns", "Automatic column creation"}, "AutoColumns",
                        "AC", autoColumnsHandlers());
    editorkinds::button(this, {"propRTF", 27, "Lines", "Create the text in a editor"}, "RTF", "RTF",
                        windoweditors::richTextHandlers());
    editorkinds::button(this, {"propPicture", 27, "Picture", "Load an image"}, "Picture", "Pic",
                        windoweditors::pictureHandlers());
    // RptSetup has no property text in its spec, and like DataSet it has multi-edit turned off.
    editorkinds::button(this, {"propRptSetup", 27, {}, "Setup dialog"}, "RptSetup", "Set",
                        windoweditors::reportSetupHandlers())
        ->setMultiEdit(false);
}
