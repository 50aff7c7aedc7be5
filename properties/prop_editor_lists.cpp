// Drop-down control editors: enumeration values, components of the document, components
// reached by path, and the fields of the report's datasets.
#include "properties/prop_editor_kinds.h"

#include "controls_ui/drop_down.h"
#include "core/class_registry.h"
#include "core/component.h"
#include "core/property_access.h"
#include "data/dataset.h"
#include "data/params.h"
#include "data/local/query.h"
#include "design/designer_interface.h"
#include "properties/prop_writes.h"

#include <QComboBox>
#include <QFont>
#include <QPointer>

#include <memory>

namespace editorkinds {
namespace {

// The first item of the component, field and parameter lists; position 0 stands for no reference,
// and each store handler writes an empty text for it.
const QString kNone = QStringLiteral("None");

// An editor holding one list widget of class Box across its width.
template <class Box>
Box* makeListEditor(QWidget* holder, const Spec& spec, const QString& boxName, TVelPropEditor*& editor)
{
    // The editor is handed back through the reference so the caller can capture it in its signal
    // handler. The box is inset 2 pixels on each side and 1 at top and bottom, so a width of 27
    // gives a box 23 wide.
    editor = new TVelPropEditor(holder);
    editor->setObjectName(spec.name);
    editor->setDefProperty(spec.property);
    editor->resize(spec.width, TVelPropEditor::kDefaultHeight);
    auto* box = new Box(editor);
    box->setObjectName(boxName);
    box->setGeometry(2, 1, spec.width - 4, TVelPropEditor::kDefaultHeight - 2);
    box->setToolTip(spec.hint);
    return box;
}

QComboBox* makeList(QWidget* holder, const Spec& spec, const QString& boxName, TVelPropEditor*& editor)
{
    auto* box = makeListEditor<QComboBox>(holder, spec, boxName, editor);
    // QComboBox emits activated only on a choice made by the person, so the setCurrentIndex calls
    // of a load never report an edit.
    QObject::connect(box, &QComboBox::activated, editor, [editor] { editor->changed(); });
    return box;
}

// A drop-down of "display|value" items: it shows the display texts, the editor stores
// the values.
TDropDown* makeDropDown(QWidget* holder, const Spec& spec, const QString& boxName, TVelPropEditor*& editor)
{
    auto* box = makeListEditor<TDropDown>(holder, spec, boxName, editor);
    QObject::connect(box, &TDropDown::changed, editor, [editor] { editor->changed(); });
    return box;
}

// Shows item `index` afresh, also when the same index was chosen among the items before.
void showItem(TDropDown* box, int index)
{
    // Going through -1 first makes the second call a real change of index, even when the new items
    // put the selection at the same position as the old ones.
    box->setItemIndex(-1);
    box->setItemIndex(index);
}

QObject* referencedObject(TComponent& component, const QString& property)
{
    // The property's value as an object pointer; qvariant_cast yields null when the variant does
    // not hold one, and callers treat that as no reference.
    return qvariant_cast<QObject*>(props::get(&component, property));
}

// Selects the item whose text is `text`, or the first ("None") when none is.
void selectText(QComboBox* box, const QString& text)
{
    // An empty text skips the search. MatchFixedString compares without regard to case, so
    // "customers" selects "Customers". A name not found falls back to position 0, the "None" item.
    const int index = text.isEmpty() ? -1 : box->findText(text, Qt::MatchFixedString);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

QString afterLastDot(const QString& text)
{
    // lastIndexOf gives -1 when there is no dot, so the whole text is kept: "Orders.AMOUNT" gives
    // "AMOUNT", and "AMOUNT" stays "AMOUNT".
    return text.mid(text.lastIndexOf(QLatin1Char('.')) + 1);
}

} // namespace

TVelPropEditor* enumeration(QWidget* holder, const Spec& spec, const QString& boxName, const QList<EnumItem>& items)
{
    TVelPropEditor* editor = nullptr;
    TDropDown* box = makeDropDown(holder, spec, boxName, editor);
    const auto itemTexts = [](const QList<EnumItem>& list) {
        QStringList texts;
        for (const EnumItem& item : list)
            texts.append(item.display + QLatin1Char('|') + item.value);
        return texts;
    };
    box->setItems(itemTexts(items));
    // With no items given, each load refills the list from the enumeration of the property being
    // edited, when that property is of an enumeration type.
    const bool fromProperty = items.isEmpty();
    editor->setOnCompToEd([box, fromProperty, itemTexts](TVelPropEditor& self, TComponent& component,
                                                          const QString& property) {
        const props::Target target = props::resolve(&component, self.propertyOr(property));
        if (fromProperty && target && target.property.isEnumType())
            box->setItems(itemTexts(enumItems(target.property.enumerator())));
        // Cleared first, so the selection shown comes only from this component's value and not
        // from the control loaded before.
        box->setItemIndex(-1);
        box->selectByValue(props::getText(&component, self.propertyOr(property)));
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            // With nothing chosen (index -1), nothing is written and the property keeps its value.
            if (box->itemIndex() >= 0)
                writes.setText(&component, self.propertyOr(property), box->selectedValue());
        });
    return editor;
}

TVelPropEditor* ordinalList(QWidget* holder, const Spec& spec, const QString& boxName, const QStringList& items)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeList(holder, spec, boxName, editor);
    box->addItems(items);
    editor->setOnCompToEd([box](TVelPropEditor& self, TComponent& component, const QString& property) {
        // The ordinal is used directly as the list position, so the items must be given in the
        // enumeration's order.
        box->setCurrentIndex(props::enumValue(props::get(&component, self.propertyOr(property))));
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            // The property is resolved to turn the position back into a value of its own
            // enumeration type; an unresolved property or an empty selection writes nothing.
            const props::Target target = props::resolve(&component, self.propertyOr(property));
            if (target && box->currentIndex() >= 0)
                writes.setValue(&component, self.propertyOr(property),
                                props::enumVariant(target.property, box->currentIndex()));
        });
    return editor;
}

TVelPropEditor* componentList(QWidget* holder, const Spec& spec, const QString& boxName, ComponentFilter accepts)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeList(holder, spec, boxName, editor);
    editor->setOnCompToEd([box, accepts](TVelPropEditor& self, TComponent& component, const QString& property) {
        // Rebuilt on every load because the candidates are the components under the edited
        // control's owner, which differ from control to control.
        box->clear();
        box->addItem(kNone);
        if (TComponent* owner = component.owner()) {
            for (TComponent* candidate : owner->components()) {
                // Unnamed components are skipped: the reference is stored by name and found again
                // by name.
                if (candidate != &component && !candidate->name().isEmpty() && accepts(*candidate))
                    box->addItem(candidate->name());
            }
        }
        // The current reference is matched by its object name; a null reference selects "None".
        const QObject* current = referencedObject(component, self.propertyOr(property));
        selectText(box, current ? current->objectName() : QString());
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            // Position 0 ("None") stores an empty text, and the text is written on every store,
            // even when it did not change.
            const QString name = box->currentIndex() > 0 ? box->currentText() : QString();
            writes.setText(&component, self.propertyOr(property), name);
        });
    return editor;
}

