/*
 * Builds the configuration dialog over the global preferences. The three tab pages are created
 * first, then loadValues copies the preferences into their controls, and acceptValues copies them
 * back when OK is pressed. Captions and hints come from UI strings through relabel, which the
 * language component runs. The character set combo is the one exception to OK-or-cancel: it writes
 * its choice straight into the preferences. The dialog signals when OK has changed the auto-hide
 * setting.
 */
#include "app/configuration_window.h"

#include "app/language_component.h"
#include "workspace/screen_placement.h"
#include "app/ui_labels.h"
#include "core/settings/character_sets.h"
#include "core/settings/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// This is the upper limit of both grid spin boxes, so a stored grid value above it is clamped when
// it is loaded.
constexpr int kGridMaximum = 100;

// The caption stands left of the box.
QCheckBox* captionLeftCheckBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    // Right-to-left layout direction puts the caption text to the left of the box.
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

QSpinBox* gridField(QWidget* parent, const char* name)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setRange(0, kGridMaximum);
    return field;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* result = new QPushButton(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

QWidget* pageWith(QGroupBox* group)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    // Groups are created without a parent. The page takes each group here and addTab later takes
    // the page, so the tab widget ends up owning the whole page.
    group->setParent(page);
    return page;
}

} // namespace

TfrmConfiguration::TfrmConfiguration(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfiguration"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    // Tabs start with empty titles. relabel later sets them through m_tabs->widget(0), (1) and
    // (2), so the order of these addTab calls must match the indices used there.
    m_tabs->addTab(createMainPage(), QString());
    m_tabs->addTab(createPrinterPage(), QString());
    m_tabs->addTab(createCharsetPage(), QString());

    m_ok = button(this, "btnOk");
    m_ok->setDefault(true);
    m_cancel = button(this, "btnCancel");
    m_help = button(this, "btnHelp");
    // OK goes through acceptValues, which accepts the dialog itself. Cancel rejects without
    // touching the preferences, except for a character set that was already chosen.
    connect(m_ok, &QPushButton::clicked, this, &TfrmConfiguration::acceptValues);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_ok, m_cancel, m_help})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    m_language = new TLanguage(this);
    m_language->setObjectName(QStringLiteral("Language1"));
    m_language->setOnInit([this](QObject*) { relabel(); });
    // relabel is registered before loaded() and uses every page control and button built above, so
    // all of them must exist at this point.
    m_language->loaded();
    loadValues();
    // The dialog opens at least 346 by 215 pixels, and larger if its layout asks for more.
    resize(sizeHint().expandedTo(QSize(346, 215)));
    centreOnScreen(this);
    // The character set is taken at once, also when the window is then cancelled.
    connect(m_characterSets, &QComboBox::activated, this,
            [this] { preferences().defaultCharSet = m_characterSets->currentText(); });
}

QWidget* TfrmConfiguration::createMainPage()
{
    m_mainGroup = new QGroupBox;
    m_autoHide = captionLeftCheckBox(m_mainGroup, "cbAutoHide");
    m_keepInParent = captionLeftCheckBox(m_mainGroup, "cbKeepInParent");
    m_showBandNames = captionLeftCheckBox(m_mainGroup, "cbShowBandNames");
    m_snapToGrid = captionLeftCheckBox(m_mainGroup, "cbSnapToGrid");
    m_gridXLabel = new QLabel(m_mainGroup);
    m_gridYLabel = new QLabel(m_mainGroup);
    m_gridX = gridField(m_mainGroup, "edGridX");
    m_gridY = gridField(m_mainGroup, "edGridY");
    m_gridXLabel->setBuddy(m_gridX);
    // The buddies let each label's accelerator key move focus to its spin box.
    m_gridYLabel->setBuddy(m_gridY);
    auto* layout = new QVBoxLayout(m_mainGroup);
    for (QCheckBox* box : {m_autoHide, m_keepInParent, m_showBandNames, m_snapToGrid})
        layout->addWidget(box, 0, Qt::AlignLeft);
    auto* grid = new QFormLayout;
    grid->addRow(m_gridXLabel, m_gridX);
    grid->addRow(m_gridYLabel, m_gridY);
    layout->addLayout(grid);
    return pageWith(m_mainGroup);
}

