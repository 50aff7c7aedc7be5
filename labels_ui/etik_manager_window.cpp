/*
 * Runs the label manager over a definitions repository. Group and definition lists are rebuilt
 * from the repository after every change, with fillGroups leading to groupChosen and then
 * fillDefinitions. m_shown holds the listed definitions row for row, so the current list row
 * indexes it directly. Each add, rename, edit or delete calls the repository first. When that
 * fails, the repository's problem text is shown, and the lists are still refreshed from what the
 * repository holds. Editing of a definition goes through m_editor, which opens TfrmEtikConf unless
 * it is replaced.
 */
#include "labels_ui/etik_manager_window.h"

#include "core/help_request.h"
#include "core/strings/ui_strings.h"
#include "design/question_window.h"
#include "document/document_messages.h"
#include "labels_ui/etik_config_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every "%s" in the message is replaced by the name. Only Yes counts; No and Cancel both answer
// false.
bool askYes(QWidget* parent, int textId, const QString& name)
{
    QString question = LoadMessageString(textId);
    question.replace(QStringLiteral("%s"), name);
    return askYesNoCancel(parent, question) == TYesNoCancel::Yes;
}

// Definition lengths are stored in tenths of a millimetre: divided by 10 for millimetres, by 254
// for inches.
QString length(int tenths, bool millimetres)
{
    return millimetres ? QString::asprintf("%.2f mm", tenths / 10.0) : QString::asprintf("%.2f inch", tenths / 254.0);
}

// Paper sizes arrive in millimetres, so inches are mm / 25.4.
QString paperLength(double mm, bool millimetres)
{
    return millimetres ? QString::asprintf("%.2f mm", mm) : QString::asprintf("%.2f inch", mm / 25.4);
}

} // namespace

TfrmVelEtikManager::TfrmVelEtikManager(TVelEtikRepository& repository, QWidget* parent)
    : QDialog(parent), m_repository(repository)
{
    setObjectName(QStringLiteral("frmVelEtikManager"));
    setWindowTitle(LoadMessageString(33444));
    // The default editor opens the configuration window modally and answers nothing when it is not
    // accepted.
    m_editor = [this](const TVelEtikInfo& info, bool millimetres) -> std::optional<TVelEtikInfo> {
        TfrmEtikConf window(info, millimetres, this);
        if (window.exec() != QDialog::Accepted)
            return std::nullopt;
        return window.info();
    };

    m_groups = new QComboBox(this);
    m_groupName = new QLineEdit(this);
    m_addGroup = new QPushButton(tr("Add"), this);
    m_deleteGroup = new QPushButton(tr("Delete"), this);
    m_renameGroup = new QPushButton(tr("Rename"), this);
    // Add and Rename get their real state from groupNameTyped once the name field is filled.
    m_renameGroup->setEnabled(false);
    m_definitions = new QListWidget(this);
    m_addDefinition = new QPushButton(tr("Add"), this);
    m_editDefinition = new QPushButton(tr("Edit"), this);
    m_deleteDefinition = new QPushButton(tr("Delete"), this);
    m_millimetres = new QCheckBox(LoadMessageString(33446), this);
    // The starting unit follows the system locale's measurement system.
    m_millimetres->setChecked(QLocale().measurementSystem() == QLocale::MetricSystem);
    auto* infoBox = new QGroupBox(LoadMessageString(33443) + QStringLiteral(" : "), this);
    m_information = new QLabel(infoBox);
    // Plain text keeps definition names from being taken as markup.
    m_information->setTextFormat(Qt::PlainText);
    m_information->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(infoBox))->addWidget(m_information);

    auto* menus = new QMenuBar(this);
    QMenu* groups = menus->addMenu(LoadUiString(33447));
    QAction* addGroupItem = groups->addAction(LoadUiString(33448), this, &TfrmVelEtikManager::addGroup);
    QAction* deleteGroupItem = groups->addAction(LoadUiString(33449), this, &TfrmVelEtikManager::deleteGroup);
    QMenu* etiks = menus->addMenu(LoadUiString(33450));
    etiks->addAction(LoadUiString(33451), this, &TfrmVelEtikManager::addDefinition);
    QAction* deleteItem = etiks->addAction(LoadUiString(33452), this, &TfrmVelEtikManager::deleteDefinition);
    // The menu items have no state of their own. Each time a menu opens, they copy the enabled
    // state of the matching buttons.
    connect(groups, &QMenu::aboutToShow, this, [=, this] {
        addGroupItem->setEnabled(m_addGroup->isEnabled());
        deleteGroupItem->setEnabled(m_deleteGroup->isEnabled());
    });
    connect(etiks, &QMenu::aboutToShow, this, [=, this] { deleteItem->setEnabled(m_deleteDefinition->isEnabled()); });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LoadUiString(33264), QDialogButtonBox::AcceptRole);
    buttons->addButton(LoadUiString(33266), QDialogButtonBox::RejectRole);
    buttons->addButton(LoadUiString(33268), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { helprequest::show(kHelpContext); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_groupName, 1);
    groupRow->addWidget(m_addGroup);
    groupRow->addWidget(m_deleteGroup);
    groupRow->addWidget(m_renameGroup);
    auto* definitionButtons = new QVBoxLayout;
    definitionButtons->addWidget(m_addDefinition);
    definitionButtons->addWidget(m_editDefinition);
    definitionButtons->addWidget(m_deleteDefinition);
    definitionButtons->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(LoadMessageString(33445), this), 0, 0);
    grid->addWidget(m_groups, 1, 0);
    grid->addLayout(groupRow, 2, 0);
    grid->addWidget(m_definitions, 3, 0);
    grid->addLayout(definitionButtons, 3, 1);
    grid->addWidget(infoBox, 0, 2, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(grid, 1);
    layout->addWidget(m_millimetres);
    layout->addWidget(buttons);

    connect(m_groups, &QComboBox::currentIndexChanged, this, &TfrmVelEtikManager::groupChosen);
    connect(m_groupName, &QLineEdit::textChanged, this, &TfrmVelEtikManager::groupNameTyped);
    connect(m_addGroup, &QPushButton::clicked, this, &TfrmVelEtikManager::addGroup);
    connect(m_deleteGroup, &QPushButton::clicked, this, &TfrmVelEtikManager::deleteGroup);
    connect(m_renameGroup, &QPushButton::clicked, this, &TfrmVelEtikManager::renameGroup);
    connect(m_definitions, &QListWidget::currentRowChanged, this, &TfrmVelEtikManager::showInformation);
    connect(m_definitions, &QListWidget::itemDoubleClicked, this, &TfrmVelEtikManager::editDefinition);
    connect(m_addDefinition, &QPushButton::clicked, this, &TfrmVelEtikManager::addDefinition);
    connect(m_editDefinition, &QPushButton::clicked, this, &TfrmVelEtikManager::editDefinition);
    connect(m_deleteDefinition, &QPushButton::clicked, this, &TfrmVelEtikManager::deleteDefinition);
    connect(m_millimetres, &QCheckBox::toggled, this, &TfrmVelEtikManager::showInformation);

    // Groups come sorted by name, so the first one in name order is selected at start.
    const QList<TVelEtikRepository::Group> all = m_repository.groups();
    fillGroups(all.isEmpty() ? QString() : all.first().name);
    // Called directly so Add and Rename are set even when filling the groups did not change the
    // name field's text.
    groupNameTyped();
    // Queued so the message appears once the event loop runs, after the window is built, rather
    // than from inside the constructor.
    if (!m_repository.problem().isEmpty())
        QMetaObject::invokeMethod(this, &TfrmVelEtikManager::showProblem, Qt::QueuedConnection);
}

