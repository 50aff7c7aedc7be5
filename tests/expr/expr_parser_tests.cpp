// How expression text is read: precedence, the exchange rules for "-" and "/", factors,
// number constants, names, and the errors of malformed text.
#include "expr_test_support.h"

#include "engine/expr/expr_evaluator.h"
#include "engine/expr/expr_exception.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace exprtest;

// Subtraction and division group from the left: "10-4-1" is (10-4)-1 = 5, not 10-(4-1) = 7. In
// every case here a division gives a float even when it comes out whole, so "12/3*2" is 8.0, while
// integer sums, differences and products stay integers.
TEST(ExprParser, PrecedenceAndExchangeRules)
{
    expectAll({
        {"2+3*4", I(14)},
        {"10-4+1", I(7)},
        {"12/3*2", F(8.0)},
        {"10-4-1", I(5)},
        {"1-2-3-4", I(-8)},
        {"1-2+3-4+5", I(3)},
        {"2*3+4", I(10)},
        {"2*(3+4)", I(14)},
        {"8-(3-1)", I(6)},
        {"20/2/5", F(2.0)},
        {"100/10*5/2", F(25.0)},
        {"2*3*4", I(24)},
        {" 7 - 2 ", I(5)},
        {"(((4)))", I(4)},
    });
}

// A sign binds to the factor after it, so "2*-3" and "10 - -3" read without parentheses.
// 2147483647, the largest 32-bit signed integer, stays an integer, and one more becomes a float.
// An exponent with no digits, or one too large for a double, is refused like stray letters.
TEST(ExprParser, SignsAndNumbers)
{
    expectAll({
        {"-3+5", I(2)},
        {"-(2+3)", I(-5)},
        {"+7", I(7)},
        {"10 - -3", I(13)},
        {"2*-3", I(-6)},
        {"4 = -4", B(false)},
        {"1+2.5", F(3.5)},
        {"7/2", F(3.5)},
        {"1.5E3", F(1500.0)},
        {"1E-3+1", F(1e-3 + 1)},
        {"2.5e+2", F(250.0)},
        {"2147483647", I(2147483647)},
        {"2147483648", F(2147483648.0)},
        {"99999999999999999999", F(1e20)},
        {"12abc", E("Illegal character in numeric contant \"12abc\"")},
        {"1.2.3", E("Illegal character in numeric contant \"1.2.3\"")},
        {"1e", E("Illegal character in numeric contant \"1e\"")},
        {"1E999", E("Illegal character in numeric contant \"1E999\"")},
    });
}

// A "+" with a text operand joins text, turning 1 into "1", and operators inside quotes stay plain
// text. Empty or blank input gives one space, not an empty string. Error positions count from 1,
// so in "()" the value is missing at character 2, the closing parenthesis.
TEST(ExprParser, StringsParenthesesAndBrackets)
{
    expectAll({
        {"'abc'", S("abc")},
        {"'abc'+1", S("abc1")},
        {"'a+b' + 'c-d'", S("a+bc-d")},
        {"'x (' + ')'", S("x ()")},
        {"''", S("")},
        {"", S(" ")},
        {"   ", S(" ")},
        {"'abc", E("Missing '")},
        {"'", E("Missing '")},
        {"(1+2", E("Missing )")},
        {"UPPER('a'", E("Missing )")},
        {"[abc", E("Missing ]")},
        {"#", E("Error in expression : #")},
        {"1+", E("Error in expression : a value is missing at the end")},
        {"()", E("Error in expression : a value is missing at character 2")},
        {"1 +  * 2", E("Error in expression : a value is missing at character 4")},
    });
}

