/*
 * Shows and edits the fields of the dataset the database manager has selected. In default mode the
 * list holds the dataset's column definitions; in persistent mode it holds its field objects, each
 * item carrying its field, and definitions without a field go to the Add field tab. loadFields
 * refills every widget under the m_lock counter so signals raised while filling are ignored, then
 * fieldSelected shows the current field's label, format, precision and lookup link. Each change
 * runs through edit(), which wraps it in an undo command, pushes it through m_push and reads the
 * dataset again; installDragHooks registers the drop side of the list's field drags.
 */
#include "data_ui/fields_page.h"

#include "core/error.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_classes.h"
#include "data/persistent_fields.h"
#include "data_ui/commands/field_set_command.h"
#include "data_ui/lookup_field_window.h"
#include "design/commands/composite_command.h"
#include "design/commands/property_command.h"
#include "design/design_window.h"
#include "design/designer.h"
#include "design/drag_hooks.h"
#include "data/field_format.h"
#include "document/document_messages.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kMaxPrecision = 50;
// Component names of new lookup fields are this base with the first free number from 1, as in
// LookUp1, LookUp2.
const QString kLookupBase = QStringLiteral("LookUp");

// The Fields list: the source of field drags, whatever items are selected it carries
// the field the page names.
class FieldList : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Supplied by the page; a null result means there is no field to drag.
    std::function<QMimeData*()> makeData;

protected:
    QStringList mimeTypes() const override { return {QLatin1String(fielddrop::kMimeType)}; }
    // The items Qt passes are ignored: the page builds the payload from the list's selection
    // itself.
    QMimeData* mimeData(const QList<QListWidgetItem*>&) const override { return makeData ? makeData() : nullptr; }
};

// Counts nested scopes on the page's m_lock; while it is nonzero the handlers treat widget signals
// as the page's own filling, not as edits. A count rather than a flag, so an inner scope ending
// does not unlock an outer one.
class Lock {
public:
    explicit Lock(int& count) : m_count(count) { ++m_count; }
    ~Lock() { --m_count; }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int& m_count;
};

QObject* itemObject(const QListWidgetItem* item)
{
    // Only persistent-mode items store a field under Qt::UserRole; default-mode items and null
    // answer null.
    return item ? item->data(Qt::UserRole).value<QObject*>() : nullptr;
}

bool hasFormat(const TField* field)
{
    // Null has neither; display formats belong to numeric and date-time fields, precision only to
    // floating ones.
    return field && (fieldtypes::isNumeric(field->dataType()) || fieldtypes::isDateTime(field->dataType()));
}

bool hasPrecision(const TField* field)
{
    return field && fieldtypes::isFloat(field->dataType());
}

// The fields of a dataset by name: its field objects, else its column definitions.
QStringList fieldNamesOf(TDataSet* dataSet)
{
    // Field objects, when there are any, give the names; otherwise the definitions are refreshed
    // and read. updateFieldDefs can fail, so the caller catches EVelError around this.
    QStringList names;
    if (!dataSet)
        return names;
    for (const TField* field : dataSet->fields())
        names.append(field->fieldName());
    if (names.isEmpty()) {
        dataSet->updateFieldDefs();
        for (const TFieldDef& def : dataSet->fieldDefs())
            names.append(def.name);
    }
    return names;
}

// Items with an empty first one ("none"), the given text chosen when listed.
void fillCombo(QComboBox* combo, const QStringList& items, const QString& chosen)
{
    // Signals are blocked so refilling emits nothing, and matching ignores case. An empty chosen
    // text selects the blank entry; a chosen text not among the items is appended as the last item
    // and selected, so the current setting still shows.
    QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(QString());
    combo->addItems(items);
    const int index = chosen.isEmpty() ? 0 : combo->findText(chosen, Qt::MatchFixedString);
    if (index < 0)
        combo->addItem(chosen);
    combo->setCurrentIndex(index < 0 ? combo->count() - 1 : index);
}

// Repaints the design window of the document after an undo or redo changed its controls.
void refreshDesignOf(const TComponent* root)
{
    // Repaints every open design window whose document is root; nothing happens when none shows
    // it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<TVelDesignWindow*>(widget);
        if (window && window->document() == root)
            window->refreshView();
    }
}

} // namespace

