/*
 * Holds factories for the simpler kinds of control editor. Each one builds a TVelPropEditor
 * holding one or a few widgets, connects the widgets' user-edit signal to changed(), and installs
 * load and store handlers that capture those widgets. Loading reads the property from the
 * component into the widgets. Storing records the widgets' value through TVelPropWrites, which can
 * also refuse a value. The property name used is the registered one, falling back to DefProperty.
 */
#include "properties/prop_editor_kinds.h"

#include "core/color.h"
#include "core/component.h"
#include "core/property_access.h"
#include "core/settings/enumeration_names.h"
#include "properties/glyph_icons.h"
#include "properties/prop_writes.h"
#include "properties/value_choosers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

namespace editorkinds {
namespace {

constexpr int kButtonSize = 23;

// Sets up the shared parts of every editor: object name, DefProperty and default height.
TVelPropEditor* makeEditor(QWidget* holder, const Spec& spec)
{
    auto* editor = new TVelPropEditor(holder);
    editor->setObjectName(spec.name);
    editor->setDefProperty(spec.property);
    editor->resize(spec.width, TVelPropEditor::kDefaultHeight);
    return editor;
}

QToolButton* makeButton(TVelPropEditor* editor, const QString& name, const QString& glyph, const QString& hint, int x)
{
    auto* button = new QToolButton(editor);
    button->setObjectName(name);
    button->setGeometry(x, 0, kButtonSize, kButtonSize);
    button->setIcon(glyphs::icon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setAutoRaise(false);
    return button;
}

} // namespace

TVelPropEditor* toggle(QWidget* holder, const Spec& spec, const QString& glyph)
{
    TVelPropEditor* editor = makeEditor(holder, spec);
    // The button is named "sb" followed by the spec's property.
    QToolButton* button = makeButton(editor, QStringLiteral("sb") + spec.property, glyph, spec.hint, 2);
    button->setCheckable(true);
    QObject::connect(button, &QToolButton::clicked, editor, [editor] { editor->changed(); });
    editor->setOnCompToEd([button](TVelPropEditor& self, TComponent& component, const QString& property) {
        button->setChecked(props::get(&component, self.propertyOr(property)).toBool());
    });
    editor->setOnEdToComp(
        [button](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            writes.setValue(&component, self.propertyOr(property), button->isChecked());
        });
    return editor;
}

TVelPropEditor* text(QWidget* holder, const Spec& spec, const QString& boxName, int boxWidth,
                     const QString& fallbackProperty, TextCheck check)
{
    TVelPropEditor* editor = makeEditor(holder, spec);
    auto* box = new QLineEdit(editor);
    box->setObjectName(boxName);
    box->setGeometry(2, 1, boxWidth, TVelPropEditor::kDefaultHeight - 2);
    box->setToolTip(spec.hint);
    // textEdited is raised only by typing, not by setText, so a load never reports a change.
    QObject::connect(box, &QLineEdit::textEdited, editor, [editor] { editor->changed(); });
    // Picks the registered name first, then the fallback property, and DefProperty only when both
    // are empty. This order differs from propertyOr.
    const auto propertyOf = [fallbackProperty](TVelPropEditor& self, const QString& property) {
        if (!property.isEmpty())
            return property;
        return fallbackProperty.isEmpty() ? self.defProperty() : fallbackProperty;
    };
    editor->setOnCompToEd([box, propertyOf](TVelPropEditor& self, TComponent& component, const QString& property) {
        box->setText(props::getText(&component, propertyOf(self, property)));
    });
    editor->setOnEdToComp([box, propertyOf, check](TVelPropEditor& self, TComponent& component,
                                                   const QString& property, TVelPropWrites& writes) {
        if (check) {
            const QString refusal = check(box->text(), component);
            // A non-empty refusal from the check stops the store before anything is written.
            if (!refusal.isEmpty())
                return writes.refuse(refusal);
        }
        writes.setText(&component, propertyOf(self, property), box->text());
    });
    return editor;
}

TVelPropEditor* color(QWidget* holder, const Spec& spec, const QString& buttonName)
{
    TVelPropEditor* editor = makeEditor(holder, spec);
    QToolButton* button = makeButton(editor, buttonName, QStringLiteral("color"), spec.hint, 2);
    // Shared by the click, load and store lambdas. It starts as white until a load reads a colour.
    auto current = std::make_shared<TColor>(TColor::fromQColor(Qt::white));
    const auto show = [button, current] { button->setIcon(glyphs::colorIcon(QStringLiteral("color"), *current)); };
    QObject::connect(button, &QToolButton::clicked, editor, [editor, button, current, show] {
        const std::optional<QColor> chosen = choosers::colorChooser()(current->toQColor(), button);
        if (!chosen)
            return;
        *current = TColor::fromQColor(*chosen);
        show();
        editor->changed();
    });
    editor->setOnCompToEd([current, show](TVelPropEditor& self, TComponent& component, const QString& property) {
        const QVariant value = props::get(&component, self.propertyOr(property));
        // A value that does not convert keeps the last colour, though the icon is still redrawn.
        if (value.canConvert<TColor>())
            *current = value.value<TColor>();
        show();
    });
    editor->setOnEdToComp(
        [current](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            writes.setValue(&component, self.propertyOr(property), QVariant::fromValue(*current));
        });
    return editor;
}

TVelPropEditor* alignment(QWidget* holder, const Spec& spec)
{
    static const QStringList kValues = {QStringLiteral("taLeftJustify"), QStringLiteral("taCenter"),
                                        QStringLiteral("taRightJustify")};
    static const QStringList kNames = {QStringLiteral("AlignLeft"), QStringLiteral("AlignCenter"),
                                       QStringLiteral("AlignRight")};
    static const QStringList kGlyphs = {QStringLiteral("alignleft"), QStringLiteral("aligncenter"),
                                        QStringLiteral("alignright")};
    const QStringList hints = spec.hint.split(u'|');
    TVelPropEditor* editor = makeEditor(holder, spec);
    auto* group = new QButtonGroup(editor);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        // The buttons sit at x = 2, 27 and 52, and each button id is its index into kValues.
        QToolButton* button = makeButton(editor, kNames[i], kGlyphs[i], hints.value(i), 2 + i * (kButtonSize + 2));
        button->setCheckable(true);
        group->addButton(button, i);
    }
    QObject::connect(group, &QButtonGroup::idClicked, editor, [editor] { editor->changed(); });
    editor->setOnCompToEd([group](TVelPropEditor& self, TComponent& component, const QString& property) {
        const int index = int(kValues.indexOf(props::getText(&component, self.propertyOr(property))));
        // A value not in kValues leaves the buttons as they were.
        if (index >= 0)
            group->button(index)->setChecked(true);
    });
    editor->setOnEdToComp(
        [group](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            const int pressed = group->checkedId();
            // With no button checked, checkedId is -1 and the store writes taCenter.
            const QString value = pressed == 0 ? kValues[0] : pressed == 2 ? kValues[2] : kValues[1];
            writes.setText(&component, self.propertyOr(property), value);
        });
    return editor;
}

TVelPropEditor* number(QWidget* holder, const Spec& spec, const QString& boxName, int minimum, int maximum)
{
    TVelPropEditor* editor = makeEditor(holder, spec);
    auto* box = new QSpinBox(editor);
    box->setObjectName(boxName);
    box->setRange(minimum, maximum);
    // valueChanged also fires for setValue during a load, and changed() drops it while the editor
    // is loading.
    box->setGeometry(2, 1, spec.width - 4, TVelPropEditor::kDefaultHeight - 2);
    box->setToolTip(spec.hint);
    QObject::connect(box, &QSpinBox::valueChanged, editor, [editor] { editor->changed(); });
    editor->setOnCompToEd([box](TVelPropEditor& self, TComponent& component, const QString& property) {
        box->setValue(props::get(&component, self.propertyOr(property)).toInt());
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            // The number is written as its decimal text.
            writes.setText(&component, self.propertyOr(property), QString::number(box->value()));
        });
    return editor;
}

TVelPropEditor* button(QWidget* holder, const Spec& spec, const QString& buttonName, const QString& glyph,
                       ButtonHandlers handlers)
{
    TVelPropEditor* editor = makeEditor(holder, spec);
    // Each click is a separate window edit, so its stores are not merged into one undo step.
    editor->setMergesEdits(false);
    QToolButton* button = makeButton(editor, buttonName, glyph, spec.hint, 2);
    QObject::connect(button, &QToolButton::clicked, editor, [editor, button, click = handlers.click] {
        if (!click) {
            QApplication::beep();
            return;
        }
        // A change is raised only when the click handler says the value changed, for example not
        // when its window was cancelled.
        if (click(*editor, button))
            editor->changed();
    });
    editor->setOnCompToEd(std::move(handlers.load));
    editor->setOnEdToComp(std::move(handlers.store));
    return editor;
}

QList<EnumItem> enumItems(const QMetaEnum& metaEnum)
{
    QList<EnumItem> items;
    for (const QString& entry : enumerationList(metaEnum)) {
        // The caption is the text before the last '|' (so "A|B|C" gives "A|B"), or the whole entry
        // when it has no bar.
        const qsizetype bar = entry.lastIndexOf(QLatin1Char('|'));
        items.append({bar < 0 ? entry : entry.left(bar), enumerationEntryValueName(entry)});
    }
    return items;
}

} // namespace editorkinds
