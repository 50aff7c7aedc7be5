// TfrmPreview: the "Print Preview" window over a page sink. It shows the pages as the
// sink reports them, also while the report is still generating, and lets the user page,
// zoom, cancel the generation, print the pages, save them as a prepared report, PDF, PNG
// pages or through an export filter, and load a prepared report file.
#pragma once

#include "preview/preview_dialogs.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;
class TReport;
class TRpPageView;
class TRpExportFilter;
class TRpPrinter;

class TfrmPreview : public QMainWindow {
    Q_OBJECT
public:
    enum class ZoomMode { Fit, Width, Other };

    // The sink must outlive the window. `report`, when given, is the report being run:
    // its printer settings preset the print dialog and its Tag tells whether it was cancelled.
    explicit TfrmPreview(TRpPrinter& sink, TReport* report = nullptr, QWidget* parent = nullptr);
    ~TfrmPreview() override;

    // How the print dialog's choices are written into the report (see previewdialogs).
    void setReportEdit(previewdialogs::ReportEdit edit) { m_reportEdit = std::move(edit); }

    // Shows page `number`; numbers below 1 or beyond the pages generated are ignored.
    void showPage(int number);
    int currentPage() const { return m_page; }
    int pageCount() const;

    // Zoom percentage (2 to 2000; other values are ignored) and the remembered mode.
    void setZoom(int percent);
    int zoom() const;
    ZoomMode zoomMode() const { return m_zoomMode; }
    void zoomToFit();
    void zoomToWidth();

    QString statusText() const;
    QString progressText() const;

    // Generation is about to start: Cancel is offered from now on, also before the first
    // record or page (a report script may take long there). Cancel is offered as well
    // while an export from the window runs the report again.
    void generationStarting();
    // Generation is over (finished, cancelled or failed): printing and saving are offered.
    void generationEnded();

    // The tool bar commands, as the buttons run them.
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount()); }
    void cancelGeneration();
    void printerSetup();
    void print();
    void saveReport();
    void loadReport();

    QAction* action(const QString& objectName) const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    QAction* addCommand(const QString& name, const QString& text, const QString& icon);
    void createStatusBar();
    void pagesArrived(int pages);
    void progressChanged(int percent);
    void updateStatus();
    void updateCommands();
    void applyZoomMode();
    void applyZoom(int percent, ZoomMode mode);
    QSize viewSize() const;
    bool generating() const;
    void saveAs(const QString& fileName, int filterIndex);
    void exportThrough(TRpExportFilter& filter);
    void loadFile(const QString& fileName);

    TRpPrinter& m_sink;
    QPointer<TReport> m_report;
    QScrollArea* m_scrollArea = nullptr;
    TRpPageView* m_view = nullptr;
    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QToolButton* m_cancelButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    int m_page = 0;
    int m_shownProgress = 0;
    bool m_generationStarting = false;
    bool m_exporting = false;
    bool m_exportCancelled = false;
    ZoomMode m_zoomMode = ZoomMode::Fit;
    QString m_printerName;
    previewdialogs::ReportEdit m_reportEdit;
};