TVelPropEditor* pathList(QWidget* holder, const Spec& spec, const QString& boxName, const QMetaObject& classFilter)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeList(holder, spec, boxName, editor);
    // The meta object is kept by address, so the one passed in must outlive the editor.
    const QMetaObject* filter = &classFilter;
    editor->setOnCompToEd([box, filter](TVelPropEditor& self, TComponent& component, const QString& property) {
        box->clear();
        IVelDesigner* designer = velDesignerOf(&component);
        // Without a design window the list stays empty, and the store handler, seeing index -1,
        // writes nothing.
        if (!designer)
            return;
        const QString own = designer->getComponentPath(&component);
        for (const QString& path : designer->getComponentNames(*filter)) {
            // The control's own path is dropped, compared without regard to case, so a control
            // cannot be pointed at itself.
            if (path.compare(own, Qt::CaseInsensitive) != 0)
                box->addItem(path);
        }
        const auto* current = qobject_cast<const TComponent*>(referencedObject(component, self.propertyOr(property)));
        // The current reference is looked up by the path the same designer gives it. A reference
        // not among the listed paths gives -1, so nothing is selected and nothing is stored.
        box->setCurrentIndex(current ? box->findText(designer->getComponentPath(current), Qt::MatchFixedString) : -1);
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            if (box->currentIndex() >= 0)
                writes.setText(&component, self.propertyOr(property), box->currentText());
        });
    return editor;
}

