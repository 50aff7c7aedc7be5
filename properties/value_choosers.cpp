/*
 * Each chooser is one function-local static std::function, returned by reference so that a caller
 * can assign a replacement that every later call then uses. The colour, picture-open and
 * picture-save choosers start as Qt system dialogs. The picture, rich text, text and expression
 * editors start empty. The document edit starts by applying the writes directly.
 */
#include "properties/value_choosers.h"

#include "properties/prop_writes.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QImageReader>

namespace choosers {

ColorChooser& colorChooser()
{
    static ColorChooser chooser = [](const QColor& initial, QWidget* caller) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, caller);
        // QColorDialog::getColor returns an invalid colour when cancelled, and that is turned into
        // nullopt.
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    };
    return chooser;
}

FileChooser& pictureChooser()
{
    static FileChooser chooser = [](QWidget* caller) -> std::optional<QString> {
        QStringList patterns;
        // The filter gets one "*.ext" pattern for each format that Qt's image readers report,
        // joined by spaces.
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
        const QString file = QFileDialog::getOpenFileName(caller, QString(), QString(),
                                                          QStringLiteral("Pictures (%1)").arg(patterns.join(u' ')));
        // getOpenFileName returns an empty name on cancel, which becomes nullopt.
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    return chooser;
}

SaveFileChooser& pictureSaveChooser()
{
    static SaveFileChooser chooser = [](const QString& suffix, QWidget* caller) -> std::optional<QString> {
        QFileDialog dialog(caller);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        dialog.setNameFilter(QStringLiteral("Pictures (*.%1);;All files (*)").arg(suffix));
        // A cancelled dialog, or one accepted with no selected file, gives nullopt; the default
        // suffix is added to a name typed without one.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    };
    return chooser;
}

PictureEditor& pictureEditor()
{
    // This is default-constructed and so empty until something assigns it; calling an empty
    // std::function throws std::bad_function_call.
    static PictureEditor editor;
    return editor;
}

RichTextEditor& richTextEditor()
{
    static RichTextEditor editor;
    return editor;
}

TextEditor& textEditor()
{
    static TextEditor editor;
    return editor;
}

ExpressionEditor& expressionEditor()
{
    static ExpressionEditor editor;
    return editor;
}

} // namespace choosers

namespace choosers {

DocumentEdit& documentEdit()
{
    // The default ignores the step name and applies the writes straight away, so they form no
    // undoable step.
    static DocumentEdit edit = [](const QString&, const TVelPropWrites& writes) { writes.apply(); };
    return edit;
}

} // namespace choosers