TFieldsPage::TFieldsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFields"));
    auto* layout = new QGridLayout(this);
    m_default = new QCheckBox(tr("Default fields"), this);
    m_default->setObjectName(QStringLiteral("cbDefaultFields"));
    m_default->setToolTip(tr("Use default fields or persistent"));
    // setChecked during loading toggles too; m_lock makes only the person's clicks switch modes.
    connect(m_default, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_lock)
            setDefaultFields(on);
    });

    auto* list = new FieldList(this);
    // Runs when a drag starts; no fields means no payload.
    list->makeData = [this]() -> QMimeData* {
        const QList<fielddrop::DraggedField> fields = draggedFields();
        return fields.isEmpty() ? nullptr : fielddrop::encode(fields);
    };
    m_fields = list;
    m_fields->setObjectName(QStringLiteral("Fields"));
    // One field at a time is edited here; the Drag && Drop tab switches the list to extended
    // selection.
    m_fields->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fields->setDragEnabled(true);
    m_fields->setDragDropMode(QAbstractItemView::DragOnly);
    connect(m_fields, &QListWidget::currentRowChanged, this, [this] { fieldSelected(); });

    m_hide = new QToolButton(this);
    m_hide->setObjectName(QStringLiteral("btnHide"));
    m_hide->setText(tr("&Hide"));
    m_hide->setToolTip(tr("Hide/remove  the selected control"));
    connect(m_hide, &QToolButton::clicked, this, &TFieldsPage::hideSelected);
    m_lookUp = new QToolButton(this);
    m_lookUp->setObjectName(QStringLiteral("btnLookUp"));
    m_lookUp->setText(tr("&Add Lookup"));
    m_lookUp->setToolTip(tr("Add a lookup field"));
    connect(m_lookUp, &QToolButton::clicked, this, &TFieldsPage::addLookupFieldFromDialog);
    for (QToolButton* button : {m_hide, m_lookUp})
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_settings = new QTabWidget(this);
    m_settings->setObjectName(QStringLiteral("FieldSettings"));
    // Four tabs in a narrow page: their texts shorten rather than scroll out of sight.
    m_settings->setUsesScrollButtons(false);
    m_settings->setElideMode(Qt::ElideRight);
    m_settingsPage = createSettingsPage();
    m_linkPage = createLinkPage();
    m_newFieldsPage = createNewFieldsPage();
    m_dragDropPage = createDragDropPage();
    m_settings->addTab(m_settingsPage, tr("Settings"));
    m_settings->addTab(m_linkPage, tr("Lookup link"));
    m_settings->addTab(m_newFieldsPage, tr("Add field"));
    m_settings->addTab(m_dragDropPage, tr("Drag && Drop"));
    // The lookup link and Add field tabs stay hidden until a lookup field is selected or hidden
    // definitions exist; showSubPage shows them then.
    m_settings->setTabVisible(m_settings->indexOf(m_linkPage), false);
    m_settings->setTabVisible(m_settings->indexOf(m_newFieldsPage), false);
    connect(m_settings, &QTabWidget::currentChanged, this, [this] {
        // Several fields are dragged at once from the Drag && Drop page; elsewhere the
        // list edits one field at a time.
        const bool dragging = m_settings->currentWidget() == m_dragDropPage;
        m_fields->setSelectionMode(dragging ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        // Leaving the drag tab narrows a multiple selection back to the current item, with list
        // signals blocked so fieldSelected does not run again.
        if (!dragging && m_fields->currentItem()) {
            const QSignalBlocker quiet(m_fields);
            m_fields->clearSelection();
            m_fields->currentItem()->setSelected(true);
        }
        refreshEnabled();
        // The link tab is refilled whenever it is shown so its combos list the datasets present
        // now.
        if (m_settings->currentWidget() == m_linkPage)
            showLink();
    });

    layout->addWidget(m_default, 0, 0, 1, 2);
    layout->addWidget(m_fields, 1, 0, 3, 1);
    layout->addWidget(m_hide, 1, 1);
    layout->addWidget(m_lookUp, 2, 1);
    layout->addWidget(m_settings, 4, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);
    refreshEnabled();
}