// Text comparison keeps case: "'B'<'a'" holds and "'abc'='ABC'" is false. AND binds tighter than
// OR, so TRUE OR (FALSE AND FALSE) is TRUE. On integers AND and OR work bit by bit: 110 & 011 =
// 010 = 2 and 110 | 011 = 111 = 7. NOT takes only booleans.
TEST(ExprParser, RelationsAndLogic)
{
    expectAll({
        {"1<2", B(true)},
        {"2<=2", B(true)},
        {"3>4", B(false)},
        {"3>=4", B(false)},
        {"3=3", B(true)},
        {"3<>3", B(false)},
        {"1+1 = 2", B(true)},
        {"1=1.0", B(true)},
        {"'a'<'b'", B(true)},
        {"'B'<'a'", B(true)},
        {"'abc'='ABC'", B(false)},
        {"TRUE or FALSE", B(true)},
        {"TRUE OR FALSE and FALSE", B(true)},
        {"(1=1) and (2=3)", B(false)},
        {"6 and 3", I(2)},
        {"6 or 3", I(7)},
        {"not TRUE", B(false)},
        {"NOT (1=2)", B(true)},
        {"not not TRUE", B(true)},
        {"not 1", E("Invalid use of NOT")},
        {"not 'x'", E("Invalid use of NOT")},
    });
}

// A bare name without parentheses is looked up as a function too, and brackets let a name hold
// spaces. The message repeats the name with its case kept and its brackets dropped.
TEST(ExprParser, UnknownNamesAreReportedWithTheirName)
{
    expectAll({
        {"FOO(1)", E("Unknown function : FOO")},
        {"Foo()", E("Unknown function : Foo")},
        {"FOO", E("Unknown function : FOO")},
        {"[Some Name]", E("Unknown function : Some Name")},
        {"1 + ZZZ", E("Unknown function : ZZZ")},
        // A name starting with "not" reads as NOT unless it is bracketed.
        {"NOTE", E("Unknown function : E")},
        {"[NOTE]", E("Unknown function : NOTE")},
    });
}

// Error positions count over the whole text, not within the argument. In "IF(FALSE, 1, 2 +)"
// character 17 is the closing parenthesis where a value should stand. TYPEOF takes an erroneous
// argument as a value and names its type, instead of passing the error on.
TEST(ExprParser, OnlyThePartsTheValueUsesNeedToBeWellFormed)
{
    // Malformed text in a branch IF does not take is never computed; in the branch it
    // takes, or wherever an operator uses it, its error is the value.
    expectAll({
        {"IF(TRUE, 1, 'x)", I(1)},
        {"IF(FALSE, 1 2, 2)", I(2)},
        {"IF(TRUE, 1, FOO)", I(1)},
        {"IF(FALSE, 1 +, 2)", I(2)},
        {"IF(1 = 1, 'ok', (2)", S("ok")},
        {"IF(TRUE, FOO, 2)", E("Unknown function : FOO")},
        {"IF(FALSE, 1, 2 +)", E("Error in expression : a value is missing at character 17")},
        {"1 + IF(FALSE, 1, FOO)", E("Unknown function : FOO")},
        {"TYPEOF(1 +)", S("ERROR")},
    });
}

// Literals, joins and function results are all cut to 255 characters. Joining 200 a's and 200 b's
// keeps all the a's and 55 b's, since 200 + 55 = 255.
TEST(ExprParser, StringsAreCutAt255Characters)
{
    const QString longText(300, QLatin1Char('x'));
    EXPECT_EQ(evaluate("'" + longText + "'"), S(longText.left(255)));
    const QString a(200, QLatin1Char('a'));
    const QString b(200, QLatin1Char('b'));
    const TRpEvResult joined = evaluate("'" + a + "' + '" + b + "'");
    EXPECT_EQ(joined.text().size(), 255);
    EXPECT_EQ(joined, S(a + b.left(55)));
    EXPECT_EQ(evaluate("UPPER('" + longText + "')").text().size(), 255);
}

// Depth is limited: 100 nested parentheses evaluate and 5000 are refused. Long flat chains are
// limited too: 300 terms evaluate, and 1 minus 299 ones gives -298, while 3000 are refused.
TEST(ExprParser, DeepNestingGivesAnErrorInsteadOfExhaustingTheStack)
{
    const QString shallow = QString(100, QLatin1Char('(')) + "1" + QString(100, QLatin1Char(')'));
    EXPECT_EQ(evaluate(shallow), I(1));
    const QString deep = QString(5000, QLatin1Char('(')) + "1" + QString(5000, QLatin1Char(')'));
    EXPECT_EQ(evaluate(deep), E("Expression too complex"));

    QStringList terms(300, QStringLiteral("1"));
    EXPECT_EQ(evaluate(terms.join('+')), I(300));
    EXPECT_EQ(evaluate(terms.join('-')), I(1 - 299));
    terms = QStringList(3000, QStringLiteral("1"));
    EXPECT_EQ(evaluate(terms.join('-')), E("Expression too complex"));
}

