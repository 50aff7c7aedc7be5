// Reports built in code for the tests of the own controls and of rich text: a report
// document with bands, controls and SQLite queries, saved where the runner can open it.
#pragma once

#include "controls/vel_rp_db_text.h"
#include "controls/vel_rp_image.h"
#include "controls/vel_rp_param.h"
#include "controls/vel_rp_rich_text.h"
#include "data/params.h"
#include "data/local/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_report.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace reportbuilder {

class Report {
public:
    Report()
    {
        classregistration::registerStorableClasses();
        report = document.report();
    }

    TRpBand* addBand(const QString& name, TRpBandType type, double height)
    {
        return rpNewBand(&document, report, name, type, height);
    }

    // A control on `band` at native left, top, width and height.
    template <class Control>
    Control* add(TRpCustomBand* band, const QString& name, double left, double top, double width, double height)
    {
        auto* control = new Control(&document);
        control->setNameUnchecked(name);
        control->setParentControl(band);
        TRpPrintableSize& size = *control->size();
        size.setNativeValue(TRpPrintableSize::LeftValue, left);
        size.setNativeValue(TRpPrintableSize::TopValue, top);
        size.setNativeValue(TRpPrintableSize::WidthValue, width);
        size.setNativeValue(TRpPrintableSize::HeightValue, height);
        return control;
    }

    TQuery* addQuery(const QString& name, const QString& database, const QString& sql)
    {
        auto* query = new TQuery(&document);
        query->setNameUnchecked(name);
        query->setDatabaseName(database);
        query->sql()->setText(sql);
        return query;
    }

    // The report's main dataset, `sql` on the SQLite `database`, made `query`; gives the
    // detail band of `height` native units its records print on.
    TRpBand* listing(const QString& database, const QString& sql, double height, TQuery*& query)
    {
        query = addQuery(QStringLiteral("Listed"), database, sql);
        report->setDataSet(query);
        return addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, height);
    }

    void save(const QString& fileName)
    {
        ASSERT_TRUE(document.saveToFile(fileName)) << document.lastError().toStdString();
    }

    TfrmVelDesign document;
    TReport* report;
};

// The cells of one CSV row; quoted cells may hold commas and doubled quotes.
inline QStringList csvCells(const QString& row)
{
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QChar c = row[i];
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < row.size() && row[i + 1] == QLatin1Char('"'))
                cells.last() += row[++i];
            else
                quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            cells.append(QString());
        } else {
            cells.last() += c;
        }
    }
    return cells;
}

// The rows of a CSV export, each row's cells trimmed and joined by "|"; empty cells at a
// row's end and rows without text are left out.
inline QStringList csvRows(const QByteArray& csv)
{
    QStringList rows;
    for (const QString& row : QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList cells = csvCells(row.trimmed());
        for (QString& cell : cells)
            cell = cell.trimmed();
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        if (!cells.isEmpty())
            rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// Runs SQL statements on a new SQLite database file.
inline void createDatabase(const QString& fileName, const QStringList& statements)
{
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(fileName);
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        for (const QString& statement : statements) {
            QSqlQuery query(database);
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace reportbuilder