QWidget* TFieldsPage::createSettingsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Settings"));
    auto* grid = new QGridLayout(page);
    m_displayLabel = new QLineEdit(page);
    m_displayLabel->setObjectName(QStringLiteral("edDisplayLabel"));
    m_displayFormat = new QLineEdit(page);
    m_displayFormat->setObjectName(QStringLiteral("edDisplay"));
    m_precision = new QSpinBox(page);
    m_precision->setObjectName(QStringLiteral("edPrecision"));
    m_precision->setRange(0, kMaxPrecision);
    // Wide enough for three digits plus a fixed margin.
    m_precision->setMaximumWidth(m_precision->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 40);
    m_displayLabelLabel = new QLabel(tr("Display label"), page);
    m_displayFormatLabel = new QLabel(tr("Display format"), page);
    m_precisionLabel = new QLabel(tr("Precision"), page);
    m_displayLabelLabel->setBuddy(m_displayLabel);
    m_displayFormatLabel->setBuddy(m_displayFormat);
    m_precisionLabel->setBuddy(m_precision);
    // editingFinished commits on Enter or loss of focus; the setters skip unchanged values, so
    // leaving a box untouched adds no undo step.
    connect(m_displayLabel, &QLineEdit::editingFinished, this,
            [this] { setDisplayLabel(m_displayLabel->text()); });
    connect(m_displayFormat, &QLineEdit::editingFinished, this,
            [this] { setDisplayFormat(m_displayFormat->text()); });
    // valueChanged also fires for setValue in fieldSelected; the m_lock check keeps that from
    // becoming an edit.
    connect(m_precision, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_lock)
            setPrecision(value);
    });
    grid->addWidget(m_displayLabelLabel, 0, 0);
    grid->addWidget(m_displayLabel, 0, 1);
    grid->addWidget(m_displayFormatLabel, 1, 0);
    grid->addWidget(m_displayFormat, 1, 1);
    grid->addWidget(m_precisionLabel, 2, 0);
    grid->addWidget(m_precision, 2, 1, Qt::AlignLeft);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TFieldsPage::createLinkPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Link"));
    auto* grid = new QGridLayout(page);
    // Makes one labelled combo in the given row. activated fires only for the person's choice and
    // passes the chosen text to the given setter.
    const auto combo = [this, page, grid](const char* name, const QString& caption, int row,
                                          void (TFieldsPage::*set)(const QString&)) {
        auto* box = new QComboBox(page);
        box->setObjectName(QLatin1String(name));
        auto* label = new QLabel(caption, page);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        connect(box, &QComboBox::activated, this, [this, box, set] { (this->*set)(box->currentText()); });
        return box;
    };
    m_keyFields = combo("KeyFields", tr("&Keyfields"), 0, &TFieldsPage::setKeyFields);
    m_lookupDataSets = combo("LookUpDataSets", tr("D&ataset"), 1, &TFieldsPage::setLookupDataSet);
    m_lookupKeys = combo("LookUpKeys", tr("Look&up key"), 2, &TFieldsPage::setLookupKeyFields);
    m_resultField = combo("ResultField", tr("&Result field"), 3, &TFieldsPage::setLookupResultField);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TFieldsPage::createNewFieldsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NewFields"));
    auto* layout = new QVBoxLayout(page);
    m_hidden = new QListWidget(page);
    m_hidden->setObjectName(QStringLiteral("HiddenFields"));
    // Sorted by name; a double click makes that definition a persistent field.
    m_hidden->setSortingEnabled(true);
    m_hidden->setToolTip(tr("Double click on field to make visible"));
    // The list fills what the other sub-pages need; it does not make the pages taller.
    m_hidden->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    connect(m_hidden, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { addHiddenField(item->text()); });
    layout->addWidget(m_hidden);
    return page;
}

QWidget* TFieldsPage::createDragDropPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DragDrop"));
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(tr("Drag && Drop"), page);
    group->setObjectName(QStringLiteral("rgDragType"));
    // Two items a row, so the page is no taller than the settings.
    auto* groupLayout = new QGridLayout(group);
    // Button ids 0 to 3 equal the fielddrop::Caption values, which dragCaption relies on when it
    // casts the checked id.
    m_dragType = new QButtonGroup(group);
    const QStringList items{tr("No caption"), tr("Top band caption"), tr("Leftside caption "), tr("Top caption")};
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], group);
        button->setObjectName(QStringLiteral("rgDragType%1").arg(i));
        m_dragType->addButton(button, i);
        // Two buttons a row: ids 0 and 1 on row 0, ids 2 and 3 on row 1.
        groupLayout->addWidget(button, i / 2, i % 2);
    }
    m_dragType->button(0)->setChecked(true);
    auto* info = new QLabel(tr("Drag && drop fields to the report."), page);
    info->setObjectName(QStringLiteral("lblDragInfo"));
    info->setTextFormat(Qt::PlainText);
    // As plain text the doubled ampersand of the translated string would show twice, so it is
    // reduced to one.
    info->setText(info->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    info->setWordWrap(true);
    layout->addWidget(group);
    layout->addWidget(info);
    layout->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- reading the dataset

bool TFieldsPage::isDefaultMode() const
{
    // Default mode means no field of the dataset has an owner other than the dataset itself; an
    // empty field list, like no dataset, counts as default.
    if (!m_dataSet)
        return true;
    const QList<TField*>& fields = m_dataSet->fields();
    return std::none_of(fields.begin(), fields.end(), [this](const TField* f) { return f->owner() != m_dataSet; });
}

void TFieldsPage::loadFields(TDataSet* dataSet)
{
    // Read again for the same dataset (after an edit, undo or redo), the same entry
    // stays selected, else the one at the same place.
    const bool same = dataSet && dataSet == m_dataSet;
    const int row = same ? m_fields->currentRow() : 0;
    const QString entry = same && m_fields->currentItem() ? m_fields->currentItem()->text() : QString();
    {
        // Everything below refills widgets whose signals would otherwise become edits, so it runs
        // locked.
        Lock lock(m_lock);
        m_fields->clear();
        m_hidden->clear();
        m_dataSet = dataSet;
        if (dataSet) {
            // A failure to read the definitions is shown, and the lists are still built from
            // whatever definitions and fields the dataset has.
            try {
                dataSet->updateFieldDefs();
            } catch (const EVelError& error) {
                docmessages::show(error.message());
            }
            const bool defaults = isDefaultMode();
            m_default->setChecked(defaults);
            // Default-mode items carry no field object; persistent items store theirs, and each
            // definition without a field is offered on the Add field tab.
            if (defaults) {
                for (const TFieldDef& def : dataSet->fieldDefs())
                    m_fields->addItem(def.name);
            } else {
                for (TField* field : dataSet->fields()) {
                    auto* item = new QListWidgetItem(field->fieldName(), m_fields);
                    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(field)));
                }
                for (const TFieldDef& def : dataSet->fieldDefs()) {
                    if (!dataSet->findField(def.name))
                        m_hidden->addItem(def.name);
                }
            }
        }
        const QList<QListWidgetItem*> found =
            entry.isEmpty() ? QList<QListWidgetItem*>() : m_fields->findItems(entry, Qt::MatchFixedString);
        // The same text is selected again, else the remembered row clamped to the list: hiding the
        // last of five fields at row 4 selects row 3 of the four left. A different dataset starts
        // at row 0.
        if (!found.isEmpty())
            m_fields->setCurrentItem(found.first());
        else if (m_fields->count() > 0)
            m_fields->setCurrentRow(std::clamp(row, 0, m_fields->count() - 1));
        refreshAddField();
    }
    // fieldSelected returns at once while locked, so it runs after the lock scope has ended.
    fieldSelected();
}