void TfrmVelEtikManager::showProblem()
{
    if (!m_repository.problem().isEmpty())
        docmessages::show(m_repository.problem());
}

std::optional<TVelEtikRepository::Group> TfrmVelEtikManager::currentGroup() const
{
    // The group is looked up again by its shown name, so it is nothing when no entry is current.
    if (m_groups->currentIndex() < 0)
        return std::nullopt;
    return m_repository.findGroup(m_groups->currentText());
}

std::optional<TVelEtikInfo> TfrmVelEtikManager::selectedDefinition() const
{
    const int row = m_definitions->currentRow();
    // Rows outside m_shown, including −1 for no selection, give nothing.
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    return m_shown.at(row);
}

void TfrmVelEtikManager::fillGroups(const QString& select)
{
    // The blocker stops clear and addItem from calling groupChosen once per item; it is called a
    // single time at the end instead.
    const QSignalBlocker block(m_groups);
    m_groups->clear();
    for (const TVelEtikRepository::Group& group : m_repository.groups())
        m_groups->addItem(group.name);
    // An empty select picks the first group, or none when the list is empty. A name that is not
    // found gives −1, which leaves no group and an empty definition list.
    m_groups->setCurrentIndex(select.isEmpty() ? (m_groups->count() > 0 ? 0 : -1) : m_groups->findText(select));
    groupChosen();
}

void TfrmVelEtikManager::groupChosen()
{
    m_deleteGroup->setEnabled(m_groups->currentIndex() >= 0);
    m_groupName->setText(m_groups->currentText());
    fillDefinitions();
}

void TfrmVelEtikManager::groupNameTyped()
{
    // Names are compared after trimming. A name already used by a group blocks both Add and
    // Rename.
    const QString name = m_groupName->text().trimmed();
    const bool taken = m_repository.findGroup(name).has_value();
    m_addGroup->setEnabled(!name.isEmpty() && !taken);
    // Renaming also needs a name different from the current group's.
    m_renameGroup->setEnabled(!name.isEmpty() && name != m_groups->currentText() && !taken);
}

