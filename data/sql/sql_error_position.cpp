/*
 * Turns an engine's error message into an offset in the failing statement by trying three message
 * shapes in turn: a line and column pair, a 1-based character position, and a quoted token after
 * "near", which is looked up as a whole word. The first shape that matches decides the result,
 * even when its offset falls outside the statement and -1 comes back.
 */
#include "data/sql/sql_error_position.h"

#include <QRegularExpression>

namespace sqlerrors {

namespace {

int offsetOfLineColumn(const QString& statement, int line, int column)
{
    int offset = 0;
    for (int current = 1; current < line; ++current) {
        offset = statement.indexOf(QLatin1Char('\n'), offset);
        if (offset < 0)
            return -1;
        ++offset;
    }
    const int result = offset + column - 1;
    return result >= 0 && result <= statement.size() ? result : -1;
}

} // namespace

int errorOffset(const QString& message, const QString& statement)
{
    static const QRegularExpression lineColumn(QStringLiteral("line (\\d+), column (\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (const auto match = lineColumn.match(message); match.hasMatch())
        return offsetOfLineColumn(statement, match.captured(1).toInt(), match.captured(2).toInt());
    static const QRegularExpression position(QStringLiteral("(?:Position:|at character) (\\d+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto match = position.match(message); match.hasMatch()) {
        // The position counts from 1, so "Position: 8" gives offset 7.
        const int result = match.captured(1).toInt() - 1;
        return result >= 0 && result <= statement.size() ? result : -1;
    }
    static const QRegularExpression near(QStringLiteral("near \"([^\"]*)\""));
    if (const auto match = near.match(message); match.hasMatch() && !match.captured(1).isEmpty()) {
        const QString word = match.captured(1);
        // The lookbehind and lookahead keep the token from matching inside a longer word: near
        // "id" passes over "valid" and returns the first standalone "id", in any case; the escape
        // makes symbols in the token match literally.
        const QRegularExpression exact(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(word)
                                           + QStringLiteral("(?![\\w])"),
                                       QRegularExpression::CaseInsensitiveOption);
        const auto found = exact.match(statement);
        return found.hasMatch() ? int(found.capturedStart()) : -1;
    }
    return -1;
}

} // namespace sqlerrors
