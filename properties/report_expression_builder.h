// The expression builder as the control editors and the memo window open it: over the
// datasets of a component's design window and the named variables of its report. The
// variables a person changes there (through "Modify variables") go back into the report
// as one undoable edit, whether the builder itself ends with OK or Cancel.
#pragma once

#include <QString>

#include <optional>

class QWidget;
class TComponent;
class TReport;

// The report of the component's document, or null.
TReport* reportOf(TComponent* component);

// The edited expression on OK, none on Cancel.
std::optional<QString> openReportExpressionBuilder(const QString& expression, TComponent* component,
                                                   QWidget* caller);
