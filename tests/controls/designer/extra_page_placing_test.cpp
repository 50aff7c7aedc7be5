// The barcode, the rotated label and the table controls placed from the palette page
// "Extra" by clicking their button and then the band, as a person does; saved from the
// design window in both report formats and opened again.
#include "main_window_fixture.h"

#include "controls/rp_barcode.h"
#include "controls/rp_graphic_table.h"
#include "controls/rp_rotated_label.h"
#include "core/property_access.h"
#include "workspace/component_palette.h"
#include "workspace/palette_page.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>

namespace {

// Drives the main window with real mouse clicks; SetUp opens a report, and every test then works
// in that design window.
class ExtraPagePlacing : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        design = openReport();
    }

    // Clicks the tab of the "Extra" page, then the class's button.
    void choose(const QString& className)
    {
        // A failed ASSERT here ends only this helper, not the test, so the test's own later checks
        // report what went wrong.
        TVelComponentPalette* palette = window->componentPalette();
        TVelVCLBar* page = palette->page(QStringLiteral("Extra"));
        ASSERT_TRUE(page);
        QToolButton* button = page->buttonOf(className);
        ASSERT_TRUE(button) << className.toStdString() << " is not on the Extra page";
        QTabBar* tabs = palette->tabs()->tabBar();
        // The page's tab is clicked first so that its button is on the current page when it is
        // clicked.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(palette->tabs()->indexOf(page)).center());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    void clickOnDetail(QPoint inside)
    {
        // The point is given relative to the detail band; adding the band's offset in the report
        // turns it into a surface position. Processing events lets the placement finish before the
        // test looks for the control.
        QTest::mouseClick(design->surface(), Qt::LeftButton, {}, designgeometry::offsetInReport(detail) + inside);
        QCoreApplication::processEvents();
    }

    // Every published value of the component by path, as the file formats write them.
    static QStringList values(QObject* component)
    {
        QStringList result;
        // Object-kind properties are skipped, so nested objects are not compared here. The list
        // keeps the order from props::published, so comparing two lists also compares their order.
        for (const QMetaProperty& property : props::published(component->metaObject()))
            if (props::kindOf(property) != props::Kind::Object)
                result.append(QString::fromLatin1(property.name()) + QLatin1Char('=')
                              + props::getText(component, QString::fromLatin1(property.name())));
        return result;
    }

    TVelDesignWindow* design = nullptr;
};

// Each class is placed at (37, 21) in the detail band and must come out at its default size. A
// header is moved down onto the band's bottom edge: on a band 100 high, its top is 100 − 20 = 80.
TEST_F(ExtraPagePlacing, EachControlIsPlacedAtItsNewSizeAndUndone)
{
    struct Case {
        const char* className;
        QSize size;
        bool onBandBottom; // a table header sits on its band's bottom edge
    };
    const Case cases[] = {
        {"TRpBarcode", {120, 20}, false}, {"TRpRLabel", {100, 25}, false}, {"TRpHeader", {100, 20}, true},
        {"TRpLine", {100, 20}, false},    {"TRpFooter", {100, 20}, false},
    };
    for (const Case& c : cases) {
        const QString className = QString::fromLatin1(c.className);
        SCOPED_TRACE(c.className);
        choose(className);
        clickOnDetail({37, 21});
        // The new control is looked up by its class name without the leading "T", for example
        // "RpBarcode" for "TRpBarcode". That name is free on every pass because the undo at the
        // end of the previous pass removed the earlier control.
        auto* placed = qobject_cast<TControl*>(design->document()->findComponent(className.mid(1)));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(QString::fromLatin1(placed->metaObject()->className()), className);
        EXPECT_EQ(placed->bounds().size(), c.size);
        const int top = c.onBandBottom ? placed->parentControl()->height() - c.size.height() : 21;
        EXPECT_EQ(placed->bounds().topLeft(), QPoint(37, top));
        // Placing the control is a single undo step, so one undo must remove it completely.
        design->undoStack()->undo();
        EXPECT_EQ(design->document()->findComponent(className.mid(1)), nullptr);
    }
}

// A table, a barcode and a turned label set up on the report keep every value through a
// save and a new opening, in the text and in the binary format.
TEST_F(ExtraPagePlacing, PlacedControlsKeepTheirValuesThroughBothFileFormats)
{
    // The four points are far enough apart that each click lands on the empty band and not on a
    // control placed before it.
    const std::pair<const char*, QPoint> placings[] = {
        {"TRpHeader", {20, 10}}, {"TRpLine", {20, 60}}, {"TRpBarcode", {200, 10}}, {"TRpRLabel", {400, 10}}};
    for (const auto& [className, point] : placings) {
        choose(QString::fromLatin1(className));
        clickOnDetail(point);
    }
    auto* header = qobject_cast<TRpHeader*>(design->document()->findComponent(u"RpHeader"));
    auto* line = qobject_cast<TRpLine*>(design->document()->findComponent(u"RpLine"));
    auto* code = qobject_cast<TRpBarcode*>(design->document()->findComponent(u"RpBarcode"));
    auto* label = qobject_cast<TRpRLabel*>(design->document()->findComponent(u"RpRLabel"));
    ASSERT_TRUE(header && line && code && label);
    header->setColumns(QStringLiteral("20;60"));
    header->setHeaderStyle(TRpHeaderStyle::hsColor);
    header->setHeaderColor(clYellow);
    header->lineVertPen()->setWidth(3);
    // The link from the line to the header is made after both controls exist, and it is checked on
    // its own after reopening.
    line->setHeader(header);
    line->setColumnLeft(7);
    code->setBarCodeType(TBarCodeType::ITF14);
    code->setText(QStringLiteral("1234567890123"));
    code->setClearZone(false);
    code->setBarColor(clNavy);
    label->setCaption(QStringLiteral("Sideways"));
    label->setAngle(270);
    label->setOutLine(true);
    label->setOutLineFillColor(clLime);
    label->setTransparent(false);

    // The values are taken before the first save, so both formats are compared against the same
    // lists, in the same order as the controls.
    const QList<QObject*> controls{header, line, code, label};
    QList<QStringList> before;
    for (QObject* control : controls)
        before.append(values(control));
    for (const char* extension : {"vtx", "vrp"}) {
        SCOPED_TRACE(extension);
        const QString file = dir.filePath(QStringLiteral("extra.") + QString::fromLatin1(extension));
        ASSERT_TRUE(design->saveToFile(file)) << messages.join(QLatin1Char('\n')).toStdString();
        // Each file is opened into a fresh document, so no value can carry over from the design
        // window.
        TfrmVelDesign opened;
        ASSERT_TRUE(opened.loadFromFile(file)) << opened.lastError().toStdString();
        for (qsizetype i = 0; i < controls.size(); ++i) {
            QObject* again = opened.findComponent(controls[i]->objectName());
            ASSERT_TRUE(again) << controls[i]->objectName().toStdString();
            EXPECT_EQ(values(again), before[i]) << controls[i]->objectName().toStdString();
        }
        auto* lineAgain = qobject_cast<TRpLine*>(opened.findComponent(u"RpLine"));
        ASSERT_TRUE(lineAgain);
        // The reopened line must point at the reopened header and not just hold a matching name.
        // Its pen width is then read through that link by a dotted path.
        EXPECT_EQ(lineAgain->header(), opened.findComponent(u"RpHeader"));
        EXPECT_EQ(props::getText(lineAgain->header(), u"LineVertPen.Width"), QStringLiteral("3"));
    }
}

} // namespace
