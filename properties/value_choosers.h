// The value windows the control editors open (system colour and file dialogs, the
// frame, brush and pen dialogs, the memo editor, the expression builder). Each is
// reached through a replaceable function, so that a test can answer for the person.
#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TComponent;

namespace choosers {

// The system colour dialog: the chosen colour, or none when cancelled.
using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* caller)>;
ColorChooser& colorChooser();

// The system picture-file dialog: the chosen file, or none.
using FileChooser = std::function<std::optional<QString>(QWidget* caller)>;
FileChooser& pictureChooser();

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

} // namespace choosers
