/*
 * Converts label sheet definitions to and from their entry text, and checks whether a sheet's
 * labels fit on its paper. entryValue and fromEntry use the same nine-field order, so written
 * fields come back in the same places. fitProblem takes the paper's size from paperMillimetres.
 */
#include "labels/etik_info.h"

#include <QStringList>

namespace etikinfo {

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

QString entryValue(const TVelEtikInfo& info)
{
    QString name = info.name;
    // A semicolon in the name would split it into another field on reading, so every one is
    // dropped.
    name.remove(u';');
    return QStringList{QString::number(info.paperSize), QString::number(info.top), QString::number(info.left),
                       QString::number(info.width), QString::number(info.pitch), QString::number(info.height),
                       QString::number(info.columns), QString::number(info.rows), name}
        .join(u';');
}

TVelEtikInfo fromEntry(const QString& key, const QString& value)
{
    const QStringList parts = value.split(u';');
    // A missing field and text that does not read as a number both give 0.
    const auto number = [&parts](int index) { return index < parts.size() ? parts[index].trimmed().toInt() : 0; };
    TVelEtikInfo info;
    info.id = QUuid::fromString(key.trimmed());
    info.paperSize = number(0);
    info.top = number(1);
    info.left = number(2);
    info.width = number(3);
    info.pitch = number(4);
    info.height = number(5);
    info.columns = number(6);
    info.rows = number(7);
    // value() gives an empty name when there are fewer than nine fields; text after a ninth
    // semicolon is left out.
    info.name = parts.value(8);
    return info;
}

PaperMillimetres paperMillimetres(int paperSize)
{
    static const PaperMillimetres kSizes[] = {
        {0, 0},           {215.9, 279.4}, {215.9, 279.4}, {279.4, 431.8}, {431.8, 279.4}, {215.9, 355.6},
        {139.7, 215.9},   {190.5, 254},   {297, 420},     {210, 297},     {210, 297},     {148, 210},
        {250, 354},       {182, 257},     {215.9, 330.2}, {215, 275},     {254, 355.6},   {279.4, 431.8},
        {215.9, 279},     {98.43, 225.4}, {104.8, 241.3}, {114.3, 263.5}, {101.6, 279.4}, {127, 292.1},
        {100, 100},       {100, 100},     {100, 100},     {0, 0},
    };
    // The table is indexed by the paper size ordinal; outside 0 to 27 the size is 0 x 0.
    if (paperSize < 0 || paperSize >= int(std::size(kSizes)))
        return {};
    return kSizes[paperSize];
}

QString fitProblem(const TVelEtikInfo& info)
{
    if (info.columns < 1 || info.rows < 1 || info.width <= 0 || info.height <= 0)
        return QStringLiteral("A label sheet needs at least one column and one row of labels with a width and a height.");
    if (info.columns > 1 && info.pitch < info.width)
        return QStringLiteral("The row width (%1 mm) is smaller than the label width (%2 mm), so the labels would overlap.")
            .arg(info.pitch / 10.0).arg(info.width / 10.0);
    const PaperMillimetres paper = paperMillimetres(info.paperSize);
    // With no known width the paper cannot be checked, so the sheet passes.
    if (paper.width <= 0)
        return {};
    // Example: left 0, 3 columns, pitch 700 and width 700 give (0 + 1400 + 700) / 10 = 210 mm
    // across.
    const double across = (info.left + (info.columns - 1) * info.pitch + info.width) / 10.0;
    const double down = (info.top + info.rows * info.height) / 10.0;
    // A sheet may be up to 0.05 mm over the paper in either direction and still fit.
    if (across > paper.width + 0.05)
        return QStringLiteral("%1 columns of labels need %2 mm across, but the paper is %3 mm wide.")
            .arg(info.columns).arg(across).arg(paper.width);
    if (down > paper.height + 0.05)
        return QStringLiteral("%1 rows of labels need %2 mm down, but the paper is %3 mm high.")
            .arg(info.rows).arg(down).arg(paper.height);
    return {};
}

} // namespace etikinfo