TEST(ExprParser, HugeTextIsRefusedAsAWholeWithoutReadingItAll)
{
    // A million terms; and far more terms than any report needs, chained by each
    // operator, nested in parentheses or signs, or as one long argument list: each is
    // refused, also where IF would not take that part.
    EXPECT_EQ(evaluate(QStringList(1000000, QStringLiteral("1")).join('+')), E("Expression too complex"));
    const QStringList many(200000, QStringLiteral("1"));
    for (const char* separator : {"+", "-", "*", "/", " or ", " and "}) {
        const QString terms = many.join(QLatin1String(separator));
        EXPECT_EQ(evaluate(terms), E("Expression too complex")) << separator;
        // Unlike the untaken malformed branches above, this size limit applies to the whole text,
        // so the branch IF would skip still causes the refusal.
        EXPECT_EQ(evaluate("IF(TRUE, 1, " + terms + ")"), E("Expression too complex")) << separator;
    }
    EXPECT_EQ(evaluate("IF(TRUE, 1, MAX(" + many.join(',') + "))"), E("Expression too complex"));
    const QString nested = QString(200000, QLatin1Char('(')) + "1" + QString(200000, QLatin1Char(')'));
    EXPECT_EQ(evaluate(nested), E("Expression too complex"));
    EXPECT_EQ(evaluate(QString(200000, QLatin1Char('-')) + "1"), E("Expression too complex"));
    EXPECT_EQ(evaluate(QStringList(200000, QStringLiteral("not")).join(' ') + " TRUE"), E("Expression too complex"));
    // Long text that is not deep stays an ordinary value.
    const QString longString = "'" + QString(1000000, QLatin1Char('x')) + "'";
    EXPECT_EQ(evaluate(longString), S(QString(255, QLatin1Char('x'))));
}

// QLocale::setDefault is process-wide. Each test here switches to German, which writes the decimal
// comma, and TearDown sets back the US English default that other tests expect.
class ExprCommaLocale : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// Constants are read with the point whatever the locale, so "1,5" is illegal. Numbers turned into
// text, by STR, by joining, by FORMATNUMERIC or by toText, follow the default locale.
TEST_F(ExprCommaLocale, NumberConstantsUseThePointAndTextUsesTheLocale)
{
    expectAll({
        {"1.5+1", F(2.5)},
        {"1.5E3", F(1500.0)},
        {"1,5", E("Illegal character in numeric contant \"1,5\"")},
        {"STR(1.25)", S("1,25")},
        {"1.5 + ''", S("1,5")},
        {"FORMATNUMERIC('#,##0.00', 1234.5)", S("1.234,50")},
    });
    EXPECT_EQ(F(0.5).toText(), "0,5");
}

// Before prepare, and again after unprepare, value() raises ERpEvaluatorError.
TEST(ExprEvaluator, ValueOfAnUnpreparedEvaluatorRaises)
{
    TRpEvaluator evaluator;
    try {
        evaluator.value();
        FAIL() << "no exception";
    } catch (const ERpEvaluatorError& error) {
        EXPECT_EQ(error.message(), "Evaluator not prepared");
    }
    evaluator.prepare("1");
    evaluator.unprepare();
    EXPECT_THROW(evaluator.value(), ERpEvaluatorError);
}

// A second prepare replaces the first expression, and repeated value() calls give the same result.
TEST(ExprEvaluator, PreparingAgainReplacesTheExpression)
{
    TRpEvaluator evaluator;
    evaluator.prepare("1+1");
    EXPECT_EQ(evaluator.value(), I(2));
    evaluator.prepare("'a'");
    EXPECT_EQ(evaluator.value(), S("a"));
    EXPECT_EQ(evaluator.value(), S("a"));
}
