// The export cell store: lines come back in order with the first text of each cell,
// whether the page stayed in memory or went to the temporary file in runs.
#include "engine/export/rp_export_cell_store.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace {

struct Text {
    double x;
    double y;
    QString text;
    int points = 10;
};

// Lines as "line:column=text;..." so a difference shows where it is.
QStringList linesOf(TRpExportCellStore& store, const std::vector<Text>& texts)
{
    for (const Text& text : texts)
        store.add({QFont(QStringLiteral("Liberation Sans"), text.points), Qt::black}, Qt::white, text.text,
                  Qt::AlignLeft, text.y, text.x);
    QStringList lines;
    store.writeLines([&](int line, const std::vector<const TRpExportCellStore::Cell*>& columns, bool) {
        QString written = QString::number(line) + u':';
        for (size_t column = 0; column < columns.size(); ++column) {
            if (!columns[column])
                continue;
            const int points = store.style(columns[column]->style).font.font.pointSize();
            written += QStringLiteral("%1=%2@%3;").arg(column + 1).arg(columns[column]->text).arg(points);
        }
        lines << written;
    });
    return lines;
}

TEST(ExportCellStore, LinesComeInOrderWithTheFirstTextOfEachCell)
{
    // Printed out of order, two texts on one cell, a text left of every column, one above
    // the page, positions that round together.
    const std::vector<Text> texts{
        {300, 200, "b2"},     {100, 200, "a2", 12}, {100, 100, "a1"},  {100.4, 200.2, "late"},
        {0, 300, "no column"}, {200, -5, "above"},  {199.6, 100, "m1"}, {300, 300, "b3", 8},
    };
    TRpExportCellStore store;
    const QStringList lines = linesOf(store, texts);
    EXPECT_EQ(lines, (QStringList{"1:1=a1@10;2=m1@10;", "2:1=a2@12;3=b2@10;", "3:3=b3@8;"}));
    EXPECT_EQ(store.columnCount(), 3);
    EXPECT_FALSE(store.spilled());
}

TEST(ExportCellStore, SpilledPagesGiveTheSameLinesAsPagesKeptInMemory)
{
    // Bands print in rising y, but the texts inside a band come in any order, and some
    // cells are printed twice.
    std::mt19937 random(7);
    std::vector<Text> texts;
    for (int band = 0; band < 400; ++band) {
        for (int control = 0; control < 6; ++control) {
            const double y = 100 + band * 50 + static_cast<int>(random() % 3) * 10;
            const double x = 100 + static_cast<int>(random() % 5) * 300;
            texts.push_back({x, y, QStringLiteral("t%1.%2").arg(band).arg(control), 8 + static_cast<int>(random() % 4)});
        }
    }
    TRpExportCellStore inMemory;
    TRpExportCellStore spilling(4 * 1024);
    const QStringList expected = linesOf(inMemory, texts);
    const QStringList spilled = linesOf(spilling, texts);
    EXPECT_FALSE(inMemory.spilled());
    EXPECT_TRUE(spilling.spilled());
    EXPECT_EQ(spilled, expected);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(expected.first().startsWith(QStringLiteral("1:")));
}

TEST(ExportCellStore, ClearingForgetsThePageAndItsTemporaryFile)
{
    TRpExportCellStore store(1);
    linesOf(store, {{100, 100, "first page"}, {200, 100, "x"}});
    EXPECT_TRUE(store.spilled());
    store.clear();
    EXPECT_FALSE(store.spilled());
    EXPECT_EQ(linesOf(store, {{100, 50, "second page"}}), QStringList{"1:1=second page@10;"});
}

} // namespace