QWidget* TfrmConfiguration::createPrinterPage()
{
    m_printerGroup = new QGroupBox;
    m_setUpPreview = captionLeftCheckBox(m_printerGroup, "cbSetUpPreview");
    m_setUpPrint = captionLeftCheckBox(m_printerGroup, "cbSetUpPrint");
    auto* layout = new QVBoxLayout(m_printerGroup);
    layout->addWidget(m_setUpPreview, 0, Qt::AlignLeft);
    layout->addWidget(m_setUpPrint, 0, Qt::AlignLeft);
    return pageWith(m_printerGroup);
}

QWidget* TfrmConfiguration::createCharsetPage()
{
    m_charsetGroup = new QGroupBox;
    m_characterSets = new QComboBox(m_charsetGroup);
    m_characterSets->setObjectName(QStringLiteral("cbCharSet"));
    // The combo lists the identifiers in the order characterSetIdentifiersByName returns them, and
    // the stored preference is matched against this text.
    m_characterSets->addItems(characterSetIdentifiersByName());
    auto* layout = new QVBoxLayout(m_charsetGroup);
    layout->addWidget(m_characterSets);
    return pageWith(m_charsetGroup);
}

void TfrmConfiguration::relabel()
{
    SetControlCaption(this, 33393);
    // Tab titles are set through the page widgets: index 0 is the main page, 1 the printer page
    // and 2 the character set page.
    SetControlCaption(m_tabs->widget(0), 33394);
    SetControlCaption(m_mainGroup, 33395);
    SetControlCaptionAndHint(m_autoHide, 33396);
    SetControlCaptionAndHint(m_keepInParent, 33398);
    SetControlCaptionAndHint(m_showBandNames, 33407);
    SetControlCaptionAndHint(m_snapToGrid, 33401);
    SetControlCaptionAndHint(m_gridXLabel, 33403);
    SetControlHint(m_gridX, 33404);
    SetControlCaptionAndHint(m_gridYLabel, 33405);
    SetControlHint(m_gridY, 33406);
    SetControlCaption(m_tabs->widget(1), 33413);
    SetControlCaption(m_printerGroup, 33412);
    SetControlCaptionAndHint(m_setUpPreview, 33414);
    SetControlCaptionAndHint(m_setUpPrint, 33416);
    SetControlCaption(m_tabs->widget(2), 33409);
    SetControlCaption(m_charsetGroup, 33410);
    SetControlCaptionAndHint(m_ok, 33264);
    SetControlCaptionAndHint(m_cancel, 33266);
    SetControlCaptionAndHint(m_help, 33268);
}

void TfrmConfiguration::loadValues()
{
    const Preferences& p = preferences();
    m_autoHide->setChecked(p.autoHide);
    m_keepInParent->setChecked(p.keepInParent);
    m_showBandNames->setChecked(p.showBandNames);
    m_snapToGrid->setChecked(p.gridOn);
    m_gridX->setValue(p.gridX);
    m_gridY->setValue(p.gridY);
    m_setUpPreview->setChecked(p.setUpPreview);
    m_setUpPrint->setChecked(p.setupPrint);
    // findText gives -1 for a name that is not in the list, which leaves the combo with no
    // selection. Setting the index here does not emit activated, so the preference is not
    // rewritten by loading.
    m_characterSets->setCurrentIndex(m_characterSets->findText(p.defaultCharSet));
}

void TfrmConfiguration::acceptValues()
{
    Preferences& p = preferences();
    // The old value has to be read before the line below overwrites it, or the change could not be
    // detected.
    const bool autoHideChanged = p.autoHide != m_autoHide->isChecked();
    p.autoHide = m_autoHide->isChecked();
    p.keepInParent = m_keepInParent->isChecked();
    p.showBandNames = m_showBandNames->isChecked();
    p.gridOn = m_snapToGrid->isChecked();
    p.gridX = m_gridX->value();
    p.gridY = m_gridY->value();
    p.setUpPreview = m_setUpPreview->isChecked();
    p.setupPrint = m_setUpPrint->isChecked();
    // The default character set is not copied here because it was already written when chosen.
    // autoHideChanged is emitted only after accept(), so listeners run once the dialog has closed.
    accept();
    if (autoHideChanged)
        emit this->autoHideChanged();
}
