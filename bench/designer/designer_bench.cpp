// Designer benchmark, offscreen: a report of 1,000 labels on 20 bands. Prints the
// median processor and wall time of opening and first painting it, of one mouse-move
// step of a 100-control selection with its repaint, of select-all plus align-left, of
// placing a label chosen on the palette with its first paint, of a caption edit typed
// into the control editors with its repaint, and checks that 100
// undo/redo round trips leave the saved file byte-identical.
#include "bench/common/bench_timing.h"
#include "design/design_geometry.h"
#include "design/design_surface.h"
#include "design/design_window.h"
#include "design/design_workspace.h"
#include "design/selection_list.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchtiming::Sample;
using benchtiming::measure;
using benchtiming::report;

constexpr int kBands = 20;
constexpr int kPerBand = 50;
constexpr int kRuns = 5;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void buildReport(const QString& path)
{
    TVelDesignWindow window;
    TReport* report = window.report();
    report->page()->setPaperSize(TRpPaperSize::Custom);
    report->page()->setNativeValue(TRpPage::WidthValue, 2100);
    report->page()->setNativeValue(TRpPage::LengthValue, kBands * 560 + 400);
    for (int b = 0; b < kBands; ++b) {
        TRpBand* band = rpNewBand(window.document(), report, QStringLiteral("Band%1").arg(b + 1),
                                  TRpBandType::rbDetail, 560);
        for (int i = 0; i < kPerBand; ++i) {
            auto* label = new TRpLabel(window.document());
            label->setNameUnchecked(QStringLiteral("L%1_%2").arg(b + 1).arg(i + 1));
            label->setCaption(QStringLiteral("Field %1").arg(i + 1));
            label->setParentControl(band);
            label->setBounds(10 + (i % 10) * 70, 8 + (i / 10) * 40, 64, 18);
        }
    }
    window.saveToFile(path);
}

// Stands in for the main window: a palette class stays chosen until it is placed.
class PaletteWorkspace : public IVelWorkspace {
public:
    void designWindowOpened(TVelDesignWindow*) override {}
    void designWindowActivated(TVelDesignWindow*) override {}
    void designWindowDestroyed(TVelDesignWindow*) override {}
    void refreshCommands() override {}
    void documentCaptionChanged(TVelDesignWindow*) override {}
    void forgetRecentReport(const QString&) override {}
    void rememberRecentReport(const QString&) override {}
    int designWindowTop() const override { return 60; }
    QString chosenPaletteClass() const override { return chosen; }
    void paletteClassPlaced() override { chosen.clear(); }

    QString chosen;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    classregistration::registerStorableClasses();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.vrp"));
    buildReport(path);

    std::vector<Sample> open;
    for (int run = 0; run < kRuns; ++run) {
        open.push_back(measure([&] {
            TVelDesignWindow window;
            window.loadFromFile(path);
            window.show();
            window.surface()->grab(QRect(QPoint(), window.surface()->size()));
        }));
    }
    report("open and first paint, 1,000 controls", open, 300);

    TVelDesignWindow window;
    window.loadFromFile(path);
    window.show();
    QTest::qWait(10);
    QList<TControl*> controls = designgeometry::printableControls(window.report());

    std::vector<Sample> align;
    for (int run = 0; run < kRuns; ++run) {
        align.push_back(measure([&] {
            window.selectAll();
            window.align(0);
        }));
        window.undoStack()->undo();
    }
    report("select all + align left, 1,000 controls", align, 100);

    // A selection of 100 controls dragged by the mouse, one repaint per step.
    window.selectControls(controls.mid(0, 100));
    QWidget* surface = window.surface();
    const QPoint start = designgeometry::offsetInReport(controls.first()) + QPoint(3, 3);
    QTest::mousePress(surface, Qt::LeftButton, {}, start);
    QTest::mouseMove(surface, start + QPoint(4, 0));
    surface->repaint();
    std::vector<Sample> steps;
    for (int step = 1; step <= 30; ++step) {
        steps.push_back(measure([&] {
            QTest::mouseMove(surface, start + QPoint(4 + step, step % 7));
            surface->repaint();
        }));
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, start + QPoint(34, 2));
    report("one mouse-move step of 100 controls + repaint", steps, 16);

    // A label chosen on the palette and placed by a click on a band, painted at once.
    PaletteWorkspace workspace;
    setVelWorkspace(&workspace);
    const QPoint spot = designgeometry::offsetInReport(controls.last()) + QPoint(0, 22);
    std::vector<Sample> placing;
    for (int run = 0; run < 30; ++run) {
        workspace.chosen = QStringLiteral("TRpLabel");
        placing.push_back(measure([&] {
            QTest::mouseClick(surface, Qt::LeftButton, {}, spot);
            surface->repaint();
        }));
        window.undoStack()->undo();
    }
    setVelWorkspace(nullptr);
    report("placing a palette label + first paint", placing, 20);

    // One keystroke in the caption editor: an undoable edit of the label's caption,
    // repainted at once (the strip's own reload is measured by the properties bench).
    auto* typed = qobject_cast<TRpLabel*>(controls.at(controls.size() / 2));
    std::vector<Sample> typing;
    for (int key = 0; key < 30; ++key) {
        typing.push_back(measure([&] {
            window.editInPlace({typed}, [&] {
                window.editProperties(QStringLiteral("Change Caption"), {typed}, {QStringLiteral("Caption")},
                                      [&] { typed->setCaption(typed->caption() + QLatin1Char('x')); });
            });
            surface->repaint();
        }));
    }
    report("typing a caption character + repaint", typing, 16);

    window.saveToFile(path);
    const QByteArray saved = readAll(path);
    window.selectAll();
    window.align(5);
    window.moveSelectionBy(3, 0);
    // Round trips between the saved state and the newest edit, ending at the saved state.
    QUndoStack* stack = window.undoStack();
    const int savedIndex = stack->cleanIndex();
    for (int round = 0; round < 100; ++round) {
        stack->setIndex(savedIndex);
        stack->setIndex(stack->count());
    }
    stack->setIndex(savedIndex);
    const QString again = folder.filePath(QStringLiteral("again.vrp"));
    window.saveToFile(again);
    const bool identical = readAll(again) == saved;
    std::printf("100 undo/redo round trips, saved file byte-identical: %s\n", identical ? "yes" : "NO");
    return identical ? 0 : 1;
}
