// The font row: name and size lists, bold, italic and underline toggles and a colour
// button. A store changes only the attribute whose widget the person used last, so
// that a selection of differently styled controls keeps its other attributes.
#include "properties/prop_editor_kinds.h"

#include "core/color.h"
#include "core/component.h"
#include "core/property_access.h"
#include "core/vcl_types.h"
#include "properties/glyph_icons.h"
#include "properties/prop_writes.h"
#include "properties/value_choosers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace editorkinds {
namespace {

// The tags start at 1, so a changedTag of 0 means no widget has been used yet, and a store then
// writes nothing.
enum FontTag { kName = 1, kSize = 2, kBold = 3, kItalic = 4, kUnderline = 5, kColor = 6 };

// One instance is shared through a shared_ptr by all of the editor's signal and handler lambdas,
// so it lives as long as any of them does.
struct FontRow {
    QComboBox* name = nullptr;
    QComboBox* size = nullptr;
    QToolButton* bold = nullptr;
    QToolButton* italic = nullptr;
    QToolButton* underline = nullptr;
    QToolButton* color = nullptr;
    // Holds the colour shown on the button, the one the chooser last gave or the last load read.
    // It is what a colour store writes.
    TColor current = TColor::fromQColor(Qt::black);
    // Holds the tag of the widget used last. storeFont writes only that attribute.
    int changedTag = 0;
};

QComboBox* makeList(TVelPropEditor* editor, const QString& name, int x, int width, const QString& hint)
{
    auto* box = new QComboBox(editor);
    box->setObjectName(name);
    box->setEditable(true);
    // With NoInsert, typed text is used as the value but is not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(x, 1, width, TVelPropEditor::kDefaultHeight - 2);
    box->setToolTip(hint);
    return box;
}

QToolButton* makeStyleButton(TVelPropEditor* editor, const QString& name, const QString& glyph, int x,
                             const QString& hint)
{
    auto* button = new QToolButton(editor);
    button->setObjectName(name);
    button->setGeometry(x, 0, 23, 23);
    button->setIcon(glyphs::icon(glyph));
    button->setToolTip(hint);
    button->setCheckable(true);
    return button;
}

// Any tag other than bold or italic maps to underline.
int styleBit(int tag)
{
    switch (tag) {
    case kBold:
        return int(TFontStyle::fsBold);
    case kItalic:
        return int(TFontStyle::fsItalic);
    default:
        return int(TFontStyle::fsUnderline);
    }
}

void storeStyle(const FontRow& row, TComponent& component, const QString& path, TVelPropWrites& writes)
{
    const props::Target target = props::resolve(&component, path);
    if (!target)
        return;
    // Picks the button by the same tag rule as styleBit, so both always refer to the same
    // attribute.
    const QToolButton* button = row.changedTag == kBold ? row.bold : row.changedTag == kItalic ? row.italic : row.underline;
    int style = props::enumValue(target.property.read(target.object));
    // Only the one bit is set or cleared on each component's own current style, so its other style
    // bits stay. For example, bold|italic with italic unchecked becomes bold.
    style = button->isChecked() ? style | styleBit(row.changedTag) : style & ~styleBit(row.changedTag);
    writes.setValue(&component, path, props::enumVariant(target.property, style));
}

void storeFont(const FontRow& row, TComponent& component, const QString& font, TVelPropWrites& writes)
{
    switch (row.changedTag) {
    case kName:
        writes.setText(&component, font + QStringLiteral(".Name"), row.name->currentText());
        break;
    case kSize: {
        bool ok = false;
        const int size = row.size->currentText().trimmed().toInt(&ok);
        // The text is trimmed and must be a positive integer, so " 12 " is stored as "12", while
        // "abc" or "0" is refused and nothing is written.
        if (!ok || size <= 0)
            return writes.refuse(QStringLiteral("'%1' is not a valid font size").arg(row.size->currentText()));
        writes.setText(&component, font + QStringLiteral(".Size"), QString::number(size));
        break;
    }
    case kBold:
    case kItalic:
    case kUnderline:
        storeStyle(row, component, font + QStringLiteral(".Style"), writes);
        break;
    case kColor:
        writes.setValue(&component, font + QStringLiteral(".Color"), QVariant::fromValue(row.current));
        break;
    default:
        break;
    }
}

void loadFont(FontRow& row, TComponent& component, const QString& font)
{
    row.name->setCurrentText(props::getText(&component, font + QStringLiteral(".Name")));
    // Setting the size text raises currentTextChanged, which report() ignores because the editor
    // is loading at that point.
    row.size->setCurrentText(props::getText(&component, font + QStringLiteral(".Size")));
    const int style = props::enumValue(props::get(&component, font + QStringLiteral(".Style")));
    row.bold->setChecked(style & int(TFontStyle::fsBold));
    row.italic->setChecked(style & int(TFontStyle::fsItalic));
    row.underline->setChecked(style & int(TFontStyle::fsUnderline));
    const QVariant color = props::get(&component, font + QStringLiteral(".Color"));
    if (color.canConvert<TColor>())
        row.current = color.value<TColor>();
    row.color->setIcon(glyphs::colorIcon(QStringLiteral("color"), row.current));
}

} // namespace