void TFieldsPage::reload()
{
    loadFields(m_dataSet);
}

TField* TFieldsPage::fieldOfEntry(const QListWidgetItem* item) const
{
    auto* field = qobject_cast<TField*>(itemObject(item));
    // A stored field that is no longer among the dataset's fields answers null, so a stale item
    // never yields a field.
    return field && m_dataSet && m_dataSet->fields().contains(field) ? field : nullptr;
}

TField* TFieldsPage::currentField() const
{
    return fieldOfEntry(m_fields->currentItem());
}

QStringList TFieldsPage::fieldEntries() const
{
    // The entry texts in list order; edits pass them to makePersistent as the set of fields to
    // keep.
    QStringList entries;
    for (int row = 0; row < m_fields->count(); ++row)
        entries.append(m_fields->item(row)->text());
    return entries;
}

QStringList TFieldsPage::hiddenFields() const
{
    QStringList names;
    for (int row = 0; row < m_hidden->count(); ++row)
        names.append(m_hidden->item(row)->text());
    return names;
}

// ---------------------------------------------------------------- showing the selection

void TFieldsPage::fieldSelected()
{
    if (m_lock)
        return;
    // Filled under the lock so setText and setValue here make no edits. A field without format or
    // precision shows an empty format and 0.
    Lock lock(m_lock);
    TField* field = currentField();
    m_displayLabel->setText(field ? field->displayLabel() : QString());
    m_displayFormat->setText(hasFormat(field) ? field->displayFormat() : QString());
    m_precision->setValue(hasPrecision(field) ? field->precision() : 0);
    const bool lookup = field && field->isLookup();
    showSubPage(m_linkPage, lookup);
    if (lookup)
        showLink();
    refreshEnabled();
}

void TFieldsPage::refreshEnabled()
{
    // Hide, Add Lookup and the settings need persistent fields; on the drag tab, where several
    // entries may be selected, Hide and Add Lookup are off as well.
    const bool persistent = m_dataSet && !m_default->isChecked();
    const bool dragging = m_settings->currentWidget() == m_dragDropPage;
    TField* field = currentField();
    m_default->setEnabled(m_dataSet != nullptr);
    m_hide->setEnabled(persistent && m_fields->currentItem() && !dragging);
    m_lookUp->setEnabled(persistent && !dragging);
    m_settingsPage->setEnabled(persistent);
    m_displayFormat->setEnabled(hasFormat(field));
    m_precision->setEnabled(hasPrecision(field));
    m_displayFormatLabel->setEnabled(m_displayFormat->isEnabled());
    m_precisionLabel->setEnabled(m_precision->isEnabled());
}

void TFieldsPage::refreshAddField()
{
    showSubPage(m_newFieldsPage, m_hidden->count() > 0);
}

// A sub-page that disappears while shown leaves "Settings" shown (the tab bar itself
// would move on to the next one).
void TFieldsPage::showSubPage(QWidget* page, bool visible)
{
    if (!visible && m_settings->currentWidget() == page)
        m_settings->setCurrentWidget(m_settingsPage);
    m_settings->setTabVisible(m_settings->indexOf(page), visible);
}

