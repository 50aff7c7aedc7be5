// The orders benchmark's data and report, shared by the benchmarks that render it: N
// orders of five fields in SQLite, grouped by city with a group footer sum, page header
// and footer with page numbers, and a summary with count and sum. Controls are named C1,
// C2, ... in the order they are placed; the detail's AMOUNT is the last of the detail.
#pragma once

#include "data/local/query.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QString>

namespace benchorders {

// Writes N orders into a new SQLite database at `path`.
bool writeOrders(const QString& path, int rows);

// Reads every field of every row of the query; answers a checksum (positive when rows
// were read).
double readAllRows(TQuery& query);

// The orders report; positions in tenths of a millimetre.
class OrdersReport {
public:
    explicit OrdersReport(const QString& database)
    {
        m_report = new TReport(&m_root);
        m_report->setNameUnchecked(QStringLiteral("Report"));
        m_report->page()->setPaperSize(TRpPaperSize::A4);
        m_query = new TQuery(&m_root);
        m_query->setNameUnchecked(QStringLiteral("Orders"));
        m_query->setDatabaseName(database);
        m_query->sql()->setText(QStringLiteral("SELECT ID, CITY, CUSTOMER, ORDER_DATE, AMOUNT FROM ORDERS ORDER BY CITY, ID"));
        m_report->setDataSet(m_query);
        build();
    }

    TComponent& root() { return m_root; }
    TReport& report() { return *m_report; }
    TQuery& query() { return *m_query; }

private:
    template <class Band = TRpBand>
    Band* band(const QString& name, TRpBandType type, double height)
    {
        return rpNewBand<Band>(&m_root, m_report, name, type, height);
    }

    template <class Control>
    Control* control(TControl* parent, double left, double width, TAlignment alignment = TAlignment::taLeftJustify)
    {
        auto* control = new Control(&m_root);
        control->setNameUnchecked(QStringLiteral("C%1").arg(++m_controls));
        control->setParentControl(parent);
        control->size()->setNativeValue(TRpPrintableSize::LeftValue, left);
        control->size()->setNativeValue(TRpPrintableSize::TopValue, 5);
        control->size()->setNativeValue(TRpPrintableSize::WidthValue, width);
        control->size()->setNativeValue(TRpPrintableSize::HeightValue, 40);
        control->setAlignment(alignment);
        return control;
    }

    void field(TControl* parent, const QString& name, double left, double width, TAlignment alignment = TAlignment::taLeftJustify,
               const QString& mask = {})
    {
        auto* text = control<TRpDBText>(parent, left, width, alignment);
        text->setDataSet(m_query);
        text->setDataField(name);
        text->setMask(mask);
    }

    TRpExpr* expression(TControl* parent, const QString& text, double left, double width, TAlignment alignment,
                        const QString& mask = {})
    {
        auto* expr = control<TRpExpr>(parent, left, width, alignment);
        expr->setExpression(text);
        expr->setMask(mask);
        return expr;
    }

    void build()
    {
        TRpBand* header = band(QStringLiteral("PageHeader"), TRpBandType::rbPageHeader, 60);
        control<TRpLabel>(header, 0, 1000)->setCaption(QStringLiteral("Orders by city"));
        auto* pageNumber = control<TRpSysData>(header, 1500, 400, TAlignment::taRightJustify);
        pageNumber->setData(TRpSysDataType::rpsPageNumber);
        TRpBand* footer = band(QStringLiteral("PageFooter"), TRpBandType::rbPageFooter, 60);
        expression(footer, QStringLiteral("'Page '+STR(PAGENUMBER)"), 1500, 400, TAlignment::taRightJustify);

        auto* city = band<TRpGroup>(QStringLiteral("CityGroup"), TRpBandType::rbGroupHeader, 55);
        city->setExpression(QStringLiteral("Orders.CITY"));
        field(city, QStringLiteral("CITY"), 0, 800);
        TRpBand* cityFooter = band(QStringLiteral("CityFooter"), TRpBandType::rbGroupFooter, 55);
        city->setFooterBand(cityFooter);
        expression(cityFooter, QStringLiteral("SUM(Orders.AMOUNT)"), 1400, 500, TAlignment::taRightJustify,
                   QStringLiteral("#,##0.00"))
            ->setResetAfterPrint(true);

        TRpBand* detail = band(QStringLiteral("Detail"), TRpBandType::rbDetail, 50);
        field(detail, QStringLiteral("ID"), 0, 200, TAlignment::taRightJustify);
        field(detail, QStringLiteral("CITY"), 250, 300);
        field(detail, QStringLiteral("CUSTOMER"), 600, 500);
        field(detail, QStringLiteral("ORDER_DATE"), 1150, 250);
        field(detail, QStringLiteral("AMOUNT"), 1450, 450, TAlignment::taRightJustify, QStringLiteral("#,##0.00"));

        TRpBand* summary = band(QStringLiteral("Summary"), TRpBandType::rbSummary, 60);
        expression(summary, QStringLiteral("COUNT"), 0, 500, TAlignment::taLeftJustify);
        expression(summary, QStringLiteral("SUM(Orders.AMOUNT)"), 1400, 500, TAlignment::taRightJustify,
                   QStringLiteral("#,##0.00"));
    }

    TComponent m_root;
    TReport* m_report;
    TQuery* m_query;
    int m_controls = 0;
};


} // namespace benchorders
