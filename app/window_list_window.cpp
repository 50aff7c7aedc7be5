/*
 * Builds the window-list dialog. The constructor fills a list widget with one item per design
 * window and then one per datamodule, keeping a parallel list of entries; each item stores its
 * entry's index under a custom role. choose reads that index back on OK or a double click, sets
 * the chosen window or datamodule and accepts. Captions and hints come from relabel, which the
 * language component calls back when it initialises.
 */
#include "app/window_list_window.h"

#include "app/app_pictures.h"
#include "app/language_component.h"
#include "workspace/screen_placement.h"
#include "app/ui_labels.h"
#include "design/design_window.h"
#include "document/vel_data_module.h"
#include "engine/rp_report.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each item carries its index into m_entries under this role, so choose finds the entry from the
// item itself rather than from the item's row.
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr QSize kWindowSize(305, 201);

} // namespace

TfrmSelectWindow::TfrmSelectWindow(const QList<TVelDesignWindow*>& windows, TVelDesignWindow* active,
                                   const QList<TVelDataModule*>& dataModules, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectWindow"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("FormsAndModules"));
    m_list->setIconSize(QSize(16, 16));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_help = new QPushButton(this);
    m_help->setObjectName(QStringLiteral("btnHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_ok, m_cancel, m_help})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    const QIcon reportPicture = apppictures::documentType(QStringLiteral("vrp"));
    for (TVelDesignWindow* window : windows) {
        auto* item = new QListWidgetItem(reportPicture, windowText(window), m_list);
        item->setSizeHint(QSize(0, kItemHeight));
        // The index is taken before the append, so windows get 0, 1, 2, … and datamodules carry on
        // from the count of windows.
        item->setData(kEntryRole, int(m_entries.size()));
        m_entries.append(window);
        if (window == active)
            m_list->setCurrentItem(item);
    }
    const QIcon dataModulePicture = apppictures::documentType(QStringLiteral("vdm"));
    // Datamodules are listed in reverse of the given order: with modules A, B, C the list shows C,
    // B, A after the windows.
    for (auto it = dataModules.crbegin(); it != dataModules.crend(); ++it) {
        auto* item = new QListWidgetItem(dataModulePicture, dataModuleText(*it), m_list);
        item->setSizeHint(QSize(0, kItemHeight));
        item->setData(kEntryRole, int(m_entries.size()));
        m_entries.append(*it);
    }
    // Without an active window no row is current, so OK does nothing until the user picks an
    // entry.
    if (!active)
        m_list->setCurrentRow(-1);

    connect(m_ok, &QPushButton::clicked, this, &TfrmSelectWindow::choose);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmSelectWindow::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });
    m_language = new TLanguage(this);
    m_language->setObjectName(QStringLiteral("Language1"));
    m_language->setOnInit([this](QObject*) { relabel(); });
    m_language->loaded();
    resize(kWindowSize);
    centreOnScreen(this);
}

// A report that has neither title nor file name yet is listed by its window caption.
QString TfrmSelectWindow::windowText(TVelDesignWindow* window)
{
    // A window without a report counts as having an empty title.
    const QString title = window->report() ? window->report()->reportTitle() : QString();
    if (!title.isEmpty())
        return title;
    return window->fileName().isEmpty() ? window->captionText().trimmed() : window->fileName();
}

QString TfrmSelectWindow::dataModuleText(const TVelDataModule* dataModule)
{
    const QString file = QFileInfo(dataModule->fileName()).fileName();
    // For example a module named "dmOrders" with file "/data/orders.vdm" reads "dmOrders  :
    // orders.vdm"; with no file name the placeholder takes the file's place.
    return dataModule->name() + QStringLiteral("  :  ") + (file.isEmpty() ? QStringLiteral("[ ???? ]") : file);
}

void TfrmSelectWindow::relabel()
{
    SetControlCaption(this, 33561);
    SetControlHint(m_list, 33562);
    SetControlCaptionAndHint(m_ok, 33264);
    SetControlCaptionAndHint(m_cancel, 33266);
    SetControlCaptionAndHint(m_help, 33268);
}

// With nothing selected nothing happens.
void TfrmSelectWindow::choose()
{
    const QListWidgetItem* item = m_list->currentItem();
    // An item can be current without being selected, and then nothing is chosen.
    if (!item || !item->isSelected())
        return;
    // Entries are held by QPointer, so one destroyed since the dialog was built reads as null and
    // the choice is ignored; value() also gives null for an index out of range.
    QObject* entry = m_entries.value(item->data(kEntryRole).toInt());
    if (!entry)
        return;
    // qobject_cast yields null for the other type, so at most one of the two chosen pointers is
    // set.
    m_chosenWindow = qobject_cast<TVelDesignWindow*>(entry);
    m_chosenDataModule = qobject_cast<TVelDataModule*>(entry);
    accept();
}