QList<std::pair<QString, TDataSet*>> TFieldsPage::lookupDataSets() const
{
    QList<std::pair<QString, TDataSet*>> found;
    // Candidates are the datasets of data source components of the dataset's owner and, when that
    // owner is a report document, of each datamodule it links. The edited dataset is left out and
    // each dataset appears once, named as the designer names it; no owner gives none.
    if (!m_dataSet || !m_dataSet->owner())
        return found;
    QList<TComponent*> owners{m_dataSet->owner()};
    if (auto* document = qobject_cast<TfrmVelDesign*>(m_dataSet->owner())) {
        for (TVelDataModuleLink* link : document->dataModuleLinks())
            if (link->dataModule())
                owners.append(link->dataModule());
    }
    for (TComponent* owner : owners) {
        for (TComponent* component : owner->components()) {
            auto* source = qobject_cast<TDataSource*>(component);
            TDataSet* dataSet = source ? source->dataSet() : nullptr;
            if (dataSet && dataSet != m_dataSet
                && std::none_of(found.begin(), found.end(), [dataSet](const auto& f) { return f.second == dataSet; }))
                found.append({TVelDesigner::componentName(dataSet), dataSet});
        }
    }
    return found;
}

void TFieldsPage::showLink()
{
    TField* field = currentField();
    if (!field || !field->isLookup())
        return;
    QStringList paths;
    for (const auto& [path, dataSet] : lookupDataSets())
        paths.append(path);
    // The key field choices are the entries of this dataset's own list.
    fillCombo(m_keyFields, fieldEntries(), field->keyFields());
    TDataSet* lookup = field->lookupDataSet();
    fillCombo(m_lookupDataSets, paths, lookup ? TVelDesigner::componentName(lookup) : QString());
    fillLookupFields(lookup, field);
}

void TFieldsPage::fillLookupFields(TDataSet* lookupDataSet, TField* field)
{
    QStringList names;
    // A failure to read the lookup dataset's fields is shown and leaves the name lists empty;
    // fillCombo still shows the field's current settings.
    try {
        names = fieldNamesOf(lookupDataSet);
    } catch (const EVelError& error) {
        docmessages::show(error.message());
    }
    fillCombo(m_lookupKeys, names, field->lookupKeyFields());
    fillCombo(m_resultField, names, field->lookupResultField());
}

// ---------------------------------------------------------------- edits

bool TFieldsPage::edit(const QString& text, const std::function<void()>& change, const QString& mergeKey,
                       const QList<TComponent*>& clearedUsers)
{
    // Without a dataset or a push callback nothing can be recorded, so nothing changes.
    if (!m_dataSet || !m_push)
        return false;
    TDataSet* dataSet = m_dataSet;
    TComponent* root = dataSet->owner();
    // Text controls that print a field about to go lose their data field in the same step.
    std::unique_ptr<TPropertyCommand> cleared;
    // Clearing the DataField of the given users is its own property command that refreshes the
    // design window; it is undone if the field change below fails.
    if (!clearedUsers.isEmpty()) {
        cleared = std::make_unique<TPropertyCommand>(text, root, clearedUsers, [&clearedUsers] {
            for (TComponent* user : clearedUsers)
                user->setProperty("DataField", QString());
        }, QStringList{QStringLiteral("DataField")});
        cleared->setRefresh([root] { refreshDesignOf(root); });
    }
    std::unique_ptr<TFieldSetCommand> command;
    try {
        // The change runs inside a field-set command; afterwards every field takes the dataset's
        // designing state, fields the change just created included.
        command = std::make_unique<TFieldSetCommand>(text, dataSet, [&] {
            change();
            // Fields made here are edited at design time like the rest of their document.
            for (TField* field : dataSet->fields())
                field->setDesigning(dataSet->isDesigning());
        });
    } catch (const EVelError& error) {
        if (cleared)
            cleared->undo();
        docmessages::show(error.message());
        reload();
        return false;
    }
    // A change that altered nothing and cleared nothing pushes no step.
    if (command->isEmpty() && !cleared) {
        reload();
        return false;
    }
    // The key is passed on to the command; precision edits give one per field.
    command->setMergeKey(mergeKey);
    // With users cleared, both commands go into one composite step, the clearing first, so a
    // single undo covers both.
    if (cleared) {
        auto* step = new TCompositeCommand(text);
        step->append(cleared.release());
        step->append(command.release());
        m_push(step);
    } else {
        m_push(command.release());
    }
    // Every outcome reads the list again, so its items hold the current field objects.
    reload();
    return true;
}

// The field of the entry after the fields were made persistent (objects are new then).
TField* TFieldsPage::editedField() const
{
    QListWidgetItem* item = m_fields->currentItem();
    if (!item || !m_dataSet)
        return nullptr;
    // The stored field first, else the dataset's field found by the entry's text.
    if (TField* field = fieldOfEntry(item))
        return field;
    return m_dataSet->findField(item->text());
}

