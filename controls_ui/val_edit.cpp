/*
 * The box reads its number from its own text on each value() call, and writes the text again on
 * focus changes through one of two patterns. Key presses are narrowed to digits, minus and one
 * decimal separator. formatted() fills a printf-like pattern using the locale. The up-down buttons
 * are child widgets laid over the right edge and placed again on every resize.
 */
#include "controls_ui/val_edit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>

namespace {

bool isNumberCharacter(QChar c)
{
    // Both separators count whatever the locale is, so "1.234,5" forms one run. The locale then
    // decides whether that run reads as a number.
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// The first run of number characters, the characters before it skipped.
QString numberRun(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && !isNumberCharacter(text[start]))
        ++start;
    qsizetype end = start;
    while (end < text.size() && isNumberCharacter(text[end]))
        ++end;
    // Example: "abc -12,5 kg" gives "-12,5". Text with no number at all gives an empty run.
    return text.mid(start, end - start);
}

} // namespace

TVelValEdit::TVelValEdit(QWidget* parent) : QLineEdit(parent)
{
    setAutoFillBackground(true);
    setValue(0);
}

double TVelValEdit::limited(double value) const
{
    // Equal bounds, including the default 0 and 0, mean no limit. Reversed bounds are swapped.
    if (m_minValue == m_maxValue)
        return value;
    return qBound(qMin(m_minValue, m_maxValue), value, qMax(m_minValue, m_maxValue));
}

void TVelValEdit::showColour(bool valid)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, valid ? QColor(Qt::white) : QColor(Qt::red));
    setPalette(colours);
}

double TVelValEdit::value()
{
    QString run = numberRun(text());
    if (run.isEmpty())
        run = QStringLiteral("0");
    QLocale locale;
    // Group separators are refused. In a locale that groups with ",", the text "1,234" therefore
    // reads 0 and turns the box red.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool valid = false;
    const double read = locale.toDouble(run, &valid);
    // Every call repaints the background, so reading the value can change the box's colour.
    showColour(valid);
    return valid ? limited(read) : 0.0;
}

void TVelValEdit::setValue(double value)
{
    // The pattern follows the current focus, so a value set while editing is shown in the edit
    // format.
    setText(formatted(hasFocus() ? m_formatEdit : m_formatShow, limited(value)));
}

void TVelValEdit::setFormatEditStr(const QString& pattern)
{
    // The value is read under the old pattern before the switch, then shown again under the new
    // one.
    const double current = value();
    m_formatEdit = pattern;
    setValue(current);
}

void TVelValEdit::setFormatShowStr(const QString& pattern)
{
    const double current = value();
    m_formatShow = pattern;
    setValue(current);
}

QString TVelValEdit::formatted(const QString& pattern, double value)
{
    // Only the first argument is replaced. The width after "%" is captured but not used.
    static const QRegularExpression argument(QStringLiteral("%(-?\\d*)(?:\\.(\\d+))?([fFnNgGeE])"));
    const QRegularExpressionMatch match = argument.match(pattern);
    if (!match.hasMatch())
        return pattern;
    const QChar kind = match.captured(3).at(0).toUpper();
    // Without a precision, G uses 15 digits and the others use 2. For example, "%F" on 3.14159
    // gives "3.14".
    const int precision = match.captured(2).isEmpty() ? (kind == QLatin1Char('G') ? 15 : 2) : match.captured(2).toInt();
    QLocale locale;
    QString number;
    // N keeps the locale's group separators; F, E and G leave them out.
    if (kind == QLatin1Char('N')) {
        number = locale.toString(value, 'f', precision);
    } else {
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        number = locale.toString(value, kind == QLatin1Char('E') ? 'e' : kind == QLatin1Char('G') ? 'g' : 'f',
                                 precision);
    }
    QString result = pattern;
    result.replace(match.capturedStart(), match.capturedLength(), number);
    return result.replace(QLatin1String("%%"), QLatin1String("%"));
}

void TVelValEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isPrint()) {
        QLineEdit::keyPressEvent(event); // backspace, arrows and other keys that type nothing
        return;
    }
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (typed[0].isDigit() || typed == QLatin1String("-")) {
        QLineEdit::keyPressEvent(event);
    } else if (typed == group && m_thousands) {
        QLineEdit::keyPressEvent(event);
    } else if (typed == decimal || (typed == group && !m_thousands)) {
        // Without thousands the separator key stands for the decimal separator.
        if (m_decimals && !text().contains(decimal))
            insert(decimal);
    }
    // The event is accepted in every printable case, so refused characters are dropped and not
    // passed on to the parent.
    event->accept();
}

void TVelValEdit::focusInEvent(QFocusEvent* event)
{
    // The value is read from the shown text before the focus changes, then written again in the
    // edit format.
    const double current = value();
    QLineEdit::focusInEvent(event);
    setText(formatted(m_formatEdit, current));
}

void TVelValEdit::focusOutEvent(QFocusEvent* event)
{
    const double current = value();
    QLineEdit::focusOutEvent(event);
    setText(formatted(m_formatShow, current));
}

void TVelValEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    QPalette colours = palette();
    // This replaces the red or white set by showColour until the next value() call.
    colours.setColor(QPalette::Base, isEnabled() ? colours.color(QPalette::Active, QPalette::Window)
                                                 : colours.color(QPalette::Active, QPalette::Button));
    setPalette(colours);
    if (m_up) {
        m_up->setEnabled(isEnabled());
        m_down->setEnabled(isEnabled());
    }
}

void TVelValEdit::setUpDown(bool shown)
{
    // Asking for the current state does nothing, so the buttons are never created twice.
    if (shown == upDown())
        return;
    if (!shown) {
        delete m_up;
        delete m_down;
        m_up = m_down = nullptr;
        return;
    }
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setEnabled(isEnabled());
        button->show();
    }
    // Each click steps by 1 from the value read at that moment. setValue then limits the result to
    // the bounds.
    connect(m_up, &QToolButton::clicked, this, [this] { setValue(value() + 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { setValue(value() - 1); });
    placeUpDown();
}

void TVelValEdit::placeUpDown()
{
    if (!m_up)
        return;
    // Example: a box 21 high gets buttons 14 wide, the upper one 10 high and the lower one 11. The
    // text margin keeps typing clear of them.
    const int buttonWidth = qMax(8, height() * 2 / 3);
    const int upperHeight = height() / 2;
    m_up->setGeometry(width() - buttonWidth, 0, buttonWidth, upperHeight);
    m_down->setGeometry(width() - buttonWidth, upperHeight, buttonWidth, height() - upperHeight);
    setTextMargins(0, 0, buttonWidth, 0);
}

void TVelValEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeUpDown();
}