void TfrmVelEtikManager::addGroup()
{
    const QString name = m_groupName->text().trimmed();
    // An empty name shows nothing, because showProblem only reports a non-empty repository
    // problem.
    if (name.isEmpty() || !m_repository.addGroup(name)) {
        showProblem();
        return;
    }
    // The new group is selected, which copies its name into the field; clearing the field then
    // leaves it empty for the next name.
    fillGroups(name);
    m_groupName->clear();
}

void TfrmVelEtikManager::renameGroup()
{
    const QString name = m_groupName->text().trimmed();
    // The current group's shown name identifies the group to rename.
    if (!m_repository.renameGroup(m_groups->currentText(), name)) {
        showProblem();
        return;
    }
    fillGroups(name);
}

void TfrmVelEtikManager::deleteGroup()
{
    const std::optional<TVelEtikRepository::Group> group = currentGroup();
    if (!group || !askYes(this, 33629, group->name))
        return;
    if (!m_repository.deleteGroup(group->name))
        showProblem();
    // The lists are refilled whether or not the delete succeeded, with the first group selected.
    fillGroups(QString());
}

void TfrmVelEtikManager::fillDefinitions(const QUuid& select)
{
    const std::optional<TVelEtikRepository::Group> group = currentGroup();
    // m_shown is replaced before the list, keeping the two row for row.
    m_shown = group ? m_repository.definitions(group->id) : QList<TVelEtikInfo>();
    const QSignalBlocker block(m_definitions);
    m_definitions->clear();
    // The first row is the default. A non-null select moves the selection to the definition with
    // that id, if it is listed.
    int current = m_shown.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_shown.size(); ++i) {
        m_definitions->addItem(m_shown[i].name);
        if (!select.isNull() && m_shown[i].id == select)
            current = i;
    }
    m_definitions->setCurrentRow(current);
    enableDefinitionButtons();
    showInformation();
}

void TfrmVelEtikManager::enableDefinitionButtons()
{
    const bool any = m_definitions->count() > 0;
    m_editDefinition->setEnabled(any);
    m_deleteDefinition->setEnabled(any);
    // Edit and Delete need a listed definition, while Add only needs a current group.
    m_addDefinition->setEnabled(m_groups->currentIndex() >= 0);
}

QString TfrmVelEtikManager::informationText() const
{
    return m_information->text();
}

void TfrmVelEtikManager::showInformation()
{
    const std::optional<TVelEtikInfo> info = selectedDefinition();
    const bool mm = m_millimetres->isChecked();
    const auto row = [](int id, const QString& value) { return LoadMessageString(id) + QStringLiteral(" : ") + value; };
    QStringList lines;
    if (info) {
        // Paper dimensions come in millimetres from the definition's paper ordinal.
        const etikinfo::PaperMillimetres paper = etikinfo::paperMillimetres(info->paperSize);
        lines << row(33441, QStringLiteral("%1 x %2").arg(info->columns).arg(info->rows))
              << row(33623, length(info->width, mm)) << row(33622, length(info->height, mm))
              << row(33432, paperLength(paper.width, mm)) << QStringLiteral("    ") + paperLength(paper.height, mm);
    } else {
        // With nothing selected, the same captions stay with empty values so the box keeps its
        // shape.
        lines << row(33441, {}) << row(33623, {}) << row(33622, {}) << row(33432, {});
    }
    m_information->setText(lines.join(u'\n'));
}

void TfrmVelEtikManager::addDefinition()
{
    const std::optional<TVelEtikRepository::Group> group = currentGroup();
    if (!group)
        return;
    // The selected definition, or a default one, serves as a template. A fresh id makes
    // putDefinition add it instead of replacing the template.
    TVelEtikInfo info = selectedDefinition().value_or(TVelEtikInfo());
    info.id = QUuid::createUuid();
    const std::optional<TVelEtikInfo> edited = m_editor(info, m_millimetres->isChecked());
    if (!edited)
        return;
    if (!m_repository.putDefinition(group->id, *edited))
        showProblem();
    // The list is refilled even after a failed write. It selects the new id if the repository
    // holds it, and otherwise the first row.
    fillDefinitions(edited->id);
}

void TfrmVelEtikManager::editDefinition()
{
    const std::optional<TVelEtikRepository::Group> group = currentGroup();
    const std::optional<TVelEtikInfo> info = selectedDefinition();
    if (!group || !info)
        return;
    // The edited definition keeps its id, so putDefinition replaces the stored one.
    const std::optional<TVelEtikInfo> edited = m_editor(*info, m_millimetres->isChecked());
    if (!edited)
        return;
    if (!m_repository.putDefinition(group->id, *edited))
        showProblem();
    fillDefinitions(edited->id);
}

void TfrmVelEtikManager::deleteDefinition()
{
    const std::optional<TVelEtikRepository::Group> group = currentGroup();
    const std::optional<TVelEtikInfo> info = selectedDefinition();
    // The question shows the definition's name; anything but Yes cancels.
    if (!group || !info || !askYes(this, 33630, info->name))
        return;
    if (!m_repository.removeDefinition(group->id, info->id))
        showProblem();
    // After a delete there is no id to keep, so the first remaining definition is selected.
    fillDefinitions();
}
