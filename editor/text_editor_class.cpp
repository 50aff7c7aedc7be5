/*
 * Holds one program-wide factory for editing boxes. createTextEditor calls it when one is set and
 * otherwise builds a TVelStandardMemo; installCodeEditor sets a factory that builds TVelMWEdit.
 */
#include "editor/text_editor_class.h"

#include "editor/standard_memo.h"
#include "editor/vel_mw_edit.h"

namespace texteditors {
namespace {

Factory& currentFactory()
{
    static Factory factory;
    return factory;
}

} // namespace

void setTextEditorClass(Factory factory)
{
    currentFactory() = std::move(factory);
}

Created createTextEditor(QWidget* parent)
{
    if (currentFactory())
        return currentFactory()(parent);
    auto* memo = new TVelStandardMemo(parent);
    // Both pointers name the same object, once as a widget and once as the editor interface.
    return {memo, memo};
}

void installCodeEditor()
{
    setTextEditorClass([](QWidget* parent) -> Created {
        auto* edit = new TVelMWEdit(parent);
        return {edit, edit};
    });
}

} // namespace texteditors
