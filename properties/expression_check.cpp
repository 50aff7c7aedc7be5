/*
 * Parses the text with the shared function library and no variables. It answers the parser's
 * refusal, or else the first error element that is not an unknown-function error; blank text
 * answers empty.
 */
#include "properties/expression_check.h"

#include "engine/expr/expr_element.h"
#include "engine/expr/expr_function_library.h"
#include "engine/expr/expr_messages.h"
#include "engine/expr/expr_parser.h"

namespace expressioncheck {

QString syntaxError(const QString& expression)
{
    if (expression.trimmed().isEmpty())
        return {};
    TRpEvParser parser(TRpEvParseContext{&TRpEvFunctionLibrary::instance(), {}, nullptr});
    const TRpEvParser::Output output = parser.parse(expression);
    if (output.refusal)
        return output.refusal->text();
    // The unknown-function message is built around a marker character and cut before it, leaving
    // the fixed text every such message starts with.
    const QString unknownName = exprmsg::unknownFunction(QStringLiteral("\x01"));
    const QString unknownPrefix = unknownName.left(unknownName.indexOf(QChar(1)));
    for (const auto& element : output.elements) {
        const auto* error = dynamic_cast<const TRpEvElementError*>(element.get());
        if (error && !error->error().text().startsWith(unknownPrefix))
            return error->error().text();
    }
    return {};
}

} // namespace expressioncheck
