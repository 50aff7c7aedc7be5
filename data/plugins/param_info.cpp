/*
 * Moves values between dataset parameters and the controls of the prompt's lines. A TVelParamInfo
 * line holds a TParam or TParameter, a control from the installable factory or the default value
 * control, and load and store handlers; ParamAccess hides which parameter class is behind it. load
 * fills a control from the parameter according to the control's kind. store parses the control
 * back according to the parameter's data type and throws EVelError on text that does not parse or
 * does not fit. enterText puts an answer string into a control, and storeText chains enterText and
 * store on a temporary line for callers that hold only a parameter.
 */
#include "data/plugins/param_info.h"

#include "core/error.h"
#include "data/data_notices.h"
#include "data/field_format.h"
#include "data/odbc/parameters.h"
#include "data/params.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// One factory serves the whole process; when it is empty, createControl falls back to
// TVelParamValueControl.
TVelParamControlFactory& controlFactory()
{
    static TVelParamControlFactory factory;
    return factory;
}

} // namespace

TVelParamInfo::TVelParamInfo(TComponent* owner) : TComponent(owner) {}

TVelParamInfo::~TVelParamInfo() = default;

TParam* TVelParamInfo::param() const
{
    // Gives null when the line holds a TParameter or nothing; parameter() is the mirror case.
    return qobject_cast<TParam*>(m_param.data());
}

TParameter* TVelParamInfo::parameter() const
{
    return qobject_cast<TParameter*>(m_param.data());
}

void TVelParamInfo::setParam(TCollectionItem* param)
{
    m_param = param;
}

void TVelParamInfo::loadValue()
{
    if (m_onLoadValue)
        m_onLoadValue(*this);
}

void TVelParamInfo::storeValue()
{
    if (m_onStoreValue)
        m_onStoreValue(*this);
}

void TVelParamInfo::setControlFactory(TVelParamControlFactory factory)
{
    controlFactory() = std::move(factory);
}

std::unique_ptr<IVelParamControl> TVelParamInfo::createControl(IVelParamControl::Kind kind, TComponent* owner)
{
    if (controlFactory())
        return controlFactory()(kind, owner);
    return std::make_unique<TVelParamValueControl>(kind);
}

void TVelParamInfoList::clear()
{
    // The list deletes the lines it holds, one at a time from the front.
    while (!m_lines.isEmpty())
        delete m_lines.takeFirst();
}

