// The value windows the control editors open (system colour and file dialogs, the
// frame, brush and pen dialogs, the memo editor, the expression builder). Each is
// reached through a replaceable function, so that a test can answer for the person.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TComponent;
class TVelPropWrites;

namespace choosers {

// The system colour dialog: the chosen colour, or none when cancelled.
using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* caller)>;
ColorChooser& colorChooser();

// The system picture-file dialog: the chosen file, or none.
using FileChooser = std::function<std::optional<QString>(QWidget* caller)>;
FileChooser& pictureChooser();
// The system save dialog for a picture file, suggesting `suggestedSuffix`: the file, or none.
using SaveFileChooser = std::function<std::optional<QString>(const QString& suggestedSuffix, QWidget* caller)>;
SaveFileChooser& pictureSaveChooser();

// An image control's picture edited in the picture editor window: the picture's file
// bytes in, the edited bytes out (empty: no picture), none when cancelled.
using PictureEditor = std::function<std::optional<QByteArray>(const QByteArray& fileBytes, QWidget* caller)>;
PictureEditor& pictureEditor();

// Rich text edited in the rich text editor window: RTF (or plain text) in, the edited RTF
// out, none when cancelled.
using RichTextEditor = std::function<std::optional<QByteArray>(const QByteArray& text, QWidget* caller)>;
RichTextEditor& richTextEditor();

// A text edited in the memo editor window. `component` gives the window's owner;
// `scriptMode` edits a report script. None when cancelled.
struct TextEditRequest {
    QString text;
    TComponent* component = nullptr;
    bool scriptMode = false;
    bool showExpressionButton = false;
};
using TextEditor = std::function<std::optional<QString>(const TextEditRequest& request, QWidget* caller)>;
TextEditor& textEditor();

// The expression builder: the edited expression, or none when cancelled.
using ExpressionEditor = std::function<std::optional<QString>(const QString& expression, TComponent* component,
                                                               QWidget* caller)>;
ExpressionEditor& expressionEditor();

// Writes recorded values into their document as one undoable step named `text`, for
// edits made outside the control editors' strip (the report's variables in the
// expression builder). The main window installs it; without it the values are written
// as they stand.
using DocumentEdit = std::function<void(const QString& text, const TVelPropWrites& writes)>;
DocumentEdit& documentEdit();

} // namespace choosers
