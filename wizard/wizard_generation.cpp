/*
 * Turns the wizard's choices into components of a design document. generate sets up the page,
 * creates the dataset (a TTable or a TQuery) and its data source, and then the detail band. For a
 * list report it goes on to the optional group bands, the page-header title, the column header and
 * the frame. A local Builder carries the document, choices, metrics and string-field sizes, and
 * creates each component under the designer's next default name. The layout helpers place controls
 * left to right from kMargin and grow each band's height as rows are added.
 */
#include "wizard/wizard_generation.h"

#include "controls/rp_graphic_table.h"
#include "core/font.h"
#include "core/strings.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data/params.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kMargin = 2;     // pixels between the band's edge and the first control
constexpr int kFieldGap = 10;  // pixels between two controls of a row
constexpr int kTitleSize = 18;

// Builds the style set from the three flags alone and sets it, so the font gets exactly the chosen
// styles and none it had before.
void applyFont(TFont& font, const TWizardFont& choice)
{
    font.setName(choice.name);
    font.setSize(choice.size);
    TFontStyles style;
    if (choice.bold)
        style |= TFontStyle::fsBold;
    if (choice.italic)
        style |= TFontStyle::fsItalic;
    if (choice.underline)
        style |= TFontStyle::fsUnderline;
    font.setStyle(style);
}

// Components of the new report, named as the designer names what it places.
class Builder {
public:
    Builder(TfrmVelDesign& document, const TWizardChoices& choices, const TWizardMetrics& metrics,
            const QHash<QString, int>& stringSizes)
        : m_document(document), m_choices(choices), m_metrics(metrics), m_sizes(stringSizes)
    {
    }

    // Each component is constructed on the document and named with the next default name for its
    // class name, set without the usual name check.
    template <class T>
    T* create()
    {
        auto* component = new T(&m_document);
        component->setNameUnchecked(names::defaultName(&m_document, component->className()));
        return component;
    }

    TRpBand* band(TRpBandType type)
    {
        return rpNewBand(&m_document, m_document.report(), names::defaultName(&m_document, u"TRpBand"), type, 0);
    }

    // Every label-like control is parented to the band, transparent and placed at the pixel bounds
    // the caller gives.
    template <class Label>
    Label* label(TRpCustomBand* band, int x, int y, int width, int height, const TWizardFont& font)
    {
        auto* label = create<Label>();
        label->setParentControl(band);
        applyFont(*label->font(), font);
        label->setTransparent(true);
        label->setBounds(x, y, width, height);
        return label;
    }

    // Width in pixels: the field's string size in characters, or ten, times the fields font's
    // character width.
    int width(const QString& field) const { return wizardgen::fieldWidth(m_sizes, field, m_metrics.charWidth); }

    void growBand(TRpCustomBand* band, int by) { band->setHeight(band->height() + by); }

    TfrmVelDesign& m_document;
    const TWizardChoices& m_choices;
    const TWizardMetrics& m_metrics;
    const QHash<QString, int>& m_sizes;
};

TDataSet* createDataSet(Builder& b, TDataSet* browse)
{
    const TWizardChoices& choices = b.m_choices;
    // Mailing labels never group, even when a group field is set.
    const bool grouped = !choices.groupField.isEmpty() && !choices.mailingLabels;
    if (choices.useQuery) {
        auto* query = b.create<TQuery>();
        query->setDatabaseName(choices.databaseName);
        // The statement is wrapped for ordering only when grouping and the group field's result
        // column is known (from 1); with column 0 the SQL is kept as given.
        const bool ordered = grouped && choices.groupColumn > 0;
        query->sql()->setText(ordered ? wizardgen::orderedSql(choices.sql, choices.groupColumn) : choices.sql);
        auto* source = qobject_cast<TQuery*>(browse);
        // Copies each parameter of the wizard's browse query into the generated query's parameter
        // of the same name. Names the new query lacks are skipped, and nothing is copied when
        // browse is null or not a TQuery.
        for (int i = 0; source && i < source->params()->count(); ++i) {
            const TParam* from = source->params()->param(i);
            if (TParam* to = query->params()->findParam(from->name()))
                to->assign(*from);
        }
        return query;
    }
    auto* table = b.create<TTable>();
    table->setDatabaseName(choices.databaseName);
    table->setIndexName(choices.indexName);
    table->setTableName(choices.tableName);
    if (grouped) {
        // The group's records must come together: the group field orders them first, the
        // chosen index's fields then keep its order within each group.
        QStringList order{choices.groupField};
        // Example: group field "City" and index fields "Name", "city", "Zip" give "City;Name;Zip";
        // the case-insensitive compare drops the index's own copy of the group field.
        for (const QString& field : choices.indexFields)
            if (field.compare(choices.groupField, Qt::CaseInsensitive) != 0)
                order << field;
        table->setIndexFieldNames(order.join(u';'));
    }
    return table;
}

