// The report the wizard generates from its choices: a dataset over a table or a query, its
// data source, the bands and the controls laid out by the arrangement chosen. Positions
// are screen pixels measured with the two fonts of the wizard; the caller measures them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TDataSet;
class TReport;
class TfrmVelDesign;

struct TWizardFont {
    QString name = QStringLiteral("Arial");
    int size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The width of an "X" and the height of "Qpq" in the fields font and in the caption font.
struct TWizardMetrics {
    int charWidth = 7;
    int textHeight = 14;
    int captionCharWidth = 7;
    int captionHeight = 14;
    int titleHeight = 28;   // "Qpq" in the caption font at the title's 18 points
};

struct TWizardChoices {
    bool mailingLabels = false;
    bool useQuery = false;
    QString databaseName;
    QString tableName;
    QString indexName;       // empty: the primary index
    QString sql;
    QStringList indexFields; // the fields the chosen index orders the table by
    QStringList fields;      // the fields to print, in order
    // A list report grouped by one field: a group header with its value, and in the group
    // footer the sum of a numeric field when one is chosen. Empty: no group.
    QString groupField;
    int groupColumn = 0;     // the group field's position in the query's result, from 1
    QString sumField;
    bool vertical = false;   // the arrangement: one field per row
    TWizardFont captionFont;
    TWizardFont fieldsFont;
    QString title;
    bool framed = true;
    int columns = 1;
    double topMargin = 0;    // in the report's units
    double bottomMargin = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    double columnSpace = 0;
    bool portrait = true;
};

namespace wizardgen {

// "%s list" with the table's file name without folder and without all from its first ".".
QString titleForTable(const QString& tableName);

// The width a field takes: its size in characters for a string field, ten characters for
// any other field and for a name the browse dataset does not have.
int fieldWidth(const QHash<QString, int>& stringSizes, const QString& field, int charWidth);

// The statement of the query path with its rows ordered by the result column at
// `column` (from 1): the statement becomes a derived table, so that it may keep its own
// ORDER BY, LIMIT or trailing comment.
QString orderedSql(const QString& sql, int column);

// The string fields of an open dataset with their sizes, keyed by upper-case name.
QHash<QString, int> stringFieldSizes(const TDataSet& dataSet);

// Fills a new document with the report of the choices. `browse` is the wizard's query on
// the query path (its parameters are copied to the generated query), null otherwise.
// `stringSizes` holds the browse dataset's string fields (stringFieldSizes).
void generate(TfrmVelDesign& document, const TWizardChoices& choices, const TWizardMetrics& metrics,
              const QHash<QString, int>& stringSizes, TDataSet* browse);

} // namespace wizardgen
