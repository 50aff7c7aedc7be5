/*
 * Parses by recursive descent over views of a single text. Each level splits its text at the first
 * top-level operator it handles and appends that operator before reading both parts at lower
 * levels, so every operator comes before its operands in the output. The nesting depth, the number
 * of elements and the number of characters read share one refusal. Once any of them refuses, every
 * level returns and parse empties the list. Faults in the text itself become error elements in the
 * list instead.
 */
#include "engine/expr/expr_parser.h"

#include "engine/expr/expr_dataset.h"
#include "engine/expr/expr_element.h"
#include "engine/expr/expr_environment.h"
#include "engine/expr/expr_function_library.h"
#include "engine/expr/expr_messages.h"
#include "engine/expr/expr_text_scan.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Error messages quote the text they are about; a result holds no more than this anyway.
QString quoted(QStringView text)
{
    return text.left(kRpEvMaxText).toString();
}

} // namespace

// Counts the nesting of the parse; once the text is refused, every level stops at once.
class TRpEvParser::DepthGuard
{
public:
    explicit DepthGuard(TRpEvParser& parser) : m_parser(parser)
    {
        // Each guarded level adds one to the depth; past kMaxDepth (1000) the whole text is
        // refused, and the destructor takes the count back on every return path.
        if (++m_parser.m_depth > kMaxDepth)
            m_parser.refuse();
    }
    ~DepthGuard() { --m_parser.m_depth; }
    // Checked right after construction, so a refusal made at any level stops all further descent.
    bool stop() const { return m_parser.m_output.refusal.has_value(); }

private:
    TRpEvParser& m_parser;
};

TRpEvParser::TRpEvParser(TRpEvParseContext context) : m_context(std::move(context)) {}

TRpEvParser::~TRpEvParser() = default;

TRpEvParser::Output TRpEvParser::parse(const QString& text)
{
    m_output = Output();
    m_text = text;
    m_depth = 0;
    m_scanned = 0;
    // The budget grows with the text: 1,000 characters allow 4,000,000 + 8 × 1,000 = 4,008,000
    // characters read over all levels together.
    m_scanBudget = kScanAllowance + kScansPerCharacter * std::size_t(text.size());
    // Each parenthesis costs two levels; text nested deeper is refused before any work.
    if (rpEvParenthesisDepth(text) > kMaxDepth / 2)
        refuse();
    else
        relation(text);
    // A refused text yields only the refusal, with no partial list, even if error elements had
    // been appended.
    if (m_output.refusal)
        m_output.elements.clear();
    return std::move(m_output);
}

void TRpEvParser::refuse()
{
    if (!m_output.refusal)
        m_output.refusal = TRpEvResult::error(QLatin1String(exprmsg::tooComplex));
}

bool TRpEvParser::scanned(qsizetype count)
{
    m_scanned += std::size_t(count);
    if (m_scanned > m_scanBudget)
        refuse();
    return !m_output.refusal;
}

void TRpEvParser::append(std::unique_ptr<TRpEvElement> element)
{
    // Past kMaxElements (100,000), the element is dropped and the text is refused.
    if (m_output.elements.size() >= kMaxElements)
        return refuse();
    m_output.elements.push_back(std::move(element));
}

qsizetype TRpEvParser::characterOf(QStringView part) const
{
    const QChar* begin = m_text.data();
    const QChar* at = part.data();
    // A part that does not point into m_text, including a view with no data, reports character 1.
    // One past the end is allowed, so an empty part at the very end gives size + 1.
    if (!begin || !at || at < begin || at > begin + m_text.size())
        return 1;
    return (at - begin) + 1;
}

// Nothing stands where an operand, an argument or a parenthesised value belongs.
void TRpEvParser::valueMissing(QStringView emptyPart)
{
    const qsizetype character = characterOf(emptyPart);
    // For "1+", the empty right part sits at offset 2, so characterOf gives 3, which is past the
    // size of 2, and the message says the value is missing at the end.
    emitError(exprmsg::errorInExpression(character > m_text.size() ? exprmsg::valueMissingAtEnd()
                                                                    : exprmsg::valueMissingAt(character)));
}

