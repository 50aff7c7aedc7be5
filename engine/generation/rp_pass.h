// One generation pass: turns a report and its open datasets into pages on a page sink,
// or into lines for an export filter. The pass keeps the position of the next band, the
// page and column counters and the flags of the run; every band goes through
// printBand, which owns page and column breaks.
#pragma once

#include "engine/generation/rp_page_geometry.h"
#include "engine/rp_print_context.h"
#include "engine/rp_types.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class TEvDataSet;
class TRpBasePanel;
class TRpCustomController;
class TRpEvaluator;
class TRpFrame;
class TRpGroup;
class TRpPrintable;

struct TRpPassOptions {
    // The sink the pages are drawn on; an export pass may go without one.
    TRpPrinter* sink = nullptr;
    // The filter of an export pass; the pass then only counts (nothing is drawn).
    TRpExportFilter* exportFilter = nullptr;
    // Datasets beyond those the report's document owns (those of linked datamodules).
    QList<TDataSet*> extraDataSets;
    // Evaluates each band's Hint as its print condition (the designer's preview and
    // print commands, and the runner, ask for it).
    bool bandConditions = false;
    // Told the progress of the main dataset: the records done and the percentage, -1 when
    // the dataset cannot count its records.
    std::function<void(int records, int percent)> progress;
    // Asked at every record: true stops the pass as a cancel does (a time limit).
    std::function<bool()> stopRequested;
    // Splits the pages at every new value of this group (a burst): each value after the
    // first starts on a new page, and page numbers start again at 1 there. Told each
    // value's text and the count of its first page among all pages of the pass, before
    // that page starts.
    const TRpGroup* burstGroup = nullptr;
    std::function<void(const QString& value, int firstPage)> burstStarted;
};

enum class TRpPassOutcome {
    Finished,
    Busy,      // another pass of the report was running
    Refused,   // the report's BeforePrint answered false
    Cancelled, // the sink or the pass was cancelled
};

class TRpPass : public TRpPrintContext {
public:
    TRpPass(TReport& report, TRpPassOptions options);
    ~TRpPass() override;
    TRpPass(const TRpPass&) = delete;
    TRpPass& operator=(const TRpPass&) = delete;

    // Runs the whole pass. Dataset and drawing failures propagate as exceptions after the
    // report, its units and the sink's document were put back in order.
    TRpPassOutcome run();
    void cancel() { m_cancelled = true; }
    bool isCancelled() const;

    // --- TRpPrintContext ---
    TReport* report() const override { return &m_report; }
    TRpPrinter* sink() const override;
    bool finalPass() const override { return m_finalPass; }
    TRpExportFilter* exportFilter() const override { return m_options.exportFilter; }
    TRpEvEnvironment* environment() const override { return m_environment.get(); }
    QList<IRpEvDataSet*> evaluatorDataSets() const override { return m_evaluatorDataSets; }
    IRpEvDataSet* evaluatorDataSet(TDataSet* dataSet) const override;
    void registerAggregate(TComponent* master, TRpExpr* expression) override;
    // The page number printed: it starts again at 1 with each part of a burst.
    int pageNumber() const override { return m_pageCount - m_pageNumberBase; }
    int detailNumber() const override;
    int detailCount() const override;
    QDateTime printTime() const override;
    std::optional<double> requestExpansion(TRpCustomBand* band, double extra) override;
    double expansion(const TRpCustomBand* band) const override;

