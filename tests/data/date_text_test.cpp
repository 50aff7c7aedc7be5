// Dates shown in the default locale's short date format with a four-digit year: written
// without asking the locale for formats of plain numbers, the same text the locale gives.
#include "data/field_format.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QLocale>

namespace {

// Restores the default locale a test changed.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

// The locale's own text of the date in its short format, with the year widened to four
// digits.
QString localeDateText(const QDate& date)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format);
}

TEST(DateText, MatchesTheLocaleInEveryShortFormat)
{
    // Day-month-year, month-day-year and year-month-day orders; dots, slashes, dashes and
    // spaced separators; digits other than ASCII; the system locale, whose short format
    // may name the month.
    QList<QLocale> locales{QLocale::system()};
    for (const char* name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "nl_NL", "hu_HU", "ja_JP", "ko_KR", "zh_CN",
                             "bg_BG", "ar_EG", "fa_IR", "th_TH", "hi_IN", "sv_SE"})
        locales.append(QLocale(QString::fromLatin1(name)));
    const QDate dates[] = {QDate(2020, 1, 5),  QDate(1999, 12, 31), QDate(2024, 2, 29), QDate(2023, 9, 17),
                           QDate(5, 3, 4),     QDate(9999, 12, 31), QDate(10000, 1, 1),  QDate(-44, 3, 15)};
    for (const QLocale& each : locales) {
        const DefaultLocale locale{each};
        for (const QDate& date : dates) {
            SCOPED_TRACE(testing::Message() << qPrintable(each.name()) << " " << qPrintable(date.toString(Qt::ISODate)));
            EXPECT_EQ(fieldformat::dateText(date), localeDateText(date));
            // Asked again, the date comes from memory.
            EXPECT_EQ(fieldformat::dateText(date), localeDateText(date));
        }
    }
}

TEST(DateText, FollowsAChangeOfTheDefaultLocale)
{
    const QDate date(2021, 7, 4);
    // Back and forth, so that a date remembered in one locale would show in the other.
    for (int round = 0; round < 2; ++round) {
        {
            const DefaultLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
            EXPECT_EQ(fieldformat::dateText(date), QStringLiteral("7/4/2021"));
        }
        {
            const DefaultLocale locale{QLocale(QLocale::German, QLocale::Germany)};
            EXPECT_EQ(fieldformat::dateText(date), QStringLiteral("04.07.2021"));
        }
    }
    // More dates than are remembered, then the first again.
    const DefaultLocale locale{QLocale(QLocale::German, QLocale::Germany)};
    for (int day = 0; day < 10000; ++day) {
        const QDate other = date.addDays(day);
        ASSERT_EQ(fieldformat::dateText(other), other.toString(QStringLiteral("dd.MM.yyyy")));
    }
    EXPECT_EQ(fieldformat::dateText(date), QStringLiteral("04.07.2021"));
}

} // namespace