void TRpEvParser::emitError(const QString& message)
{
    append(std::make_unique<TRpEvElementError>(message));
}

void TRpEvParser::relation(QStringView text)
{
    const DepthGuard guard(*this);
    if (guard.stop())
        return;
    TRpEvNesting nesting;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only characters that nesting reports as top level can split the text, and position 0
        // never does, so a leading "<" is left to the lower levels.
        if (!nesting.next(text[i]) || i == 0)
            continue;
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        TRpEvOperator op;
        if (c == QLatin1Char('<')) {
            // "<>" is a single operator, and like "<=" and ">=" its right part starts two
            // characters on: "a<>b" gives NotEqual with the parts "a" and "b".
            op = next == QLatin1Char('=') ? TRpEvOperator::LessOrEqual
                : next == QLatin1Char('>') ? TRpEvOperator::NotEqual
                                           : TRpEvOperator::Less;
        } else if (c == QLatin1Char('>')) {
            op = next == QLatin1Char('=') ? TRpEvOperator::GreaterOrEqual : TRpEvOperator::Greater;
        } else if (c == QLatin1Char('=')) {
            op = TRpEvOperator::Equal;
        } else {
            continue;
        }
        const bool twoCharacters =
            op == TRpEvOperator::LessOrEqual || op == TRpEvOperator::NotEqual || op == TRpEvOperator::GreaterOrEqual;
        // The characters before the split are charged to the budget; the parts are charged again
        // when the lower levels read them.
        if (!scanned(i))
            return;
        append(std::make_unique<TRpEvElementOperator>(op));
        sum(text.left(i));
        sum(text.mid(i + (twoCharacters ? 2 : 1)));
        return;
    }
    // With no relational operator, the whole text is charged and read as a sum.
    if (scanned(text.size()))
        sum(text);
}

// A level of binary operators: two symbols of equal precedence and one word operator.
// Their left operand is read at the next lower level, their right one at this level.
struct TRpEvParser::OperatorLevel {
    QChar symbol;
    QChar inverse; // the symbol whose right part is read with both exchanged
    TRpEvOperator symbolOperator;
    TRpEvOperator inverseOperator;
    QLatin1String word;
    TRpEvOperator wordOperator;
    bool isSum; // sums read their operands as products, products as factors
};

void TRpEvParser::sum(QStringView text, bool exchanged)
{
    static const OperatorLevel sums = {u'+', u'-', TRpEvOperator::Plus, TRpEvOperator::Minus,
                                       QLatin1String("or"), TRpEvOperator::Or, true};
    operatorLevel(text, sums, exchanged);
}

void TRpEvParser::product(QStringView text, bool exchanged)
{
    static const OperatorLevel products = {u'*', u'/', TRpEvOperator::Multiply, TRpEvOperator::Divide,
                                           QLatin1String("and"), TRpEvOperator::And, false};
    operatorLevel(text, products, exchanged);
}

void TRpEvParser::operatorLevel(QStringView text, const OperatorLevel& level, bool exchanged)
{
    const DepthGuard guard(*this);
    if (guard.stop())
        return;
    // The left operand goes one level lower, because it holds no top-level operator of this level;
    // the right one stays at this level and may split again.
    const auto readLower = [&](QStringView part) { level.isSum ? product(part) : factor(part); };
    const auto readSame = [&](QStringView part, bool partExchanged) {
        level.isSum ? sum(part, partExchanged) : product(part, partExchanged);
    };
    TRpEvNesting nesting;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!nesting.next(text[i]) || i == 0)
            continue;
        QChar c = text[i];
        // A sum's "+" and "-" are operators only where they are not signs.
        const bool symbol = (c == level.symbol || c == level.inverse) && (!level.isSum || rpEvIsBinarySign(text, i));
        if (symbol) {
            if (!scanned(i))
                return;
            if (exchanged)
                c = c == level.symbol ? level.inverse : level.symbol;
            // a - b + c is a - (b - c), a / b * c is a / (b / c): the right part is read
            // with the two symbols exchanged.
            const bool inverse = c == level.inverse;
            append(std::make_unique<TRpEvElementOperator>(inverse ? level.inverseOperator : level.symbolOperator));
            readLower(text.left(i));
            // The right part is exchanged when exactly one of the outer exchange and this symbol's
            // inversion holds. In "a-b-c", the right part "b-c" is read exchanged, so its "-"
            // becomes Plus and gives a - (b + c).
            readSame(text.mid(i + 1), exchanged != inverse);
            return;
        }
        if (rpEvIsWordOperatorAt(text, i, level.word)) {
            if (!scanned(i))
                return;
            append(std::make_unique<TRpEvElementOperator>(level.wordOperator));
            readLower(text.left(i));
            // The word operator passes the current exchange on unchanged, so the right part of a
            // "-" keeps reading its symbols exchanged.
            readSame(text.mid(i + level.word.size() + 2), exchanged);
            return;
        }
    }
    if (scanned(text.size()))
        readLower(text);
}