// The expression naming a field of the dataset; the brackets take any field name.
QString fieldReference(const TDataSet* dataSet, const QString& field)
{
    return QStringLiteral("[%1.%2]").arg(dataSet->name(), field);
}

// Lets the footer sum sit under the printed column of its field; null when no detail text is bound
// to that field.
const TRpDBText* detailTextOf(TRpBand* detail, const QString& field)
{
    for (TControl* child : detail->controls())
        if (auto* text = qobject_cast<TRpDBText*>(child); text && text->dataField() == field)
            return text;
    return nullptr;
}

// The group footer: the sum under the column of its field (after a "Total" caption when
// there is room before it), or after the caption when the field is not printed.
void groupFooter(Builder& b, TRpGroup* group, TDataSet* dataSet, TRpBand* detail)
{
    const TWizardChoices& choices = b.m_choices;
    TRpBand* footer = b.band(TRpBandType::rbGroupFooter);
    group->setFooterBand(footer);
    applyFont(*footer->font(), choices.fieldsFont);
    const int h = b.m_metrics.textHeight;
    b.growBand(footer, h + 4);
    // The "Total" caption is given room for eight characters of the fields font.
    const int captionWidth = 8 * b.m_metrics.charWidth;
    const TRpDBText* column = detailTextOf(detail, choices.sumField);
    const int x = column ? column->left() : kMargin + captionWidth + kFieldGap;
    const int w = column ? column->width() : b.width(choices.sumField);
    // Example at charWidth 7: a column at x 100 leaves 100-2-10 = 88 pixels, at least 21, so a
    // 56-pixel caption fits; a column at x 20 leaves 8 and gets no caption. An unprinted field
    // sits at x 2+56+10 = 68, which leaves exactly 56.
    if (x - kMargin - kFieldGap >= 3 * b.m_metrics.charWidth) {
        auto* caption = b.label<TRpLabel>(footer, kMargin, kMargin, std::min(captionWidth, x - kMargin - kFieldGap), h,
                                          choices.fieldsFont);
        caption->setCaption(QObject::tr("Total"));
    }
    auto* sum = b.label<TRpExpr>(footer, x, kMargin, w, h, choices.fieldsFont);
    sum->setExpression(QStringLiteral("SUM(%1)").arg(fieldReference(dataSet, choices.sumField)));
    // The sum resets after it prints, so each group's footer totals that group's records.
    sum->setResetAfterPrint(true);
}

// A group over the group field: its header shows the field's value in the caption font,
// again at the top of a page the group goes on to.
void groupBands(Builder& b, TDataSet* dataSet, TRpBand* detail)
{
    const TWizardChoices& choices = b.m_choices;
    auto* group = rpNewBand<TRpGroup>(&b.m_document, b.m_document.report(),
                                      names::defaultName(&b.m_document, u"TRpGroup"), TRpBandType::rbGroupHeader, 0);
    // The group breaks on the group field's value, referenced as [DataSet.Field].
    group->setExpression(fieldReference(dataSet, choices.groupField));
    group->setReprintOnNewPage(true);
    applyFont(*group->font(), choices.captionFont);
    const int ch = b.m_metrics.captionHeight;
    b.growBand(group, ch + 4);
    auto* value = b.label<TRpDBText>(group, kMargin, kMargin, b.width(choices.groupField), ch, choices.captionFont);
    value->setDataSet(dataSet);
    value->setDataField(choices.groupField);
    // The footer band is made only when a sum field is chosen.
    if (!choices.sumField.isEmpty())
        groupFooter(b, group, dataSet, detail);
}

// One row of controls after another, wrapping when a control would reach the band's edge.
template <class Place>
void layoutRow(Builder& b, TRpBand* band, int rowHeight, const Place& place)
{
    int x = kMargin;
    int y = kMargin;
    for (const QString& field : b.m_choices.fields) {
        const int w = b.width(field);
        // Example: band width 500, x at 420 and an 80-pixel field: 420+80 = 500 reaches 498, so
        // the field moves to x 2 on the next row, rowHeight + 2 lower, and the band grows by that
        // much.
        if (x + w >= band->width() - kMargin) {
            x = kMargin;
            y += rowHeight + 2;
            b.growBand(band, rowHeight + 2);
        }
        place(field, x, y, w);
        x += w + kFieldGap;
    }
}