void TFieldsPage::setDefaultFields(bool useDefault)
{
    // Nothing happens when the dataset is already in the asked mode. Going persistent keeps
    // exactly the listed entries, in list order.
    if (!m_dataSet || useDefault == isDefaultMode())
        return;
    TDataSet* dataSet = m_dataSet;
    if (useDefault)
        edit(tr("Default fields of %1").arg(dataSet->name()), [dataSet] { persistentfields::resetToDefault(dataSet); });
    else
        edit(tr("Persistent fields of %1").arg(dataSet->name()),
             [dataSet, entries = fieldEntries()] { persistentfields::makePersistent(dataSet, entries); });
}

// The controls of `root` that print the dataset's field (a text, picture, rich text or bar
// code bound to it through DataSet and DataField).
static QList<TComponent*> printersOf(const TComponent* root, TDataSet* dataSet, const QString& fieldName)
{
    // A component counts when its DataSet property is this dataset and its DataField names the
    // field, ignoring case; components without a DataSet property are skipped.
    QList<TComponent*> users;
    for (TComponent* component : root->components()) {
        const QVariant boundTo = component->property("DataSet");
        if (boundTo.isValid() && qvariant_cast<TDataSet*>(boundTo) == dataSet
            && component->property("DataField").toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            users.append(component);
    }
    return users;
}

// The components of `root` whose expression names the field as DATASET.FIELD; they keep
// their text, as only the person can say what it should become.
static QStringList expressionUsersOf(const TComponent* root, TDataSet* dataSet, const QString& fieldName)
{
    // The names are escaped and must stand alone: for dataset Orders and field Total, "orders .
    // Total" matches, while "MyOrders.Total", "X.Orders.Total" and "Orders.Totals" do not. Only
    // string Expression properties are searched.
    const QRegularExpression reference(
        QStringLiteral("(?<![\\w.])%1\\s*\\.\\s*%2(?!\\w)")
            .arg(QRegularExpression::escape(dataSet->name()), QRegularExpression::escape(fieldName)),
        QRegularExpression::CaseInsensitiveOption);
    QStringList users;
    for (TComponent* component : root->components()) {
        const QVariant expression = component->property("Expression");
        if (expression.typeId() == QMetaType::QString && expression.toString().contains(reference))
            users.append(component->name());
    }
    return users;
}

// The open reports that link the datamodule owning the dataset, if it is a datamodule's.
static QList<TfrmVelDesign*> linkingReportsOf(const TDataSet* dataSet)
{
    QList<TfrmVelDesign*> reports;
    // Only a dataset owned by a datamodule has linking reports; each open document is listed once
    // even when several windows show it.
    const auto* dataModule = qobject_cast<const TVelDataModule*>(dataSet->owner());
    if (!dataModule)
        return reports;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<TVelDesignWindow*>(widget);
        TfrmVelDesign* document = window ? window->document() : nullptr;
        if (!document || reports.contains(document))
            continue;
        const QList<TVelDataModuleLink*> links = document->dataModuleLinks();
        if (std::any_of(links.begin(), links.end(), [dataModule](const TVelDataModuleLink* link) { return link->dataModule() == dataModule; }))
            reports.append(document);
    }
    return reports;
}

// The question asked before a field that is in use is hidden; empty when nothing uses it.
// Controls of the dataset's own document are cleared with the hiding; what other reports
// print and what expressions name stays for the person to mend.
static QString hidingQuestion(TDataSet* dataSet, const QString& fieldName, const QList<TComponent*>& cleared)
{
    // For example, a field Total printed by dbTotal and named in an expression of lbSum gives one
    // line for each, then asks whether to hide it and clear these references.
    QStringList printers;
    for (const TComponent* user : cleared)
        printers.append(user->name());
    QStringList expressions = expressionUsersOf(dataSet->owner(), dataSet, fieldName);
    for (TfrmVelDesign* report : linkingReportsOf(dataSet)) {
        // Other reports are told apart by file name, or Untitled when unsaved, and a colon before
        // each component name; what they print is reported, not cleared.
        const QString prefix = (report->fileName().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(report->fileName()).fileName()) + u':';
        for (const TComponent* user : printersOf(report, dataSet, fieldName))
            expressions.append(prefix + user->name());
        for (const QString& user : expressionUsersOf(report, dataSet, fieldName))
            expressions.append(prefix + user);
    }
    QStringList lines;
    if (!printers.isEmpty())
        lines.append(TFieldsPage::tr("%1 is printed by %2.").arg(fieldName, printers.join(QStringLiteral(", "))));
    if (!expressions.isEmpty())
        lines.append(TFieldsPage::tr("%1.%2 is used by %3, which will no longer find it.")
                         .arg(dataSet->name(), fieldName, expressions.join(QStringLiteral(", "))));
    if (lines.isEmpty())
        return {};
    lines.append(printers.isEmpty() ? TFieldsPage::tr("Hide it?") : TFieldsPage::tr("Hide it and clear these references?"));
    return lines.join(u'\n');
}