void TRpEvParser::factor(QStringView untrimmed)
{
    const DepthGuard guard(*this);
    if (guard.stop())
        return;
    const QStringView text = untrimmed.trimmed();
    // The text is trimmed before the test, so a part of only spaces counts as a missing value; the
    // untrimmed view is reported so that the position points to where the gap begins.
    if (text.isEmpty())
        return valueMissing(untrimmed);
    // The first three characters are compared ignoring case, and the rest is read as a sum under
    // the NOT element.
    if (text.left(3).compare(QLatin1String("not"), Qt::CaseInsensitive) == 0) {
        append(std::make_unique<TRpEvElementNot>());
        return sum(text.mid(3));
    }
    const QChar first = text[0];
    const auto enclosedIn = [&](QChar close) { return text.size() >= 2 && text.endsWith(close); };
    if (first == QLatin1Char('\'')) {
        if (!enclosedIn(QLatin1Char('\'')))
            return emitError(exprmsg::missing(QStringLiteral("'")));
        return append(std::make_unique<TRpEvElementString>(text.mid(1, text.size() - 2).left(kRpEvMaxText).toString()));
    }
    if (first == QLatin1Char('(')) {
        if (!enclosedIn(QLatin1Char(')')))
            return emitError(exprmsg::missing(QStringLiteral(")")));
        // The inside of the parentheses starts again at relation, so parentheses can hold any
        // expression.
        return relation(text.mid(1, text.size() - 2));
    }
    if (first == QLatin1Char('+'))
        return factor(text.mid(1));
    if (first == QLatin1Char('-')) {
        // A leading minus reads as 0 minus the rest.
        append(std::make_unique<TRpEvElementOperator>(TRpEvOperator::Minus));
        append(std::make_unique<TRpEvElementConstant>(TRpEvResult::integer(0)));
        // The rest is read exchanged, so it is subtracted as a whole: "-2+3" becomes 0 - (2 - 3) =
        // 1.
        return sum(text.mid(1), true);
    }
    if (rpEvIsAsciiDigit(first))
        return numberConstant(text);
    if (first.isLetter())
        return functionOrVariable(text);
    if (first == QLatin1Char('[')) {
        if (!enclosedIn(QLatin1Char(']')))
            return emitError(exprmsg::missing(QStringLiteral("]")));
        return variableReference(text.mid(1, text.size() - 2).trimmed().toString());
    }
    emitError(exprmsg::errorInExpression(quoted(text)));
}

