// Barcodes and graphic tables edited through the main window's control editors, as a
// person does: the control is clicked on the design surface, then the editors of its
// class are used; every edit is one undo step that gives back all it changed.
#include "editor_fixture.h"

#include "controls/rp_barcode.h"
#include "controls/rp_graphic_table.h"
#include "controls/rp_rotated_label.h"
#include "tests/controls/controls_fixture.h"

#include <QSpinBox>

namespace {

class TableAndBarcodeEditors : public EditorTest {
protected:
    // The item of a drop-down list showing `name`, chosen with the keyboard.
    void chooseNamed(QComboBox* box, const QString& name)
    {
        ASSERT_TRUE(box);
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString() << " is not offered";
        chooseItem(box, index);
    }
};

TEST_F(TableAndBarcodeEditors, EveryBarcodeTypeCanBeChosenInTheTypeList)
{
    auto* code = add<TRpBarcode>(QStringLiteral("Code"), {10, 10, 200, 60});
    struct Case {
        const char* name;
        TBarCodeType type;
    };
    const Case cases[] = {
        {"Interleaved2Of5", TBarCodeType::Interleaved2Of5},
        {"Postnet11", TBarCodeType::Postnet11},
        {"EAN13", TBarCodeType::EAN13},
        {"FIMC", TBarCodeType::FIMC},
        {"QRCode", TBarCodeType::QRCode},
        {"DataMatrix", TBarCodeType::DataMatrix},
        {"PDF417", TBarCodeType::PDF417},
        {"Code39", TBarCodeType::Code39},
        {"Code128", TBarCodeType::Code128},
    };
    click(code);
    for (const Case& c : cases) {
        chooseNamed(widget<QComboBox>("propBarCodeType", "BarCodeType"), QString::fromLatin1(c.name));
        EXPECT_EQ(code->barCodeType(), c.type) << c.name;
        EXPECT_EQ(text(code, "BarCodeType"), QString::fromLatin1(c.name));
    }
    EXPECT_TRUE(window->isModified());
    while (window->undoStack()->canUndo())
        window->undoStack()->undo();
    EXPECT_EQ(code->barCodeType(), TBarCodeType::Code39) << "undo gives back the type the barcode had";
}

TEST_F(TableAndBarcodeEditors, TheTypeListShowsTheTypeOfTheClickedBarcode)
{
    auto* qr = add<TRpBarcode>(QStringLiteral("Qr"), {10, 10, 100, 100});
    auto* ean = add<TRpBarcode>(QStringLiteral("Ean"), {150, 10, 200, 60});
    qr->setBarCodeType(TBarCodeType::QRCode);
    ean->setBarCodeType(TBarCodeType::EAN8);
    click(qr);
    EXPECT_EQ(widget<QComboBox>("propBarCodeType", "BarCodeType")->currentText(), QStringLiteral("QRCode"));
    click(ean);
    EXPECT_EQ(widget<QComboBox>("propBarCodeType", "BarCodeType")->currentText(), QStringLiteral("EAN8"));
}

// A header on the summary band and a line on the detail band with controls at left 10,
// 110 and 60 (in that order): the line's header is chosen in its header list, then
// automatic columns mark a column at each control after the first.
TEST_F(TableAndBarcodeEditors, AutomaticColumnsChangeTheHeaderInOneStepThatUndoGivesBack)
{
    auto* header = add<TRpHeader>(QStringLiteral("Head"), {10, 0, 200, 20}, summary);
    auto* line = add<TRpLine>(QStringLiteral("Row"), {10, 30, 50, 10});
    addLabel(QStringLiteral("A"), {10, 2, 40, 12});
    addLabel(QStringLiteral("B"), {110, 2, 40, 12});
    addLabel(QStringLiteral("C"), {60, 2, 40, 12});

    click(line);
    chooseNamed(widget<QComboBox>("propHeader", "Header"), QStringLiteral("Head"));
    ASSERT_EQ(line->header(), header);
    EXPECT_EQ(line->bounds(), QRect(10, 0, 200, detail->height())) << "the line spans its header on its band";

    const int before = window->undoStack()->count();
    window->undoStack()->setClean();
    click(line, Qt::NoModifier, {150, 30});
    clickButton("propAutoColumns", "AutoColumns");
    EXPECT_EQ(header->columns(), QStringLiteral("23.000;48.000"));
    EXPECT_EQ(window->undoStack()->count(), before + 1);
    EXPECT_TRUE(window->isModified());
    EXPECT_FALSE(line->autoColumns());

    window->undoStack()->undo();
    EXPECT_EQ(header->columns(), QStringLiteral("50"));
    window->undoStack()->redo();
    EXPECT_EQ(header->columns(), QStringLiteral("23.000;48.000"));
}

// Line colours and column colours exclude each other: switching one on in the header's
// editors switches the other off, and its button shows it.
TEST_F(TableAndBarcodeEditors, LineAndColumnColourButtonsSwitchEachOtherOff)
{
    auto* header = add<TRpHeader>(QStringLiteral("Head"), {10, 0, 200, 20}, summary);
    click(header);
    clickButton("propLineColors", "sbLineColors");
    EXPECT_TRUE(header->lineColors());
    clickButton("propColumnColors", "sbColumnColors");
    EXPECT_TRUE(header->columnColors());
    EXPECT_FALSE(header->lineColors());
    EXPECT_FALSE(widget<QToolButton>("propLineColors", "sbLineColors")->isChecked());
    clickButton("propLineColors", "sbLineColors");
    EXPECT_TRUE(header->lineColors());
    EXPECT_FALSE(header->columnColors());
    EXPECT_FALSE(widget<QToolButton>("propColumnColors", "sbColumnColors")->isChecked());
    window->undoStack()->undo();
    EXPECT_TRUE(header->columnColors());
    EXPECT_FALSE(header->lineColors());
}

// The colour buttons the barcode and the rotated label borrow from other controls edit
// their own colours: the barcode's bars and the outlined letters' fill.
TEST_F(TableAndBarcodeEditors, BorrowedColourButtonsEditTheBarAndOutlineFillColours)
{
    auto* code = add<TRpBarcode>(QStringLiteral("Code"), {10, 10, 200, 40});
    auto* label = add<TRpRLabel>(QStringLiteral("Turned"), {250, 10, 100, 25});
    choosers::colorChooser() = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0, 0, 255)); };
    click(code);
    clickButton("propColor", "FontBckColor");
    EXPECT_EQ(text(code, "BarColor"), QStringLiteral("clBlue"));
    EXPECT_EQ(text(code, "Color"), QStringLiteral("clWhite")) << "the spaces keep their colour";
    click(label);
    clickButton("propHeaderColor", "FontBckColor");
    EXPECT_EQ(text(label, "OutLineFillColor"), QStringLiteral("clBlue"));
}