void TFieldsPage::hideSelected()
{
    QListWidgetItem* item = m_fields->currentItem();
    // A dataset without an owner has no document to search, so nothing is hidden.
    if (!m_dataSet || !item || !m_dataSet->owner())
        return;
    TDataSet* dataSet = m_dataSet;
    const QString entry = item->text();
    const QList<TComponent*> users = printersOf(dataSet->owner(), dataSet, entry);
    const QString question = hidingQuestion(dataSet, entry, users);
    // A field in use by nothing asks nothing; otherwise hiding needs a yes, and without a
    // confirmer it is refused.
    if (!question.isEmpty() && (!m_confirm || !m_confirm(question)))
        return;
    bool lookup = false;
    const bool done = edit(tr("Hide %1").arg(entry), [&] {
        // The listed entries are made persistent first so the entry's field object is current;
        // deleting that field then leaves its definition among the hidden ones.
        persistentfields::makePersistent(dataSet, fieldEntries());
        TField* field = editedField();
        // A missing field raises an error, which edit shows before reverting the step.
        if (!field)
            throw EVelError(tr("%1: Field '%2' not found").arg(dataSet->name(), entry));
        lookup = field->isLookup();
        delete field;
    }, QString(), users);
    // The list was read again with the entry at the same place selected.
    if (!done)
        return;
    // A hidden plain field now waits on the Add field tab, which is brought forward when it is
    // visible; a lookup field leaves the tab as it is.
    if (!lookup && m_settings->isTabVisible(m_settings->indexOf(m_newFieldsPage)))
        m_settings->setCurrentWidget(m_newFieldsPage);
}

void TFieldsPage::addHiddenField(const QString& fieldName)
{
    if (!m_dataSet || fieldName.isEmpty())
        return;
    TDataSet* dataSet = m_dataSet;
    // The current entries plus the name become the persistent set; after the reread the new entry
    // is selected.
    QStringList entries = fieldEntries();
    entries.append(fieldName);
    if (edit(tr("Add %1").arg(fieldName), [dataSet, entries] { persistentfields::makePersistent(dataSet, entries); })) {
        const QList<QListWidgetItem*> found = m_fields->findItems(fieldName, Qt::MatchFixedString);
        if (!found.isEmpty())
            m_fields->setCurrentItem(found.first());
    }
}

void TFieldsPage::addLookupFieldFromDialog()
{
    if (!m_dataSet)
        return;
    // The dialog is modal; a cancel adds nothing.
    TfrmLookUp dialog(*m_dataSet, this);
    if (dialog.exec() == QDialog::Accepted)
        addLookupField(dialog.fieldName(), dialog.fieldType(), dialog.fieldSize());
}

