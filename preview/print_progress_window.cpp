/*
 * Builds the application-modal printing progress dialog over a page sink and keeps its label and
 * bar in step with the sink's signals. The Cancel button, Escape and the close box all reach
 * cancel, which flags the window, cancels the sink and stops any statement still running.
 */
#include "preview/print_progress_window.h"

#include "data/statement_cancel.h"
#include "preview/generation_progress.h"
#include "engine/sink/rp_printer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrintProgress::TfrmPrintProgress(TRpPrinter& sink, QWidget* parent) : QDialog(parent), m_sink(sink)
{
    setObjectName(QStringLiteral("frmPrintProgress"));
    setWindowTitle(QStringLiteral("Printing progress"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QLabel(this);
    m_pages->setObjectName(QStringLiteral("PagesPrinted"));
    layout->addWidget(m_pages);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 100);
    m_progress->setMinimumWidth(280);
    layout->addWidget(m_progress);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmPrintProgress::cancel);
    layout->addWidget(buttons);

    // The same lambda fills the label with Page 0 before anything arrives and then follows each
    // page count the sink reports.
    const auto showPages = [this](int pages) { m_pages->setText(QStringLiteral("Page %1").arg(pages)); };
    showPages(0);
    connect(&m_sink, &TRpPrinter::pagesAvailableChanged, this, showPages);
    connect(&m_sink, &TRpPrinter::progressChanged, this, [this](int percent) {
        generationprogress::show(*m_progress, percent, m_sink.state() == TRpPrinterState::Busy);
    });
}

int TfrmPrintProgress::progress() const
{
    return m_progress->value();
}

QString TfrmPrintProgress::pageText() const
{
    return m_pages->text();
}

void TfrmPrintProgress::cancel()
{
    m_cancelled = true;
    m_sink.cancel();
    statementcancel::cancelRunning();
}

// Not calling QDialog::reject keeps Escape and the close box from hiding the dialog; they cancel
// like the button instead.
void TfrmPrintProgress::reject()
{
    cancel();
}