// The fields of the report window, with the captions and headings of the field
// description file: the list shows captions, headings cannot be chosen, and the field's
// dataset and name are stored.
TVelPropEditor* field(QWidget* holder, const Spec& spec, const QString& boxName)
{
    TVelPropEditor* editor = nullptr;
    TDropDown* box = makeDropDown(holder, spec, boxName, editor);
    editor->setMultiEdit(false);
    box->setLines(true);
    // The dataset of each item, by position; none for "None" and the headings.
    auto dataSets = std::make_shared<QList<QPointer<TDataSet>>>();
    editor->setOnCompToEd([box, dataSets](TVelPropEditor&, TComponent& component, const QString&) {
        QStringList items{kNone};
        dataSets->clear();
        // Position 0 is "None"; each item appended later adds one entry here, which keeps the two
        // lists in step.
        dataSets->append(nullptr);
        IVelDesigner* designer = velDesignerOf(&component);
        const QList<TFieldDescEntry> entries = designer ? designer->getFieldNames() : QList<TFieldDescEntry>();
        QObject* dataSet = referencedObject(component, QStringLiteral("DataSet"));
        const QString dataField = props::getText(&component, QStringLiteral("DataField"));
        int selected = 0;
        for (const TFieldDescEntry& entry : entries) {
            const bool heading = !entry.dataSet;
            // Headings are the entries without a dataset, and each gets a leading '-' unless it
            // already has one: "Customers" becomes "-Customers", while "-Orders" stays as it is.
            items.append(heading && !entry.text.startsWith(QLatin1Char('-')) ? QStringLiteral("-") + entry.text : entry.text);
            dataSets->append(entry.dataSet);
            // The first field whose dataset is the bound one and whose name after the last dot
            // equals DataField, without regard to case, is selected. A selected of 0 means no
            // match yet.
            if (!selected && !heading && static_cast<const QObject*>(entry.dataSet) == dataSet
                && afterLastDot(entry.value()).compare(dataField, Qt::CaseInsensitive) == 0)
                selected = int(items.size()) - 1;
        }
        // A control bound to a field that could not be listed (its dataset does not open, or
        // the person stopped the opening) still shows what it prints.
        auto* boundDataSet = qobject_cast<TDataSet*>(dataSet);
        if (!selected && boundDataSet && !dataField.isEmpty()) {
            // For dataset Orders and DataField AMOUNT this adds "Orders.AMOUNT", with Orders
            // recorded at the same position.
            items.append(boundDataSet->name() + QLatin1Char('.') + dataField);
            dataSets->append(boundDataSet);
            selected = int(items.size()) - 1;
        }
        box->setItems(items);
        showItem(box, selected);
    });
    editor->setOnEdToComp([box, dataSets](TVelPropEditor&, TComponent& component, const QString&, TVelPropWrites& writes) {
        const int index = box->itemIndex();
        // value() gives null for a position outside the list, and "None" or no choice also gives
        // no dataset; both properties are then written empty.
        TDataSet* target = index > 0 ? dataSets->value(index).data() : nullptr;
        writes.setText(&component, QStringLiteral("DataSet"), target ? props::referenceName(target, &component) : QString());
        // Only the part of the selected value after its last dot is stored, so DataField holds the
        // field name without the dataset.
        writes.setText(&component, QStringLiteral("DataField"), target ? afterLastDot(box->selectedValue()) : QString());
    });
    return editor;
}

// Every parameter of every query the report reaches, as "query path.parameter"; the
// query and parameter name of each item are kept by position ("None" has none).
TVelPropEditor* queryParam(QWidget* holder, const Spec& spec, const QString& boxName)
{
    TVelPropEditor* editor = nullptr;
    TDropDown* box = makeDropDown(holder, spec, boxName, editor);
    editor->setMultiEdit(false);
    box->setLines(true);
    struct Binding {
        QPointer<TQuery> query;
        QString paramName;
    };
    auto bindings = std::make_shared<QList<Binding>>();
    editor->setOnCompToEd([box, bindings](TVelPropEditor&, TComponent& component, const QString&) {
        QStringList items{kNone};
        bindings->clear();
        // An empty binding at position 0 keeps "None" aligned with the items and makes it store no
        // query.
        bindings->append(Binding{});
        int selected = 0;
        if (IVelDesigner* designer = velDesignerOf(&component)) {
            const QObject* query = referencedObject(component, QStringLiteral("Query"));
            const QString paramName = props::getText(&component, QStringLiteral("ParamName"));
            const QString own = designer->getComponentPath(&component);
            for (const QString& path : designer->getComponentNames(TQuery::staticMetaObject)) {
                // Each path is resolved back to an object relative to the control. Paths that
                // yield no query, and the control's own path, are skipped.
                auto* candidate = qobject_cast<TQuery*>(props::findReference(path, &component));
                if (!candidate || path.compare(own, Qt::CaseInsensitive) == 0)
                    continue;
                const TParams& params = *candidate->params();
                for (int index = 0; index < params.count(); ++index) {
                    const QString name = params.param(index)->name();
                    items.append(path + QLatin1Char('.') + name);
                    bindings->append(Binding{candidate, name});
                    // Here a later match overwrites an earlier one, so when the same query and
                    // name are listed twice, the last one is selected. The name is compared with
                    // regard to case.
                    if (candidate == query && name == paramName)
                        selected = int(items.size()) - 1;
                }
            }
        }
        box->setItems(items);
        showItem(box, selected);
    });
    // "None" lets go of the query and empties the name.
    editor->setOnEdToComp([box, bindings](TVelPropEditor&, TComponent& component, const QString&, TVelPropWrites& writes) {
        // value() returns an empty Binding for -1 or any position outside the list, so such a
        // choice writes Query and ParamName empty.
        const Binding chosen = bindings->value(box->itemIndex());
        TQuery* target = chosen.query.data();
        writes.setText(&component, QStringLiteral("Query"), target ? props::referenceName(target, &component) : QString());
        writes.setText(&component, QStringLiteral("ParamName"), target ? chosen.paramName : QString());
    });
    return editor;
}

} // namespace editorkinds