void columnHeaderLayout(Builder& b, TRpBand* band)
{
    const int ch = b.m_metrics.captionHeight;
    // The first row's height is added here; layoutRow adds caption height + 2 for each further
    // row.
    b.growBand(band, kMargin + ch + 2);
    layoutRow(b, band, ch, [&](const QString& field, int x, int y, int w) {
        b.label<TRpLabel>(band, x, y, w, ch, b.m_choices.captionFont)->setCaption(field);
    });
}

void detailRowLayout(Builder& b, TRpBand* band, TDataSet* dataSet)
{
    const int h = b.m_metrics.textHeight;
    b.growBand(band, h + 4);
    layoutRow(b, band, h, [&](const QString& field, int x, int y, int w) {
        auto* text = b.label<TRpDBText>(band, x, y, w, h, b.m_choices.fieldsFont);
        text->setDataSet(dataSet);
        text->setDataField(field);
    });
}

void verticalLayout(Builder& b, TRpBand* band, TDataSet* dataSet, bool captions)
{
    const TWizardMetrics& m = b.m_metrics;
    // With captions a row is as tall as the taller of the two fonts; mailing labels, without
    // captions, use the fields font height.
    const int row = captions ? std::max(m.textHeight, m.captionHeight) : m.textHeight;
    b.growBand(band, row + 4);
    int longest = 0;
    for (const QString& field : b.m_choices.fields)
        longest = std::max(longest, int(field.size()));
    // Example: longest name of 8 characters at captionCharWidth 7 puts the data at (8+3)*7 = 77;
    // the caption spans x 2 to 63 (width 77-2-14), the colon sits at 63, one character wide,
    // leaving one character before the data.
    const int dataX = captions ? (longest + 3) * m.captionCharWidth : kMargin;
    int y = kMargin;
    for (const QString& field : b.m_choices.fields) {
        if (captions) {
            const TWizardFont& font = b.m_choices.captionFont;
            b.label<TRpLabel>(band, kMargin, y, dataX - kMargin - 2 * m.captionCharWidth, row, font)->setCaption(field);
            auto* colon = b.label<TRpLabel>(band, dataX - 2 * m.captionCharWidth, y, m.captionCharWidth, row, font);
            colon->setNameUnchecked(QString());
            colon->setCaption(QStringLiteral(":"));
        }
        auto* text = b.label<TRpDBText>(band, dataX, y, b.width(field), row, b.m_choices.fieldsFont);
        text->setDataSet(dataSet);
        text->setDataField(field);
        y += row + 2;
        // Each field adds its row plus a 2-pixel gap to the band, after the first row added before
        // the loop.
        b.growBand(band, row + 2);
    }
}

void titleBand(Builder& b)
{
    // The page header is created even without a title; it is then left as created.
    TRpBand* header = b.band(TRpBandType::rbPageHeader);
    if (b.m_choices.title.isEmpty())
        return;
    TWizardFont font = b.m_choices.captionFont;
    // The title uses the caption font at a fixed 18 points, the size titleHeight is measured at.
    font.size = kTitleSize;
    auto* title = b.create<TRpLabel>();
    title->setParentControl(header);
    applyFont(*title->font(), font);
    title->setBounds(kMargin, kMargin, header->width() - 2 * kMargin, b.m_metrics.titleHeight);
    title->setCaption(b.m_choices.title);
    title->setAlignToBand(true);
    title->setAlignment(TAlignment::taCenter);
    // The header ends 10 pixels below the title.
    header->setHeight(title->top() + title->height() + 10);
}

void frame(Builder& b, TRpBand* columnHeader, TRpBand* detail)
{
    // The column header gets a framed TRpHeader one pixel inside its edges, sent behind the
    // captions; the detail band gets a TRpLine linked to that header through setHeader.
    auto* table = b.create<TRpHeader>();
    table->setParentControl(columnHeader);
    table->setBounds(1, 1, columnHeader->width() - 2, columnHeader->height() - 2);
    table->setLineColors(true);
    table->setLineColor1(clYellow);
    table->setLineVert(false);
    table->frame()->setDrawTop(true);
    table->frame()->setDrawBottom(true);
    table->frame()->setDrawLeft(true);
    table->frame()->setDrawRight(true);
    table->sendToBack();
    auto* line = b.create<TRpLine>();
    line->setParentControl(detail);
    line->setHeader(table);
    // The line stays at least one pixel tall when the detail band is two pixels or less.
    line->setBounds(1, 1, detail->width() - 2, std::max(detail->height() - 2, 1));
    line->sendToBack();
}

