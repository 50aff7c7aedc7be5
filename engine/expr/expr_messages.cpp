/*
 * Builds the evaluator's error texts from fixed wordings and the names, texts or positions they
 * concern; errorInExpression puts its own prefix in front of another message.
 */
#include "engine/expr/expr_messages.h"

namespace exprmsg {

QString errorInExpression(const QString& text)
{
    return QStringLiteral("Error in expression : %1").arg(text);
}

QString valueMissingAt(qsizetype character)
{
    // The character number counts from 1, as the parser's characterOf reports it.
    return QStringLiteral("a value is missing at character %1").arg(character);
}

QString valueMissingAtEnd()
{
    return QStringLiteral("a value is missing at the end");
}

QString missing(const QString& what)
{
    return QStringLiteral("Missing %1").arg(what);
}

QString illegalNumericCharacter(const QString& text)
{
    // "contant" is the wording users and scripts already match against.
    return QStringLiteral("Illegal character in numeric contant \"%1\"").arg(text);
}

QString unknownFunction(const QString& name)
{
    return QStringLiteral("Unknown function : %1").arg(name);
}

QString operatorNotCompatible(const QString& op, const QString& kindName)
{
    return QStringLiteral("Operator %1 is not compatible with %2 expressions").arg(op, kindName);
}

QString cannotOperate(const QString& verb, const QString& kindName)
{
    return QStringLiteral("Cannot %1 %2 expressions").arg(verb, kindName);
}

QString fieldOfUnknownType(const QString& fieldName)
{
    return QStringLiteral("Field %1 is of unknown type").arg(fieldName);
}

QString wrongArguments(const QString& function)
{
    return QStringLiteral("Wrong arguments for %1").arg(function);
}

QString missingArgument(const QString& function)
{
    return QStringLiteral("Missing argument for %1").arg(function);
}

QString countTooManyArguments()
{
    // COUNT reuses the shared tooManyArguments text behind its own prefix, giving "COUNT - Too
    // many arguments".
    return QStringLiteral("COUNT - ") + QLatin1String(tooManyArguments);
}

} // namespace exprmsg
