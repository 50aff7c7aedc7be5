// The number formats of a spreadsheet made from the display masks of report controls.
//
// Number masks ("#,##0.00", "0.0;(0.0);zero", "0.00E+00") mostly read the same in a
// spreadsheet; the differences are rewritten: a thousands comma anywhere before the
// decimal point becomes the one grouping comma (a spreadsheet reads a trailing comma as
// "divide by 1000"), an empty section shows the value in the general format instead of
// nothing, single-quoted literals become double-quoted, and every other character is
// escaped so that it shows as it stands ("%" would multiply by 100).
// Date masks ("dd/mm/yyyy hh:nn") turn into the spreadsheet's date codes; the locale's
// short and long date and time forms take the place of "c", "ddddd", "t" and the like.
#pragma once

#include <QLocale>
#include <QString>

QString rpXlsxNumberFormat(const QString& mask);
QString rpXlsxDateFormat(const QString& mask, const QLocale& locale = QLocale());

// The formats for a value shown without a mask: the locale's short date, the short date
// with the long time, the long time.
QString rpXlsxShortDateFormat(const QLocale& locale = QLocale());
QString rpXlsxDateTimeFormat(const QLocale& locale = QLocale());
QString rpXlsxTimeFormat(const QLocale& locale = QLocale());
