// The kinds of control editors the holder windows are made of: toggles, text boxes, the
// font row, colour buttons, the alignment group, drop-down lists of enumeration values,
// of components and of fields, and buttons that open a value window. Each function
// makes one editor as a child of the holder, named and sized as given, with its load
// and store handlers.
#pragma once

#include "properties/prop_editor.h"

#include <QMetaEnum>
#include <QString>

#include <functional>

class QWidget;
class TComponent;

namespace editorkinds {

struct Spec {
    QString name;        // the editor's object name ("propCaption")
    int width = 27;
    QString property;    // DefProperty
    QString hint;
};

// A button that stays pressed or released, for a Boolean property.
TVelPropEditor* toggle(QWidget* holder, const Spec& spec, const QString& glyph);

// A text box; `check` answers a refusal message for a text that must not be stored.
using TextCheck = std::function<QString(const QString& text, TComponent& component)>;
TVelPropEditor* text(QWidget* holder, const Spec& spec, const QString& boxName, int boxWidth,
                     const QString& fallbackProperty = {}, TextCheck check = {});

// A colour button showing the colour it edits.
TVelPropEditor* color(QWidget* holder, const Spec& spec, const QString& buttonName);

// Name, size, bold, italic, underline and colour of a font.
TVelPropEditor* font(QWidget* holder, const Spec& spec, const QStringList& fontNames);

// Left, centre and right of TAlignment.
TVelPropEditor* alignment(QWidget* holder, const Spec& spec);

// A list of enumeration values shown by their display texts.
struct EnumItem {
    QString display;
    QString value;
};
TVelPropEditor* enumeration(QWidget* holder, const Spec& spec, const QString& boxName, const QList<EnumItem>& items);
// The same, stored by position (the property's ordinal).
TVelPropEditor* ordinalList(QWidget* holder, const Spec& spec, const QString& boxName, const QStringList& items);

// "None" and the components of the control's document that `accepts`, except the control.
using ComponentFilter = std::function<bool(const TComponent& candidate)>;
TVelPropEditor* componentList(QWidget* holder, const Spec& spec, const QString& boxName, ComponentFilter accepts);
// The components of a class (derived classes count) reachable from the control's design
// window by path, datamodules it links included (no "None"); an empty list when the
// control has no design window.
TVelPropEditor* pathList(QWidget* holder, const Spec& spec, const QString& boxName, const QMetaObject& classFilter);
// "None" and every field of the report's datasets ("Dataset.FIELD"); stores DataSet and
// DataField together.
TVelPropEditor* field(QWidget* holder, const Spec& spec, const QString& boxName);
// "None" and every parameter of the queries reachable from the control's design window
// ("Query.PARAM"); stores Query and ParamName together.
TVelPropEditor* queryParam(QWidget* holder, const Spec& spec, const QString& boxName);

// An integer in a spin box.
TVelPropEditor* number(QWidget* holder, const Spec& spec, const QString& boxName, int minimum, int maximum);

// A button that opens a value window. `load` remembers what the window edits; `click`
// opens it and answers whether the value changed; `store` writes the remembered value.
struct ButtonHandlers {
    TVelPropEditor::LoadHandler load;
    std::function<bool(TVelPropEditor& editor, QWidget* button)> click;
    TVelPropEditor::StoreHandler store;
};
TVelPropEditor* button(QWidget* holder, const Spec& spec, const QString& buttonName, const QString& glyph,
                       ButtonHandlers handlers);

// Items of an enumeration with the display texts of the program's enumeration names file.
QList<EnumItem> enumItems(const QMetaEnum& metaEnum);

} // namespace editorkinds
