/*
 * Lets the user rearrange which palette page each registered component class is on. It works on a
 * copy of the registry's page list. Selecting a page fills the component list. Components can be
 * moved up or down within a page, or dragged from the component list onto a page, which carries
 * the class name as MIME data. Nothing changes outside the dialog until Apply replaces the pages,
 * without the empty ones, and closes the dialog. The up/down labels and enabled states follow
 * whichever list last had focus.
 */
#include "workspace/vcl_config_window.h"

#include "core/class_registry.h"
#include "core/strings/ui_strings.h"
#include "workspace/palette_arrangement.h"
#include "workspace/palette_images.h"
#include "workspace/screen_placement.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <qdrawutil.h>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each item stores its class name in this role, separate from the displayed caption, so drags and
// moves use the name.
constexpr int kClassRole = Qt::UserRole + 1;

// The component list starts drags that carry the class name.
class TComponentListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* data = new QMimeData;
        // Only the first selected item is sent; an empty selection yields data without the class
        // format, which the page list then refuses.
        if (!items.isEmpty())
            data->setData(QLatin1String(TfrmVCLConfig::kClassMimeType), items.first()->data(kClassRole).toString().toUtf8());
        return data;
    }
    QStringList mimeTypes() const override { return {QLatin1String(TfrmVCLConfig::kClassMimeType)}; }
};

// A component is drawn as its picture in a raised 28 x 28 box followed by its caption.
class TComponentItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& colours = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? colours.highlight() : colours.base());
        // The box sits 1 pixel in from the left and is centred vertically. For a 30-pixel row it
        // starts 1 pixel down.
        const QRect box(option.rect.left() + 1, option.rect.top() + (option.rect.height() - kBoxSide) / 2, kBoxSide,
                        kBoxSide);
        qDrawShadePanel(painter, box, colours, false, 1, &colours.button());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, box.adjusted(2, 2, -2, -2));
        // The caption starts 6 pixels after the box and takes the rest of the row's width.
        const QRect text(box.right() + 6, option.rect.top(), option.rect.right() - box.right() - 6, option.rect.height());
        painter->setPen(selected ? colours.highlightedText().color() : colours.text().color());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row is 2 pixels higher than the box, and as wide as the default hint plus the box's
        // width.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + kBoxSide, kBoxSide + 2);
    }

private:
    static constexpr int kBoxSide = 28;
};

QPushButton* button(QWidget* parent, const char* name)
{
    auto* result = new QPushButton(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

TfrmVCLConfig::TfrmVCLConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVCLConfig"));
    // The dialog deletes itself on close, so it must not be reused once closed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_pages = palettearrangement::registryPages();

    m_pageList = new QListWidget(this);
    m_pageList->setObjectName(QStringLiteral("lbPages"));
    // Drops arrive at the viewport, not the list widget itself, so the filter is installed there.
    m_pageList->viewport()->setAcceptDrops(true);
    m_pageList->viewport()->installEventFilter(this);
    m_componentList = new TComponentListWidget(this);
    m_componentList->setObjectName(QStringLiteral("lbComponents"));
    m_componentList->setIconSize(QSize(24, 24));
    m_componentList->setSpacing(1);
    m_componentList->setItemDelegate(new TComponentItemDelegate(m_componentList));
    m_componentList->setDragEnabled(true);
    m_componentList->setDragDropMode(QAbstractItemView::DragOnly);
    // Both lists are watched for focus, which decides which list the up/down buttons refer to.
    m_pageList->installEventFilter(this);
    m_componentList->installEventFilter(this);

    auto* pagesLabel = new QLabel(this);
    pagesLabel->setBuddy(m_pageList);
    auto* componentsLabel = new QLabel(this);
    componentsLabel->setBuddy(m_componentList);
    m_labels = {pagesLabel, componentsLabel};

    m_upButton = button(this, "btnUp");
    m_downButton = button(this, "btnDown");
    m_renameButton = button(this, "btnRename");
    m_newButton = button(this, "btnNew");
    m_hideButton = button(this, "btnHide");
    for (QPushButton* disabled : {m_renameButton, m_newButton, m_hideButton})
        disabled->setEnabled(false);
    m_applyButton = button(this, "btnApply");
    m_cancelButton = button(this, "btnCancel");
    m_helpButton = button(this, "btnHelp");
    m_applyButton->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(pagesLabel, 0, 0);
    grid->addWidget(componentsLabel, 0, 1);
    grid->addWidget(m_pageList, 1, 0);
    grid->addWidget(m_componentList, 1, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(0, 1);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {m_upButton, m_downButton, m_renameButton, m_newButton, m_hideButton})
        side->addWidget(b);
    side->addStretch();
    grid->addLayout(side, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {m_applyButton, m_cancelButton, m_helpButton})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    for (const PalettePage& page : std::as_const(m_pages))
        m_pageList->addItem(page.name);
    connect(m_pageList, &QListWidget::currentRowChanged, this, &TfrmVCLConfig::showPage);
    connect(m_componentList, &QListWidget::currentRowChanged, this, &TfrmVCLConfig::updateMoveButtons);
    connect(m_upButton, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_downButton, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(m_applyButton, &QPushButton::clicked, this, &TfrmVCLConfig::apply);
    connect(m_cancelButton, &QPushButton::clicked, this, &TfrmVCLConfig::close);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });
    // The component list starts as the focused list, so the buttons are labelled for components
    // before either list gets focus.
    m_focusedList = m_componentList;
    relabel();
    if (!m_pages.isEmpty())
        m_pageList->setCurrentRow(0);
    resize(460, 320);
    centreOnScreen(this);
}