void TRpEvParser::numberConstant(QStringView text)
{
    static const QString numberCharacters = QStringLiteral("+-.0123456789Ee");
    bool onlyDigits = true;
    for (const QChar c : text) {
        if (!numberCharacters.contains(c))
            return emitError(exprmsg::illegalNumericCharacter(quoted(text)));
        onlyDigits = onlyDigits && rpEvIsAsciiDigit(c);
    }
    bool ok = false;
    if (onlyDigits) {
        const qint64 wide = text.toLongLong(&ok);
        // Plain digits that fit in qint32 become an integer; "3000000000" is above 2,147,483,647
        // and falls through to become a float.
        if (ok && wide <= std::numeric_limits<qint32>::max())
            return append(std::make_unique<TRpEvElementConstant>(TRpEvResult::integer(qint32(wide))));
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    QString localised = text.toString();
    localised.replace(QLatin1Char('.'), locale.decimalPoint());
    const double value = onlyDigits ? text.toDouble(&ok) : locale.toDouble(localised, &ok);
    // A value that overflows, such as "1E999" becoming infinity, gives the numeric-constant error.
    if (!ok || !std::isfinite(value))
        return emitError(exprmsg::illegalNumericCharacter(quoted(text)));
    append(std::make_unique<TRpEvElementConstant>(TRpEvResult::fromFloat(value)));
}

void TRpEvParser::functionOrVariable(QStringView text)
{
    const qsizetype openParen = text.indexOf(QLatin1Char('('));
    // A parenthesis anywhere in the text makes it a function call.
    if (openParen >= 0)
        return functionCall(text, openParen);
    const QString name = text.toString();
    if (const TRpEvFunctionEntry* entry = m_context.library->find(name)) {
        // A known function named without parentheses is called with no arguments, closed at once
        // by its ArgumentEnd element.
        append(entry->create());
        return append(std::make_unique<TRpEvElementArgumentEnd>());
    }
    variableReference(name);
}

void TRpEvParser::functionCall(QStringView text, qsizetype openParen)
{
    if (!text.endsWith(QLatin1Char(')')))
        return emitError(exprmsg::missing(QStringLiteral(")")));
    // The name is looked up before any argument is read, so an unknown function reports no
    // argument errors.
    const QString name = quoted(text.left(openParen).trimmed());
    const TRpEvFunctionEntry* entry = m_context.library->find(name);
    if (!entry)
        return emitError(exprmsg::unknownFunction(name));
    append(entry->create());
    const QStringView arguments = text.mid(openParen + 1, text.size() - openParen - 2);
    if (!scanned(arguments.size()))
        return;
    TRpEvNesting nesting;
    qsizetype start = 0;
    // i runs one past the end so that the last argument is read even though no comma follows it;
    // the loop stops once the text is refused.
    for (qsizetype i = 0; i <= arguments.size() && !m_output.refusal; ++i) {
        const bool atEnd = i == arguments.size();
        if (!atEnd && !(nesting.next(arguments[i]) && arguments[i] == QLatin1Char(',')))
            continue;
        const QStringView argument = arguments.mid(start, i - start);
        // Only an empty last argument is skipped, so "f()" has no arguments; an empty argument
        // before a comma is parsed and reports a missing value.
        if (!(atEnd && argument.trimmed().isEmpty()))
            relation(argument);
        start = i + 1;
    }
    append(std::make_unique<TRpEvElementArgumentEnd>());
}
bool TRpEvParser::dataFieldReference(const QString& name)
{
    const auto emitField = [&](IRpEvDataSet* dataSet, const QString& fieldName) {
        const int index = dataSet->fieldIndex(fieldName);
        IRpEvField* field = index >= 0 ? dataSet->field(index) : nullptr;
        if (field)
            append(std::make_unique<TRpEvElementDataField>(dataSet, index, field));
        return field != nullptr;
    };
    // Only the first dot separates the dataset name, so "a.b.c" looks for the field "b.c" in
    // dataset "a".
    const int dot = name.indexOf(QLatin1Char('.'));
    for (IRpEvDataSet* dataSet : m_context.dataSets) {
        if (!dataSet)
            continue;
        if (dot < 0) {
            // Without a dot, the datasets are tried in order and the first one that holds the
            // field wins.
            if (emitField(dataSet, name))
                return true;
        } else if (dataSet->name().compare(name.left(dot), Qt::CaseInsensitive) == 0) {
            // With a dot, the first dataset whose name matches, ignoring case, decides alone: a
            // field missing there returns false without trying later datasets.
            return emitField(dataSet, name.mid(dot + 1));
        }
    }
    return false;
}

void TRpEvParser::variableReference(const QString& name)
{
    if (dataFieldReference(name))
        return;
    std::shared_ptr<TRpEvVariable> variable;
    // The context's environment is searched before the global one, so a local name hides a global
    // one.
    if (m_context.environment)
        variable = m_context.environment->find(name);
    if (!variable)
        variable = TRpEvEnvironment::global().find(name);
    if (!variable)
        return emitError(exprmsg::unknownFunction(name));
    append(std::make_unique<TRpEvElementWrapper>(variable));
}
