// Whether expression text can be read by the evaluator: the refusal message of the
// first syntax fault, or empty. Names the evaluator does not know yet (fields of
// datasets that are closed while designing, variables defined later) are accepted.
#pragma once

#include <QString>

namespace expressioncheck {
QString syntaxError(const QString& expression);
}
