/*
 * Opens the expression builder with an environment preloaded from the report's named variables.
 * After the builder closes, any changed variables are written back through one document edit, and
 * only then is OK or Cancel reported.
 */
#include "properties/report_expression_builder.h"

#include "core/component.h"
#include "engine/expr/expr_environment.h"
#include "engine/rp_report.h"
#include "properties/expression_builder.h"
#include "properties/prop_writes.h"
#include "properties/value_choosers.h"

#include <QWidget>

namespace {

// Writes the environment's variables into the report's named constants when they differ.
void keepVariables(TReport& report, const TRpEvEnvironment& environment)
{
    const TRpFunctions& functions = *report.functions();
    // Nothing is recorded while both the names and the expressions still match, so a builder that
    // left the variables alone adds no edit.
    if (environment.names() == functions.lines() && environment.expressions() == functions.expressions())
        return;
    QList<TStreamValue> expressions;
    for (const QString& expression : environment.expressions())
        expressions.append(TStreamValue::string(expression));
    TVelPropWrites writes;
    // The names go in as the Functions property's text, one per line, and the expressions go in as
    // its DATA defined value. Both belong to the same edit and are applied in this order.
    writes.setText(&report, QStringLiteral("Functions"), environment.names().join(QLatin1Char('\n')));
    writes.setExtra(&report, QStringLiteral("Functions"), QStringLiteral("DATA"), TStreamValue::list(expressions));
    choosers::documentEdit()(QStringLiteral("Change variables"), writes);
}

} // namespace

TReport* reportOf(TComponent* component)
{
    TComponent* root = component ? component->root() : nullptr;
    if (!root)
        return nullptr;
    // Takes the first owned component of the root that is a report. With none, the builder runs
    // with an empty environment and nothing is written back.
    for (TComponent* owned : root->components()) {
        if (auto* report = qobject_cast<TReport*>(owned))
            return report;
    }
    return nullptr;
}

std::optional<QString> openReportExpressionBuilder(const QString& expression, TComponent* component,
                                                   QWidget* caller)
{
    TRpEvEnvironment environment;
    TReport* report = reportOf(component);
    if (report) {
        environment.setNames(report->functions()->lines());
        environment.setExpressions(report->functions()->expressions());
    }
    QString text = expression;
    const bool accepted = TfrmExprBuilder::openBuilder(QStringLiteral("Velmor Expressionbuilder"), text, component,
                                                       &environment, caller ? caller->window() : nullptr);
    // The write-back comes before the accepted check, so variable changes made in the builder are
    // kept even when it ends with Cancel.
    if (report)
        keepVariables(*report, environment);
    if (!accepted)
        return std::nullopt;
    return text;
}