// Typing an angle turns the label; with automatic size on, a quarter turn swaps its
// width and height, and undo gives back the angle and the size together.
TEST_F(TableAndBarcodeEditors, TypingAnAngleTurnsTheLabelAndUndoGivesBackItsSize)
{
    auto* label = add<TRpRLabel>(QStringLiteral("Turned"), {10, 10, 100, 25});
    click(label);
    typeInto(widget<QLineEdit>("propCaption", "edCaption"), QStringLiteral("Quarter turn"));
    clickButton("propAutoSize", "sbAutoSize");
    ASSERT_TRUE(label->autoSize());
    const QSize level = label->bounds().size();
    auto* angle = widget<QSpinBox>("propAngle", "udAngle");
    ASSERT_TRUE(angle);
    typeInto(angle->findChild<QLineEdit*>(), QStringLiteral("90"));
    QTest::keyClick(angle, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->angle(), 90);
    EXPECT_NEAR(label->width(), level.height(), 2);
    EXPECT_NEAR(label->height(), level.width(), 2);
    window->undoStack()->undo();
    EXPECT_EQ(label->angle(), 0);
    EXPECT_EQ(label->bounds().size(), level);
}

// A barcode given its text and type in the editors, saved from the design window and
// printed by the runner, is read back by a scanner as the value typed with its check digit.
TEST_F(TableAndBarcodeEditors, ATypedValueIsPrintedAsTheChosenSymbol)
{
    struct Case {
        const char* type;
        const char* typed;
        const char* read;
    };
    const Case cases[] = {
        {"EAN13", "590123412345", "EAN-13:5901234123457"},
        {"Code39", "VEL-42", "CODE-39:VEL-42"},
        {"QRCode", "Velmor report", "QR-Code:Velmor report"},
    };
    auto* code = add<TRpBarcode>(QStringLiteral("Code"), {10, 10, 300, 100});
    click(code);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        typeInto(widget<QLineEdit>("propCaption", "edCaption"), QString::fromLatin1(c.typed));
        chooseNamed(widget<QComboBox>("propBarCodeType", "BarCodeType"), QString::fromLatin1(c.type));
        const QString file = dir.filePath(QStringLiteral("code.vtx"));
        ASSERT_TRUE(window->saveToFile(file)) << messages.join(QLatin1Char('\n')).toStdString();
        const QString pages = dir.filePath(QStringLiteral("pages-") + QString::fromLatin1(c.type));
        const controlstest::RunResult run = controlstest::runRunner(
            {QStringLiteral("--png"), pages, QStringLiteral("--dpi"), QStringLiteral("300"), file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(controlstest::decodeSymbols(QDir(pages).filePath(QStringLiteral("page-001.png"))),
                  QStringList{QString::fromLatin1(c.read)});
    }
}

} // namespace