TVelPropEditor* font(QWidget* holder, const Spec& spec, const QStringList& fontNames)
{
    // The hints are separated by '|' in widget order; a missing hint becomes an empty tool tip
    // through value().
    const QStringList hints = spec.hint.split(u'|');
    auto* editor = new TVelPropEditor(holder);
    editor->setObjectName(spec.name);
    editor->setDefProperty(spec.property);
    editor->resize(spec.width, TVelPropEditor::kDefaultHeight);
    auto row = std::make_shared<FontRow>();
    row->name = makeList(editor, QStringLiteral("FontName"), 2, 100, hints.value(0));
    row->name->addItems(fontNames);
    // Wider than the name box's neighbours need, so that two digits show beside the arrow.
    row->size = makeList(editor, QStringLiteral("FontSize"), 104, 46, hints.value(1));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        row->size->addItem(QString::number(size));
    row->bold = makeStyleButton(editor, QStringLiteral("Bold"), QStringLiteral("bold"), 152, hints.value(2));
    row->italic = makeStyleButton(editor, QStringLiteral("Italic"), QStringLiteral("italic"), 176, hints.value(3));
    row->underline = makeStyleButton(editor, QStringLiteral("UnderLine"), QStringLiteral("underline"), 200, hints.value(4));
    row->color = makeStyleButton(editor, QStringLiteral("FontColor"), QStringLiteral("color"), 224, hints.value(5));
    // Created like the style toggles but made non-checkable, since it opens the colour chooser
    // instead of toggling.
    row->color->setCheckable(false);

    // Remembers which widget changed before passing the change on, because storeFont reads the
    // tag. During a load it does nothing, so changedTag keeps the user's last widget.
    const auto report = [editor, row](int tag) {
        if (editor->isLoading())
            return;
        row->changedTag = tag;
        editor->changed();
    };
    QObject::connect(row->name, &QComboBox::textActivated, editor, [report] { report(kName); });
    // Typed names are reported only if the user changed the text. The modified flag is then reset,
    // so leaving the box a second time reports nothing.
    QObject::connect(row->name->lineEdit(), &QLineEdit::editingFinished, editor, [report, row] {
        if (row->name->lineEdit()->isModified())
            report(kName);
        row->name->lineEdit()->setModified(false);
    });
    QObject::connect(row->size, &QComboBox::currentTextChanged, editor, [report] { report(kSize); });
    QObject::connect(row->bold, &QToolButton::clicked, editor, [report] { report(kBold); });
    QObject::connect(row->italic, &QToolButton::clicked, editor, [report] { report(kItalic); });
    QObject::connect(row->underline, &QToolButton::clicked, editor, [report] { report(kUnderline); });
    QObject::connect(row->color, &QToolButton::clicked, editor, [row, report] {
        const std::optional<QColor> chosen = choosers::colorChooser()(row->current.toQColor(), row->color);
        if (!chosen)
            return;
        row->current = TColor::fromQColor(*chosen);
        row->color->setIcon(glyphs::colorIcon(QStringLiteral("color"), row->current));
        // A cancelled chooser returns early above, so nothing is reported and the colour stays.
        report(kColor);
    });
    editor->setOnCompToEd([row](TVelPropEditor& self, TComponent& component, const QString& property) {
        loadFont(*row, component, self.propertyOr(property));
    });
    editor->setOnEdToComp(
        [row](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            storeFont(*row, component, self.propertyOr(property), writes);
        });
    return editor;
}

} // namespace editorkinds