    // --- used by the controllers ---
    void printBand(TRpCustomBand* band);
    // Starts page 1 when no page exists yet.
    void ensurePage();
    bool hasPage() const { return m_currentY >= 0; }
    // Lets pending events run (cancel buttons, the preview).
    void yieldToEvents();
    // The band whose printing tells a controller about a detail record.
    void setNotifyTarget(TRpCustomBand* band, TRpCustomController* controller);
    void setNoForceNewPage() { m_noForceNewPage = true; }
    // Pages started so far in the whole pass.
    int pageCount() const { return m_pageCount; }
    bool isBurstGroup(const TRpGroup* group) const { return group && group == m_options.burstGroup; }
    // The burst group prints its header for a new value: a new page unless this is the
    // first value, with page numbers restarting.
    void startBurstPart(const TRpGroup* group, const QString& value);
    // A count of 0 or less is unknown: the progress then tells records without a percentage.
    void setRecordCount(int count)
    {
        m_recordCountKnown = count > 0;
        m_recordCount = m_recordCountKnown ? count : 1;
    }
    void reportProgress(int detailNumber);
    TRpCustomController* mainController() const { return m_mainController.get(); }
    void enterController(TRpCustomController* controller) { m_running.append(controller); }
    void leaveController() { m_running.removeLast(); }

    // Position of the next band and the page counters, in native units.
    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    int currentColumn() const { return m_currentColumn; }
    double columnTop() const { return m_columnTop; }
    double pageFooterSpace() const { return m_pageFooterSpace; }
    const TRpPageGeometry& geometry() const { return m_geometry; }
    // Room left below the next band's position on the page (or column).
    double spaceLeft() const;

private:
    void start();
    void finish();
    void applySinkSettings();
    void collectDataSets();
    void prepareEnvironment();
    void preparePrintables();
    void unpreparePrintables();
    void prepareBandConditions();

    // A child of a page footer prints as a page footer.
    void printBandAs(TRpCustomBand* band, TRpBandType type);
    bool bandPrintCondition(TRpCustomBand* band);
    void printBandBody(TRpCustomBand* band);
    void breakBeforeBand(TRpCustomBand* band, TRpBandType type);
    bool needsBreakToFit(TRpCustomBand* band) const;
    void checkRoomWhileStarting(TRpCustomBand* band, TRpBandType type);
    void printControls(TRpCustomBand* band, bool firstIteration, bool& allDone);
    void drawBandBackground(TRpCustomBand* band, double height);
    void drawFrame(const TRpFrame& frame, double left, double top, double right, double bottom);
    void notifyController(TRpCustomBand* band);
    double linkedHeight(TRpCustomBand* band) const;

    void columnBreak();
    void newPage();
    void endPage();
    void printPageFooters();
    void printReportControls();
    void setConstant(const QString& name, int value);

    TReport& m_report;
    TRpPassOptions m_options;
    TRpPageGeometry m_geometry;
    std::unique_ptr<TRpEvEnvironment> m_environment;
    std::vector<std::unique_ptr<TEvDataSet>> m_dataSetAdapters;
    QHash<TDataSet*, IRpEvDataSet*> m_adapterOf;
    QList<IRpEvDataSet*> m_evaluatorDataSets;
    std::unique_ptr<TRpCustomController> m_mainController;
    QList<TRpCustomController*> m_running;
    QHash<TRpCustomBand*, TRpCustomController*> m_notifyTargets;
    QHash<const TRpCustomBand*, double> m_expansions;
    // What each control of the band being printed asked for so far.
    QHash<const TRpPrintable*, double> m_controlExpansions;
    const TRpPrintable* m_printingControl = nullptr;
    QHash<TRpCustomBand*, std::shared_ptr<TRpEvaluator>> m_conditions;
    QList<TRpPrintable*> m_printables;

    double m_currentX = 0;
    double m_currentY = -1;
    int m_pageCount = 0;
    // Pages before the current burst part, and whether the next page starts a part.
    int m_pageNumberBase = 0;
    bool m_restartPageNumbers = false;
    int m_burstParts = 0;
    int m_currentColumn = 1;
    double m_columnTop = 0;
    double m_pageFooterSpace = 0;
    int m_recordCount = 1;
    bool m_recordCountKnown = false;
    int m_lastProgress = -1;

    bool m_finalPass = true;
    bool m_cancelled = false;
    bool m_lastPage = false;
    bool m_noForceNewPage = false;
    bool m_newColumnForced = false;
    // Set while a column (or page) is started: the last page's footers, the page header,
    // the column header and reprinted group headers print then, and none may break again.
    bool m_startingColumn = false;
    TRpUnit m_savedUnits = TRpUnit::MM;
};