void setUpPage(TReport& report, const TWizardChoices& choices)
{
    TRpPage* page = report.page();
    page->setOrientation(choices.portrait ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape);
    page->setTopMargin(choices.topMargin);
    page->setBottomMargin(choices.bottomMargin);
    page->setLeftMargin(choices.leftMargin);
    page->setRightMargin(choices.rightMargin);
    page->setColumnSpace(choices.columnSpace);
    // The page always gets at least one column.
    page->setColumns(std::max(1, choices.columns));
    report.setReportTitle(choices.title);
}

} // namespace

namespace wizardgen {

// Example: "data/customer.db" gives "customer list"; with no dot indexOf returns -1, and left(-1)
// keeps the whole file name.
QString titleForTable(const QString& tableName)
{
    const QString file = QFileInfo(tableName).fileName();
    return QStringLiteral("%1 list").arg(file.left(file.indexOf(u'.')));
}

// Looked up by upper-case name, as stringFieldSizes keys them. Example at charWidth 7: a
// 30-character string field is 210 pixels, a numeric field 70.
int fieldWidth(const QHash<QString, int>& stringSizes, const QString& field, int charWidth)
{
    const auto found = stringSizes.constFind(field.toUpper());
    return (found == stringSizes.cend() ? 10 : *found) * charWidth;
}

QString orderedSql(const QString& sql, int column)
{
    // Example: "select name, city from people order by name;" with column 2 gives "SELECT * FROM
    // (", the statement without its semicolon, ") WIZARD_ROWS ORDER BY 2" on three lines. Trailing
    // semicolons are removed since they would otherwise sit inside the parentheses.
    QString inner = sql.trimmed();
    while (inner.endsWith(u';'))
        inner = inner.chopped(1).trimmed();
    // The closing parenthesis on a line of its own ends a trailing line comment first.
    return QStringLiteral("SELECT * FROM (\n%1\n) WIZARD_ROWS ORDER BY %2").arg(inner).arg(column);
}

// Only string, fixed-char and wide-string fields get an entry, holding their defined size.
QHash<QString, int> stringFieldSizes(const TDataSet& dataSet)
{
    QHash<QString, int> sizes;
    for (const TFieldDef& def : dataSet.fieldDefs()) {
        const TFieldType type = def.dataType;
        if (type == TFieldType::ftString || type == TFieldType::ftFixedChar || type == TFieldType::ftWideString)
            sizes.insert(def.name.toUpper(), def.size);
    }
    return sizes;
}

void generate(TfrmVelDesign& document, const TWizardChoices& choices, const TWizardMetrics& metrics,
              const QHash<QString, int>& stringSizes, TDataSet* browse)
{
    TReport& report = *document.report();
    setUpPage(report, choices);
    Builder b(document, choices, metrics, stringSizes);
    TDataSet* dataSet = createDataSet(b, browse);
    b.create<TDataSource>()->setDataSet(dataSet);
    report.setDataSet(dataSet);

    TRpBand* detail = b.band(TRpBandType::rbDetail);
    applyFont(*detail->font(), choices.fieldsFont);
    if (choices.vertical)
        verticalLayout(b, detail, dataSet, !choices.mailingLabels);
    else
        detailRowLayout(b, detail, dataSet);
    // Mailing labels stop after the detail band: no group, title, column header or frame.
    if (choices.mailingLabels)
        return;
    if (!choices.groupField.isEmpty())
        groupBands(b, dataSet, detail);

    titleBand(b);
    TRpBand* columnHeader = b.band(TRpBandType::rbColumnHeader);
    // A vertical list gets no column captions; the FirstPageHeader option is set instead.
    if (choices.vertical)
        report.setOptions(report.options() | TReportOption::FirstPageHeader);
    else
        columnHeaderLayout(b, columnHeader);
    // The frame comes last because its bounds are taken from the final heights of the column
    // header and the detail band.
    if (choices.framed)
        frame(b, columnHeader, detail);
}

} // namespace wizardgen
