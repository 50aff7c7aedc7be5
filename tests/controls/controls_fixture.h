// Reports holding the new controls, built in code and run by velmor-run as a user would;
// pages read back as images and barcodes decoded with zbarimg.
#pragma once

#include "support/test_support.h"

#include "controls/rp_barcode.h"
#include "controls/rp_graphic_table.h"
#include "controls/rp_rotated_label.h"
#include "core/strings.h"
#include "document/class_registration.h"
#include "document/vel_application.h"
#include "document/vel_design.h"
#include "engine/rp_new_band.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace controlstest {

inline const QString kRunner = QStringLiteral(VELMOR_BINARY_DIR "/cli/velmor-run");

struct RunResult {
    int exitCode = -1;
    QString err;
};

inline RunResult runRunner(const QStringList& args)
{
    QProcess process;
    process.start(kRunner, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// The symbols zbarimg finds in an image, as "TYPE:data" lines.
inline QStringList decodeSymbols(const QString& image)
{
    QProcess process;
    process.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), image});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The symbols zbarimg finds in an image held in memory.
inline QStringList decodeSymbols(const QImage& image)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("symbols.png"));
    if (!image.save(file))
        return {QStringLiteral("(the image could not be saved)")};
    return decodeSymbols(file);
}

// The bounding box of the pixels darker than mid-grey inside `area`; empty when none.
inline QRect inkBox(const QImage& image, const QRect& area)
{
    QRect box;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest()
    {
        classregistration::registerStorableClasses();
        report = document.report();
        detail = rpNewBand(&document, report, QStringLiteral("Detail"), TRpBandType::rbDetail, 600);
    }
    ~ControlsTest() override { TVelApplication::instance().closeAll(); }

    template <class Control>
    Control* add(TControl* parent, double left, double top, double width, double height)
    {
        auto* control = new Control(&document);
        control->setNameUnchecked(names::defaultName(&document, control->className()));
        control->setParentControl(parent);
        control->size()->setNativeValue(TRpPrintableSize::LeftValue, left);
        control->size()->setNativeValue(TRpPrintableSize::TopValue, top);
        control->size()->setNativeValue(TRpPrintableSize::WidthValue, width);
        control->size()->setNativeValue(TRpPrintableSize::HeightValue, height);
        return control;
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Saves the report and renders its first page to PNG at `dpi` with the runner.
    QImage renderFirstPage(const QString& name, int dpi, RunResult* result = nullptr)
    {
        const QString file = path(name + QStringLiteral(".vtx"));
        EXPECT_TRUE(document.saveToFile(file)) << document.lastError().toStdString();
        const QString pages = path(name + QStringLiteral("-pages"));
        const RunResult run = runRunner({QStringLiteral("--png"), pages, QStringLiteral("--dpi"), QString::number(dpi), file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (result)
            *result = run;
        lastPage = QDir(pages).filePath(QStringLiteral("page-001.png"));
        return QImage(lastPage);
    }

    QTemporaryDir folder;
    TfrmVelDesign document;
    TReport* report;
    TRpBand* detail;
    QString lastPage;
};

} // namespace controlstest
