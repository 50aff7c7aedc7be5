// The parameter prompt before a preview or print: when the report window's Tag asks for it
// (bit 0x20), the parameter lines of every dataset of the window and of its linked
// datamodules, in component order, are handed to the prompt. A window installs a prompt
// that shows them; without one, the answers given on the command line fill the lines of
// the parameters they name and every other parameter keeps its value.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class TComponent;
class TVelParamInfoList;

namespace paramprompt {

// The bit of a report window's Tag that asks for parameters before a run.
inline constexpr int kAskParametersTag = 0x20;

// Shows the lines and answers whether the user confirmed; on confirmation it has stored
// the lines whose values it took (a window: every line, in list order).
using Prompt = std::function<bool(TVelParamInfoList& lines)>;

// Installs the prompt; an empty one restores the answering prompt.
void setPrompt(Prompt prompt);
// The answers of the answering prompt, by parameter name (any case).
void setAnswers(const QHash<QString, QString>& answers);

// A prompt that loads every line and stores those whose parameter has an answer.
Prompt answering(const QHash<QString, QString>& answers);

// Bit clear → true. Otherwise collects the lines and prompts: no lines → true, else the
// prompt's answer. A failure is shown through the standard exception display and the
// answer is true, so the run goes on.
bool AskParameters(TComponent* reportWindow);

// The lines of every dataset owned by the container and, at a link's place, of the
// datamodule it links to (the prompt's own walk).
void collectLines(TComponent* container, TComponent* owner, TVelParamInfoList& lines);

} // namespace paramprompt