namespace paramvalues {

namespace {

using Kind = IVelParamControl::Kind;

// A TParam or a TParameter as the prompt reads and writes it.
class ParamAccess {
public:
    // Each accessor uses the TParam when the cast to it succeeded and otherwise the TParameter, so
    // callers check exists() before anything else.
    explicit ParamAccess(TCollectionItem* item)
        : m_param(qobject_cast<TParam*>(item)), m_parameter(qobject_cast<TParameter*>(item))
    {
    }
    bool exists() const { return m_param || m_parameter; }
    QString name() const { return m_param ? m_param->name() : m_parameter->name(); }
    TFieldType dataType() const { return m_param ? m_param->dataType() : m_parameter->dataType(); }
    QVariant value() const { return m_param ? m_param->value() : m_parameter->value(); }
    bool isNull() const { return m_param ? m_param->isNull() : m_parameter->isNull(); }
    void setValue(const QVariant& value) const
    {
        if (m_param)
            m_param->setValue(value);
        else
            m_parameter->setValue(value);
    }

private:
    TParam* m_param;
    TParameter* m_parameter;
};

void loadPicker(IVelParamControl& control, const ParamAccess& param)
{
    // A null parameter shows the current date and time instead of an empty picker.
    if (param.isNull()) {
        control.setDateTime(QDateTime::currentDateTime());
        return;
    }
    const QVariant value = param.value();
    // Date-only and time-only types replace just their half and keep the other half of what the
    // picker showed, or of the current time when it showed nothing valid; a date parameter keeps
    // the picker's time of day.
    QDateTime shown = control.dateTime().isValid() ? control.dateTime() : QDateTime::currentDateTime();
    switch (param.dataType()) {
    case TFieldType::ftDate:
        // Accepts a stored QDateTime as well as a QDate, taking only its date part.
        shown.setDate(value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate());
        break;
    case TFieldType::ftTime:
        shown.setTime(value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime());
        break;
    default:
        // Any other type takes the whole value, and a bare QDate starts at midnight.
        shown = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        break;
    }
    control.setDateTime(shown);
}

void loadInto(IVelParamControl& control, const ParamAccess& param)
{
    switch (control.kind()) {
    case Kind::DateTimePicker:
        loadPicker(control, param);
        break;
    case Kind::CheckBox:
        // A null parameter shows as unchecked.
        control.setChecked(!param.isNull() && param.value().toBool());
        break;
    case Kind::Edit:
        // A null parameter shows an empty edit; other values go through the shared field
        // formatting.
        control.setText(param.isNull() ? QString() : fieldformat::plainText(param.value()));
        break;
    }
}

qint64 integerOf(const QString& text)
{
    bool ok = false;
    // Parsed after trimming, in the default locale's number notation.
    const qint64 value = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok)
        throw EVelError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// An integer of the text that the parameter's type can hold, in that type.
template <class T>
QVariant wholeOf(const QString& text)
{
    const qint64 value = integerOf(text);
    // The range is checked in 64 bits before narrowing, so "70000" for a smallint throws instead
    // of wrapping; qint16 gives the range -32768 to 32767.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw EVelError(QStringLiteral("%1 is not within the range %2 to %3")
                            .arg(value)
                            .arg(qint64(std::numeric_limits<T>::min()))
                            .arg(qint64(std::numeric_limits<T>::max())));
    return QVariant::fromValue(T(value));
}

// Currency and BCD keep four decimals.
double currencyOf(double value)
{
    // For example, 12.34567 becomes 123456.7, rounds to 123457, and divides back to 12.3457.
    return std::round(value * 10000.0) / 10000.0;
}

double floatOf(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw EVelError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QDate dateOf(const QString& text)
{
    const QLocale locale;
    // Tries the locale's short date format, then that format with "yy" widened to "yyyy", then
    // ISO; the first valid result wins.
    QDate date = locale.toDate(text.trimmed(), locale.dateFormat(QLocale::ShortFormat));
    if (!date.isValid())
        date = locale.toDate(text.trimmed(), QString(locale.dateFormat(QLocale::ShortFormat)).replace(QLatin1String("yy"), QLatin1String("yyyy")));
    if (!date.isValid())
        date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid())
        throw EVelError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

QTime timeOf(const QString& text)
{
    const QLocale locale;
    // Tries the locale's short and long formats, then fixed 24-hour formats with and without
    // seconds; the first that parses wins.
    for (const QString& format : {locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat),
                                  QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = locale.toTime(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    throw EVelError(QStringLiteral("'%1' is not a valid time").arg(text));
}

QDateTime dateTimeOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Text without a space is a date at midnight. Otherwise the part before the first space is the
    // date and the rest is the time, and a failure in either part is reported as one date-and-time
    // error.
    const qsizetype space = trimmed.indexOf(u' ');
    if (space < 0)
        return dateOf(trimmed).startOfDay();
    try {
        return QDateTime(dateOf(trimmed.left(space)), timeOf(trimmed.mid(space + 1)));
    } catch (const EVelError&) {
        throw EVelError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    }
}

} // namespace

void load(TVelParamInfo& line)
{
    const ParamAccess param(line.paramItem());
    if (!line.control() || !param.exists())
        return;
    // A control that cannot show the value only beeps; the failure does not reach the caller.
    try {
        loadInto(*line.control(), param);
    } catch (...) {
        datanotices::beep();
    }
}

void store(TVelParamInfo& line)
{
    IVelParamControl* control = line.control();
    const ParamAccess access(line.paramItem());
    if (!control || !access.exists())
        return;
    const ParamAccess* param = &access;
    const bool picker = control->kind() == Kind::DateTimePicker;
    // Parsing follows the parameter's type, not the control's kind; for date and time types, the
    // picker flag only chooses between the picker's value and the parsed text. A parse error
    // throws before setValue, so the parameter keeps its old value, and types not listed leave it
    // unchanged.
    switch (param->dataType()) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
        param->setValue(control->text());
        break;
    case TFieldType::ftSmallint:
        param->setValue(wholeOf<qint16>(control->text()));
        break;
    case TFieldType::ftInteger:
        param->setValue(wholeOf<qint32>(control->text()));
        break;
    case TFieldType::ftLargeint:
        // No range check is needed here, since integerOf already yields 64 bits.
        param->setValue(integerOf(control->text()));
        break;
    case TFieldType::ftWord:
        param->setValue(wholeOf<quint16>(control->text()));
        break;
    case TFieldType::ftBoolean:
        param->setValue(control->checked());
        break;
    case TFieldType::ftFloat:
        param->setValue(floatOf(control->text()));
        break;
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        param->setValue(currencyOf(floatOf(control->text())));
        break;
    case TFieldType::ftDate:
        param->setValue(picker ? control->dateTime().date() : dateOf(control->text()));
        break;
    case TFieldType::ftTime:
        param->setValue(picker ? control->dateTime().time() : timeOf(control->text()));
        break;
    case TFieldType::ftDateTime:
        param->setValue(picker ? control->dateTime() : dateTimeOf(control->text()));
        break;
    default:
        break;
    }
}

void enterText(TVelParamInfo& line, const QString& text)
{
    IVelParamControl* control = line.control();
    if (!control)
        return;
    switch (control->kind()) {
    case Kind::CheckBox: {
        // Answers are trimmed and lower-cased, so "YES" checks the box and "" or "No" unchecks it;
        // anything else throws and leaves the control as it was.
        static const QStringList yes{QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("yes")};
        static const QStringList no{QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("no"), QString()};
        const QString value = text.trimmed().toLower();
        if (!yes.contains(value) && !no.contains(value))
            throw EVelError(QStringLiteral("'%1' is not true or false").arg(text));
        control->setChecked(yes.contains(value));
        break;
    }
    case Kind::DateTimePicker: {
        // Takes an ISO date and time, or else an ISO date at midnight; unlike dateOf, no locale
        // format is tried.
        QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        if (!value.isValid())
            value = QDateTime(QDate::fromString(text.trimmed(), Qt::ISODate), QTime(0, 0));
        if (!value.isValid())
            throw EVelError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        control->setDateTime(value);
        break;
    }
    case Kind::Edit:
        // Edit text is kept exactly as given; store does the parsing.
        control->setText(text);
        break;
    }
}

void storeText(TCollectionItem* param, const QString& text)
{
    const ParamAccess access(param);
    if (!access.exists())
        return;
    // An untyped parameter gets the raw text, since no control kind or parse applies to it.
    if (access.dataType() == TFieldType::ftUnknown) {
        access.setValue(text);
        return;
    }
    // The temporary owner and line let storeText take the same control, enterText and store path
    // as the prompt; bad text throws from either step.
    TComponent owner;
    auto* line = new TVelParamInfo(&owner);
    line->setParam(param);
    line->setControl(TVelParamInfo::createControl(IVelParamControl::kindFor(access.dataType()), &owner));
    enterText(*line, text);
    store(*line);
}

QString nameOf(const TCollectionItem* param)
{
    // const is cast away only to build ParamAccess; name() only reads.
    const ParamAccess access(const_cast<TCollectionItem*>(param));
    return access.exists() ? access.name() : QString();
}

void assign(TCollectionItem* param, const QVariant& value)
{
    const ParamAccess access(param);
    if (access.exists())
        access.setValue(value);
}

} // namespace paramvalues

// Every type not named here, such as a string, a number or an unknown type, gets an edit box.
IVelParamControl::Kind IVelParamControl::kindFor(TFieldType type)
{
    switch (type) {
    case TFieldType::ftBoolean:
        return Kind::CheckBox;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return Kind::DateTimePicker;
    default:
        return Kind::Edit;
    }
}
