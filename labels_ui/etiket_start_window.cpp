/*
 * Builds the label start dialog: a copies spin box, a miniature of the report's page holding one
 * clickable TEtikShape per label, and OK and Cancel buttons. The constructor sizes the miniature
 * and creates the shapes through layOutShapes, then calls setStartLabel(1) so that every shape
 * starts active. Each shape's clicked signal feeds setStartLabel, which keeps shapes at or after
 * the chosen number active, turns the rest inactive and puts the number in the title. Callers read
 * startLabel() and copies() once exec() returns.
 */
#include "labels_ui/etiket_start_window.h"

#include "core/strings/ui_strings.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"
#include "labels/label_run.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The largest size of the miniature in pixels; the page is scaled until both of its sides fit
// inside these.
constexpr int kSheetWidth = 320;
constexpr int kSheetHeight = 240;
constexpr int kNarrowestWindow = 235;
// If a cell would be narrower or shorter than this many pixels, layOutShapes creates no shapes at
// all.
constexpr int kSmallestCell = 4;

} // namespace

TEtikShape::TEtikShape(int number, QWidget* parent) : QWidget(parent), m_number(number)
{
    setCursor(Qt::PointingHandCursor);
}

void TEtikShape::setActive(bool active)
{
    // Returns early when nothing changes, because setStartLabel calls this on every shape at each
    // click.
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void TEtikShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(m_active ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
    // The half-pixel inset keeps the antialiased one-pixel outline inside the widget instead of
    // half clipped at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (m_active) {
        const QFontMetrics metrics(font());
        // The number is drawn only on active shapes, 4 pixels in from the top left; adding the
        // ascent puts the baseline below that corner.
        painter.drawText(4, 4 + metrics.ascent(), QString::number(m_number));
    }
}

void TEtikShape::mousePressEvent(QMouseEvent* event)
{
    // Only a left click picks a start label.
    if (event->button() == Qt::LeftButton)
        emit clicked(m_number);
}

TfrmEtiket::TfrmEtiket(const TReport& report, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEtiket"));
    m_copies = new QSpinBox(this);
    // At least one copy is always asked for, and at most 999.
    m_copies->setRange(1, 999);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Number of Copys"), this));
    top->addWidget(m_copies);
    top->addStretch();

    m_sheet = new QWidget(this);
    m_sheet->setAutoFillBackground(true);
    m_sheet->setBackgroundRole(QPalette::Mid);
    // Runs before the sheet joins a layout, so that the layout sees the fixed size set here.
    layOutShapes(report);
    auto* sheetRow = new QHBoxLayout;
    sheetRow->addStretch();
    sheetRow->addWidget(m_sheet);
    sheetRow->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LoadUiString(33264), QDialogButtonBox::AcceptRole);
    buttons->addButton(LoadUiString(33266), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(sheetRow);
    layout->addWidget(buttons);
    setMinimumWidth(kNarrowestWindow);
    // Makes every shape active and sets the title, exactly as if label 1 had been clicked.
    setStartLabel(1);
}

// The sheet keeps the page's proportions within 320 x 240 pixels; each label is a shape,
// numbered down each column first.
void TfrmEtiket::layOutShapes(const TReport& report)
{
    const TRpPage* page = report.page();
    // Clamped to 1 so that a zero or negative page size cannot cause a division by zero in the
    // scale below.
    const double width = std::max(1.0, page->nativeValue(TRpPage::WidthValue));
    const double length = std::max(1.0, page->nativeValue(TRpPage::LengthValue));
    // The larger ratio wins, so both sides fit: a page of 595 by 842 gives max(1.86, 3.51), which
    // is 3.51, for a sheet of about 169 by 240 pixels.
    const double scale = std::max(width / kSheetWidth, length / kSheetHeight);
    m_sheet->setFixedSize(std::max(1, int(width / scale)), std::max(1, int(length / scale)));
    const labelsheet::Layout sheet = labelsheet::layout(report);
    // Two pixels are kept back for the margin; 3 columns on a 169-pixel sheet give cells 55 pixels
    // wide.
    const int cellWidth = (m_sheet->width() - 2) / sheet.columns;
    const int cellHeight = (m_sheet->height() - 2) / sheet.rows;
    // A sheet of labels too small to tell apart (a report asking for thousands of columns
    // or rows) shows no shapes rather than tens of thousands of them.
    if (cellHeight < kSmallestCell || cellWidth < kSmallestCell)
        return;
    for (int c = 0; c < sheet.columns; ++c) {
        for (int r = 0; r < sheet.rows; ++r) {
            // Labels are numbered down each column: with 4 rows, the top of the second column is 0
            // + 4 * 1 + 1 = 5.
            auto* shape = new TEtikShape(r + sheet.rows * c + 1, m_sheet);
            // Each cell is one pixel smaller than its step, so a gap shows between neighbouring
            // labels.
            shape->setGeometry(cellWidth * c + 2, cellHeight * r + 2, cellWidth - 1, cellHeight - 1);
            connect(shape, &TEtikShape::clicked, this, &TfrmEtiket::setStartLabel);
            m_shapes.append(shape);
        }
    }
    // Sorting by number lets shapes() hand labels to callers in print order.
    std::sort(m_shapes.begin(), m_shapes.end(), [](TEtikShape* a, TEtikShape* b) { return a->number() < b->number(); });
}

void TfrmEtiket::setStartLabel(int label)
{
    // Values below 1 become 1. A number beyond the last label leaves every shape inactive.
    m_start = std::max(1, label);
    for (TEtikShape* shape : std::as_const(m_shapes))
        shape->setActive(shape->number() >= m_start);
    setWindowTitle(tr("Start printing at etiket #%1").arg(m_start));
}

int TfrmEtiket::copies() const
{
    return m_copies->value();
}
