// TVelEtikInfo: one label sheet definition. Lengths are whole tenths of a millimetre. In
// the definitions file a definition is one entry of its group's section: the id as key,
// and "paper;top;left;width;pitch;height;columns;rows;name" as value.
#pragma once

#include <QString>
#include <QUuid>

struct TVelEtikInfo {
    QUuid id;
    int paperSize = 9;  // the report engine's paper size ordinal (1 Letter ... 27 Custom)
    QString name;
    int top = 0;
    int left = 0;
    int width = 0;
    int pitch = 0;      // left edge of one label to the left edge of the next
    int columns = 0;
    int rows = 0;
    int height = 0;     // also the distance between rows

    bool operator==(const TVelEtikInfo&) const = default;
};

namespace etikinfo {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
QString idText(const QUuid& id);

// The value of a definition's entry.
QString entryValue(const TVelEtikInfo& info);

// A definition from its entry; numbers that do not read are 0, and a name is cut at a
// ";". The name may be missing.
TVelEtikInfo fromEntry(const QString& key, const QString& value);

// A paper size's width and height in millimetres (0 x 0 for Custom and unknown sizes).
struct PaperMillimetres {
    double width = 0;
    double height = 0;
};
PaperMillimetres paperMillimetres(int paperSize);

// Whether the labels fit on the sheet: the columns and rows from the top left space,
// within the paper; the reason when they do not (empty when they fit or the paper has no
// known size).
QString fitProblem(const TVelEtikInfo& info);

} // namespace etikinfo