void TfrmVCLConfig::relabel()
{
    setWindowTitle(LoadUiString(33479));
    static_cast<QLabel*>(m_labels[0])->setText(LoadUiString(33480));
    static_cast<QLabel*>(m_labels[1])->setText(LoadUiString(33481));
    // The up and down buttons get different captions depending on whether the page list or the
    // component list has focus.
    const bool pages = m_focusedList == m_pageList;
    m_upButton->setText(LoadUiString(pages ? 33488 : 33484));
    m_downButton->setText(LoadUiString(pages ? 33486 : 33482));
    m_renameButton->setText(LoadUiString(33274));
    m_newButton->setText(LoadUiString(33276));
    m_hideButton->setText(LoadUiString(33278));
    m_applyButton->setText(LoadUiString(33272));
    m_cancelButton->setText(LoadUiString(33266));
    m_helpButton->setText(LoadUiString(33268));
}

int TfrmVCLConfig::currentPage() const
{
    return m_pageList->currentRow();
}

void TfrmVCLConfig::showPage(int pageIndex)
{
    m_componentList->clear();
    // An invalid page index leaves the component list empty, and the move buttons are not updated.
    if (pageIndex < 0 || pageIndex >= m_pages.size())
        return;
    const TClassRegistry& registry = TClassRegistry::instance();
    for (const QString& className : std::as_const(m_pages[pageIndex].classNames)) {
        const TClassDescription description = registry.describe(className);
        auto* item = new QListWidgetItem(paletteimages::classIconByName(className), description.caption);
        item->setData(kClassRole, className);
        m_componentList->addItem(item);
    }
    updateMoveButtons();
}

// Components move by one place; the page buttons follow the page's position but pages
// keep their order.
void TfrmVCLConfig::moveSelected(int step)
{
    if (m_focusedList != m_componentList)
        return;
    const int page = currentPage();
    const int row = m_componentList->currentRow();
    if (page < 0 || row < 0)
        return;
    QStringList& classes = m_pages[page].classNames;
    // For row 2 and a step of -1, class 2 moves to place 1, and the list is rebuilt and reselects
    // row 1. A move past either end is ignored.
    const int target = row + step;
    if (target < 0 || target >= classes.size())
        return;
    classes.move(row, target);
    showPage(page);
    m_componentList->setCurrentRow(target);
}

void TfrmVCLConfig::updateMoveButtons()
{
    // A null focused list falls back to the component list.
    QListWidget* list = m_focusedList ? m_focusedList : m_componentList;
    const int row = list->currentRow();
    m_upButton->setEnabled(row > 0);
    // With 3 rows and row 2 selected, Up is enabled and Down is disabled; with no selection (row
    // -1), both are disabled.
    m_downButton->setEnabled(row >= 0 && row < list->count() - 1);
}

bool TfrmVCLConfig::moveClassToPage(const QString& className, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= m_pages.size())
        return false;
    int from = -1;
    // The class is taken from the first page that lists it.
    for (int p = 0; p < m_pages.size() && from < 0; ++p)
        if (m_pages[p].classNames.contains(className))
            from = p;
    // A class that is unknown, or already on the target page, is left as it is, and false is
    // returned.
    if (from < 0 || from == pageIndex)
        return false;
    // removeAll also drops any further copies on the source page.
    m_pages[from].classNames.removeAll(className);
    m_pages[pageIndex].classNames.append(className);
    showPage(currentPage());
    return true;
}

void TfrmVCLConfig::apply()
{
    QList<PalettePage> kept;
    // Pages left without components are not passed on.
    for (const PalettePage& page : std::as_const(m_pages))
        if (!page.classNames.isEmpty())
            kept.append(page);
    palettearrangement::replacePages(kept);
    emit applied();
    close();
}

bool TfrmVCLConfig::acceptsDrop(QEvent* event) const
{
    const auto* drag = static_cast<QDropEvent*>(event);
    return drag->mimeData()->hasFormat(QLatin1String(kClassMimeType));
}

bool TfrmVCLConfig::eventFilter(QObject* watched, QEvent* event)
{
    // Focus events are only noted here and then passed on, so the lists still get focus normally.
    if ((watched == m_pageList || watched == m_componentList) && event->type() == QEvent::FocusIn) {
        m_focusedList = static_cast<QListWidget*>(watched);
        relabel();
        updateMoveButtons();
    }
    if (watched == m_pageList->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (acceptsDrop(event)) {
                auto* drag = static_cast<QDropEvent*>(event);
                // Accepting during enter and move events is needed for Qt to deliver the drop at
                // all.
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
                return true;
            }
            break;
        case QEvent::Drop:
            if (acceptsDrop(event)) {
                auto* drop = static_cast<QDropEvent*>(event);
                const QString className = QString::fromUtf8(drop->mimeData()->data(QLatin1String(kClassMimeType)));
                // A drop between items gives row -1, which moveClassToPage refuses.
                const int page = m_pageList->indexAt(drop->position().toPoint()).row();
                moveClassToPage(className, page);
                QApplication::beep();
                drop->acceptProposedAction();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The window goes away when the user turns to another window.
void TfrmVCLConfig::changeEvent(QEvent* event)
{
    // The base class runs first, so its handling of the change is not skipped.
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // m_wasActive ensures the dialog is not closed before it has been active for the first time.
    // An open pop-up does not count as leaving the window.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive && isVisible() && !QApplication::activePopupWidget())
        close();
}
