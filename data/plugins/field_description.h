// The field list a design window offers for its datasets, built from the field objects,
// the field definitions and the field description file ("Velmor.FDX"): one entry per
// line, "-" lines as headings, "key|caption" lines as captions of fields.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TComponent;
class TDataSet;

// An entry's text is "Dataset.FIELD", or "caption|Dataset.FIELD" when the field
// description file gives the field a caption, or a heading's text.
struct TFieldDescEntry {
    QString text;
    TDataSet* dataSet = nullptr; // none for a heading

    // What a list shows: the text before the first "|", or the whole text.
    QString caption() const;
    // What is stored or inserted: the text after the first "|", or the whole text.
    QString value() const;
};

namespace fielddescriptions {

// The file's lines; a missing or unreadable file gives none.
QStringList readLines(const QString& fileName);
// The file to use: the name given, else the same name in the program's folder; empty
// when neither exists.
QString locate(const QString& fileName);

// The entries for one dataset. `designWindow` decides how the dataset is named (its own
// name when the window owns it, else "<owner>.<name>"). Messages ("Invalid Field [%s]
// in %s", "Exception on init of dataset : ") go to the message display.
QList<TFieldDescEntry> entriesFor(TDataSet* dataSet, const TComponent* designWindow);

} // namespace fielddescriptions
