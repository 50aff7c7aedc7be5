/*
 * Gathers the parameter lines of every dataset reachable from a report window and hands them to a
 * prompt before a run. collect walks the window's components depth first and follows each link
 * into another container. AskParameters uses the installed prompt when one is set, otherwise one
 * built from the stored answers; both live in function-local statics shared by every call.
 */
#include "data/plugins/ask_parameters.h"

#include "core/component.h"
#include "core/error.h"
#include "data/data_notices.h"
#include "data/dataset.h"
#include "data/dataset_activation.h"
#include "data/plugins/dataset_info.h"
#include "data/plugins/param_info.h"

namespace paramprompt {

namespace {

QHash<QString, QString>& storedAnswers()
{
    static QHash<QString, QString> answers;
    return answers;
}

Prompt& installedPrompt()
{
    static Prompt prompt;
    return prompt;
}

void collect(TComponent* container, TComponent* owner, QList<TVelParamInfo*>& lines, QList<TComponent*>& visited)
{
    // The visited check comes first, so a container reached twice, or one linking back to a
    // container already walked, adds its lines once and the recursion ends.
    if (visited.contains(container))
        return;
    visited.append(container);
    const QList<TComponent*> components = container->components();
    for (TComponent* component : components) {
        if (auto* dataSet = qobject_cast<TDataSet*>(component))
            dsinfo::addParamInfos(dataSet, owner, lines);
        else if (TComponent* linked = datasetactivation::linkedContainer(component))
            collect(linked, owner, lines, visited);
    }
}

} // namespace

void setPrompt(Prompt prompt)
{
    installedPrompt() = std::move(prompt);
}

void setAnswers(const QHash<QString, QString>& answers)
{
    // Replaces the earlier answers instead of merging them; keys are upper-cased, so "city" and
    // "CITY" become one entry, and the one the hash iterates last wins.
    storedAnswers().clear();
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        storedAnswers().insert(it.key().toUpper(), it.value());
}

Prompt answering(const QHash<QString, QString>& answers)
{
    QHash<QString, QString> byName;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        byName.insert(it.key().toUpper(), it.value());
    return [byName](TVelParamInfoList& lines) {
        for (TVelParamInfo* line : lines.lines()) {
            // Headings carry no parameter. Every other line is loaded first, so an unanswered line
            // keeps the parameter's current value, and only answered lines are stored.
            if (line->isHeading())
                continue;
            line->loadValue();
            const auto answer = byName.constFind(paramvalues::nameOf(line->paramItem()).toUpper());
            if (answer == byName.constEnd())
                continue;
            paramvalues::enterText(*line, *answer);
            line->storeValue();
        }
        // The answering prompt always confirms; an answer that does not parse throws from
        // enterText or storeValue, and AskParameters catches it.
        return true;
    };
}

void collectLines(TComponent* container, TComponent* owner, TVelParamInfoList& lines)
{
    QList<TVelParamInfo*> found;
    QList<TComponent*> visited;
    collect(container, owner, found, visited);
    for (TVelParamInfo* line : found)
        lines.append(line);
}

bool AskParameters(TComponent* reportWindow)
{
    if (!reportWindow || (reportWindow->tag() & kAskParametersTag) == 0)
        return true;
    try {
        // promptWindow is the owner passed to every line object created while collecting.
        TComponent promptWindow;
        TVelParamInfoList lines;
        collectLines(reportWindow, &promptWindow, lines);
        if (lines.count() == 0)
            return true;
        // An empty installed prompt falls back to answering with the stored answers, so setPrompt
        // with an empty function restores the default.
        const Prompt prompt = installedPrompt() ? installedPrompt() : answering(storedAnswers());
        return prompt(lines);
    } catch (const EVelError& error) {
        datanotices::showException(error.message());
        // Returning true after the message lets the run go on instead of cancelling it.
        return true;
    }
}

} // namespace paramprompt
