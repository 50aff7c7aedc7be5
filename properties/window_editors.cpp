/*
 * Builds editorkinds::ButtonHandlers triples (load, button and store) for editors whose value is
 * edited in a window. Each factory makes one shared_ptr that all three lambdas capture. What the
 * load remembers is therefore what the button hands to the window, and what the button keeps is
 * what the store writes. The report setup has no store, because its window writes the report
 * itself.
 */
#include "properties/window_editors.h"

#include "controls/vel_rp_rich_text.h"
#include "core/picture.h"
#include "core/property_access.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "properties/prop_writes.h"
#include "properties/report_setup_window.h"
#include "properties/value_choosers.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace windoweditors {
namespace {

// The button of an editor whose remembered value a window edits: it answers whether the
// window gave back a different value, and keeps it for the store.
template <class Value, class Edit>
auto editRemembered(std::shared_ptr<Value> value, Edit edit)
{
    // This returns false when the window is cancelled (no value) or gives back an equal value, so
    // only a real change counts; otherwise the remembered value is replaced for the store.
    return [value, edit](TVelPropEditor&, QWidget* button) {
        const auto edited = edit(*value, button);
        if (!edited || *edited == *value)
            return false;
        *value = *edited;
        return true;
    };
}

TPicture* pictureAt(TComponent& component, const QString& propertyPath)
{
    // qvariant_cast yields nullptr when the property's value is not a TPicture*.
    return qvariant_cast<TPicture*>(props::get(&component, propertyPath));
}

} // namespace

editorkinds::ButtonHandlers pictureHandlers()
{
    auto bytes = std::make_shared<QByteArray>();
    return {
        [bytes](TVelPropEditor& self, TComponent& component, const QString& property) {
            // The picture's file bytes are remembered, or empty bytes when the property holds no
            // picture.
            const TPicture* picture = pictureAt(component, self.propertyOr(property));
            *bytes = picture ? picture->fileData() : QByteArray();
        },
        editRemembered(bytes, [](const QByteArray& value, QWidget* button) {
            return choosers::pictureEditor()(value, button);
        }),
        [bytes](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            const QString picturePath = self.propertyOr(property);
            // Empty bytes stand for no picture, so the "Data" extra is written empty without
            // loading anything.
            if (bytes->isEmpty()) {
                writes.setExtra(&component, picturePath, QStringLiteral("Data"), {}, false);
                return;
            }
            TPicture picture;
            // Bytes that TPicture cannot load refuse the whole write with a message instead of
            // being stored.
            if (!picture.loadFromData(*bytes))
                return writes.refuse(QStringLiteral("The picture cannot be read."));
            writes.setExtra(&component, picturePath, QStringLiteral("Data"),
                            TStreamValue::binary(picture.toStoredData()));
        },
    };
}

// The text is kept in the control's lines when it has them (TRpRichText), else as the
// control's own stored RTF (TVelRpRichText's "BinaryLines").
editorkinds::ButtonHandlers richTextHandlers()
{
    auto rtf = std::make_shared<QByteArray>();
    return {
        [rtf](TVelPropEditor&, TComponent& component, const QString&) {
            // A component that is not a TRpCustomRichText leaves the remembered RTF empty.
            const auto* richText = qobject_cast<TRpCustomRichText*>(&component);
            *rtf = richText ? richText->richText(nullptr) : QByteArray();
        },
        editRemembered(rtf, [](const QByteArray& value, QWidget* button) {
            return choosers::richTextEditor()(value, button);
        }),
        [rtf](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            const QString lines = self.propertyOr(property);
            // When the lines property resolves on the component, the RTF is written to it as UTF-8
            // text; otherwise it goes into the "BinaryLines" extra, encoded by TVelRpRichText.
            if (props::resolve(&component, lines)) {
                writes.setText(&component, lines, QString::fromUtf8(*rtf));
                return;
            }
            writes.setExtra(&component, {}, QStringLiteral("BinaryLines"),
                            TStreamValue::binary(TVelRpRichText::encodeBinaryLines(*rtf)), !rtf->isEmpty());
        },
    };
}

// The report's setup window; it writes the report itself, as one undoable edit, so the
// editor has nothing to store.
editorkinds::ButtonHandlers reportSetupHandlers()
{
    auto report = std::make_shared<QPointer<TReport>>();
    return {
        [report](TVelPropEditor&, TComponent& component, const QString&) {
            // Only a TReport is remembered, and the QPointer becomes null if that report is
            // deleted after the load.
            if (auto* shown = qobject_cast<TReport*>(&component))
                *report = shown;
        },
        [report](TVelPropEditor&, QWidget* button) {
            // When no report is remembered, the button beeps and opens nothing.
            if (!*report) {
                QApplication::beep();
                return false;
            }
            TfrmReportSetUp::editReport(**report, button);
            // The button always returns false, since the setup window writes the report, and the
            // store handler is left empty.
            return false;
        },
        {},
    };
}

} // namespace windoweditors