TField* TFieldsPage::addLookupField(const QString& fieldName, TFieldType type, int size)
{
    if (!m_dataSet || fieldName.isEmpty())
        return nullptr;
    TDataSet* dataSet = m_dataSet;
    QString name;
    const bool done = edit(tr("Add lookup field %1").arg(fieldName), [&] {
        // A field name already in the dataset is refused with a message, and edit reverts the
        // step.
        if (dataSet->findField(fieldName))
            throw EVelError(tr("%1: A field named '%2' exists already").arg(dataSet->name(), fieldName));
        persistentfields::makePersistent(dataSet, fieldEntries());
        TComponent* owner = dataSet->owner();
        TField* field = fieldclasses::create(type, owner);
        // The component name is the first LookUp number the owner lacks, and LookUp1 when there is
        // no owner. Component and field names differ: the lists show the field name.
        for (int number = 1; name.isEmpty(); ++number) {
            const QString candidate = kLookupBase + QString::number(number);
            if (!owner || !owner->findComponent(candidate))
                name = candidate;
        }
        field->setNameUnchecked(name);
        field->setFieldName(fieldName);
        field->setSize(size);
        field->setFieldKind(TFieldKind::fkLookup);
        field->setDataSet(dataSet);
    });
    if (!done)
        return nullptr;
    // Found again by component name, since the reread may have replaced objects; the link tab is
    // then shown so the lookup can be completed.
    auto* field = qobject_cast<TField*>(dataSet->owner()->findComponent(name));
    const QList<QListWidgetItem*> found = m_fields->findItems(fieldName, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_fields->setCurrentItem(found.first());
    m_settings->setCurrentWidget(m_linkPage);
    return field;
}

void TFieldsPage::setDisplayLabel(const QString& label)
{
    TField* field = currentField();
    // Skipped while loading, with nothing to set, or when unchanged. The change makes the list
    // persistent first and then labels the field editedField finds again, since its object may be
    // new.
    if (m_lock || !m_dataSet || (!field && label.isEmpty()) || (field && field->displayLabel() == label))
        return;
    edit(tr("Display label"), [this, label] {
        persistentfields::makePersistent(m_dataSet, fieldEntries());
        if (TField* edited = editedField())
            edited->setDisplayLabel(label);
    });
}

void TFieldsPage::setDisplayFormat(const QString& format)
{
    TField* field = currentField();
    if (m_lock || !hasFormat(field) || field->displayFormat() == format)
        return;
    // An invalid format is refused before any step: the box gets back the field's format and the
    // reason is shown. Numeric and date-time fields are checked by different rules.
    const QString error = fieldformat::displayFormatError(format, fieldtypes::isNumeric(field->dataType()));
    if (!error.isEmpty()) {
        m_displayFormat->setText(field->displayFormat()); // the field keeps the format it had
        docmessages::show(error);
        return;
    }
    edit(tr("Display format"), [field, format] { field->setDisplayFormat(format); });
}

void TFieldsPage::setPrecision(int precision)
{
    TField* field = currentField();
    if (m_lock || !hasPrecision(field) || field->precision() == precision)
        return;
    // Each spin step is an edit; the key, e.g. "Precision:Field1", is the same for every step on
    // one field.
    edit(tr("Precision"), [field, precision] { field->setPrecision(precision); },
         QStringLiteral("Precision:") + field->name());
}

// The link settings of the selected lookup field.
void TFieldsPage::editLink(const QString& text, const std::function<void(TField* field)>& set)
{
    TField* field = currentField();
    // Only a lookup field is changed; otherwise the choice is ignored.
    if (field && field->isLookup())
        edit(text, [field, &set] { set(field); });
}

void TFieldsPage::setKeyFields(const QString& fields)
{
    editLink(tr("Key fields"), [&fields](TField* field) { field->setKeyFields(fields); });
}

void TFieldsPage::setLookupDataSet(const QString& path)
{
    // Names match ignoring case; the blank entry or an unknown name sets no lookup dataset. The
    // link tab is refilled afterwards so the key and result lists show the new dataset's fields.
    TDataSet* chosen = nullptr;
    for (const auto& [name, dataSet] : lookupDataSets())
        if (name.compare(path, Qt::CaseInsensitive) == 0)
            chosen = dataSet;
    editLink(tr("Lookup dataset"), [chosen](TField* field) { field->setLookupDataSet(chosen); });
    m_settings->setCurrentWidget(m_linkPage);
    showLink();
}

void TFieldsPage::setLookupKeyFields(const QString& fields)
{
    editLink(tr("Lookup keys"), [&fields](TField* field) { field->setLookupKeyFields(fields); });
}

void TFieldsPage::setLookupResultField(const QString& resultField)
{
    editLink(tr("Result field"), [&resultField](TField* field) { field->setLookupResultField(resultField); });
}

// ---------------------------------------------------------------- dragging

fielddrop::Caption TFieldsPage::dragCaption() const
{
    // checkedId is -1 with no button checked, which clamps to 0, no caption.
    return static_cast<fielddrop::Caption>(std::max(m_dragType->checkedId(), 0));
}

QList<fielddrop::DraggedField> TFieldsPage::draggedFields() const
{
    if (!m_dataSet)
        return {};
    // The selected entries in list order, or the current one alone when none is selected.
    QList<QListWidgetItem*> items;
    for (int row = 0; row < m_fields->count(); ++row) {
        if (m_fields->item(row)->isSelected())
            items.append(m_fields->item(row));
    }
    if (items.isEmpty() && m_fields->currentItem())
        items.append(m_fields->currentItem());
    QList<fielddrop::DraggedField> dragged;
    for (const QListWidgetItem* item : std::as_const(items)) {
        const TField* field = fieldOfEntry(item);
        // A persistent field carries its field name and display label; a default-mode entry uses
        // its text for both.
        dragged.append({TVelDesigner::componentName(m_dataSet), field ? field->fieldName() : item->text(),
                        field ? field->displayLabel() : item->text()});
    }
    return dragged;
}

void TFieldsPage::installDragHooks(std::function<const TComponent*()> targetRoot)
{
    // Held as a QPointer so a drop after the page is gone makes nothing.
    const QPointer<TFieldsPage> page = this;
    draghooks::set(
        [targetRoot](TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at) {
            // The first hook accepts a drag: the payload must decode; over no control that is
            // enough, otherwise the point must lie in a band and the manager's current target must
            // be droppable on the window.
            if (fielddrop::decode(data).isEmpty())
                return false;
            return !target || (fielddrop::findTarget(target, at) && fielddrop::acceptsFieldsOf(window, targetRoot()));
        },
        [page, targetRoot](TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at) {
            // The second hook drops, checking it all again and reading the caption choice at drop
            // time; targetRoot is called on each event, so it follows the manager's current
            // target.
            const QList<fielddrop::DraggedField> fields = fielddrop::decode(data);
            const std::optional<fielddrop::Target> place = fielddrop::findTarget(target, at);
            if (page && !fields.isEmpty() && place && fielddrop::acceptsFieldsOf(window, targetRoot()))
                fielddrop::dropFields(window, *place, fields, page->dragCaption());
        });
}
