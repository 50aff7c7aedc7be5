// Drop-down control editors: enumeration values, components of the document, components
// reached by path, and the fields of the report's datasets.
#include "properties/prop_editor_kinds.h"

#include "core/component.h"
#include "core/property_access.h"
#include "data/dataset.h"
#include "data/params.h"
#include "data/local/query.h"
#include "design/designer_interface.h"
#include "properties/prop_writes.h"

#include <QComboBox>
#include <QFont>

namespace editorkinds {
namespace {

const QString kNone = QStringLiteral("None");

QComboBox* makeList(QWidget* holder, const Spec& spec, const QString& boxName, TVelPropEditor*& editor)
{
    editor = new TVelPropEditor(holder);
    editor->setObjectName(spec.name);
    editor->setDefProperty(spec.property);
    editor->resize(spec.width, TVelPropEditor::kDefaultHeight);
    auto* box = new QComboBox(editor);
    box->setObjectName(boxName);
    box->setGeometry(2, 1, spec.width - 4, TVelPropEditor::kDefaultHeight - 2);
    box->setToolTip(spec.hint);
    QObject::connect(box, &QComboBox::activated, editor, [editor] { editor->changed(); });
    return box;
}

QObject* referencedObject(TComponent& component, const QString& property)
{
    return qvariant_cast<QObject*>(props::get(&component, property));
}

// Selects the item whose text is `text`, or the first ("None") when none is.
void selectText(QComboBox* box, const QString& text)
{
    const int index = text.isEmpty() ? -1 : box->findText(text, Qt::MatchFixedString);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

QString afterLastDot(const QString& text)
{
    return text.mid(text.lastIndexOf(QLatin1Char('.')) + 1);
}

// A list that edits the first selected control only, holding its items' components.
QComboBox* makeBindingList(QWidget* holder, const Spec& spec, const QString& boxName, TVelPropEditor*& editor)
{
    QComboBox* box = makeList(holder, spec, boxName, editor);
    editor->setMultiEdit(false);
    return box;
}

// Writes the chosen item's component as `reference` and the text after its last "." as
// `name`; an item without a component ("None") empties both.
void storeBinding(const QComboBox* box, TComponent& component, const QString& reference, const QString& name,
                  TVelPropWrites& writes)
{
    auto* target = qobject_cast<TComponent*>(box->currentData().value<QObject*>());
    writes.setText(&component, reference, target ? props::referenceName(target, &component) : QString());
    writes.setText(&component, name, target ? afterLastDot(box->currentText()) : QString());
}

} // namespace

TVelPropEditor* enumeration(QWidget* holder, const Spec& spec, const QString& boxName, const QList<EnumItem>& items)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeList(holder, spec, boxName, editor);
    for (const EnumItem& item : items)
        box->addItem(item.display, item.value);
    const bool fromProperty = items.isEmpty();
    editor->setOnCompToEd([box, fromProperty](TVelPropEditor& self, TComponent& component, const QString& property) {
        const props::Target target = props::resolve(&component, self.propertyOr(property));
        if (fromProperty && target && target.property.isEnumType()) {
            box->clear();
            for (const EnumItem& item : enumItems(target.property.enumerator()))
                box->addItem(item.display, item.value);
        }
        box->setCurrentIndex(box->findData(props::getText(&component, self.propertyOr(property))));
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            if (box->currentIndex() >= 0)
                writes.setText(&component, self.propertyOr(property), box->currentData().toString());
        });
    return editor;
}

TVelPropEditor* ordinalList(QWidget* holder, const Spec& spec, const QString& boxName, const QStringList& items)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeList(holder, spec, boxName, editor);
    box->addItems(items);
    editor->setOnCompToEd([box](TVelPropEditor& self, TComponent& component, const QString& property) {
        box->setCurrentIndex(props::enumValue(props::get(&component, self.propertyOr(property))));
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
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
        box->clear();
        box->addItem(kNone);
        if (TComponent* owner = component.owner()) {
            for (TComponent* candidate : owner->components()) {
                if (candidate != &component && !candidate->name().isEmpty() && accepts(*candidate))
                    box->addItem(candidate->name());
            }
        }
        const QObject* current = referencedObject(component, self.propertyOr(property));
        selectText(box, current ? current->objectName() : QString());
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            const QString name = box->currentIndex() > 0 ? box->currentText() : QString();
            writes.setText(&component, self.propertyOr(property), name);
        });
    return editor;
}

TVelPropEditor* pathList(QWidget* holder, const Spec& spec, const QString& boxName, const QMetaObject& classFilter)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeList(holder, spec, boxName, editor);
    const QMetaObject* filter = &classFilter;
    editor->setOnCompToEd([box, filter](TVelPropEditor& self, TComponent& component, const QString& property) {
        box->clear();
        IVelDesigner* designer = velDesignerOf(&component);
        if (!designer)
            return;
        const QString own = designer->getComponentPath(&component);
        for (const QString& path : designer->getComponentNames(*filter)) {
            if (path.compare(own, Qt::CaseInsensitive) != 0)
                box->addItem(path);
        }
        const auto* current = qobject_cast<const TComponent*>(referencedObject(component, self.propertyOr(property)));
        box->setCurrentIndex(current ? box->findText(designer->getComponentPath(current), Qt::MatchFixedString) : -1);
    });
    editor->setOnEdToComp(
        [box](TVelPropEditor& self, TComponent& component, const QString& property, TVelPropWrites& writes) {
            if (box->currentIndex() >= 0)
                writes.setText(&component, self.propertyOr(property), box->currentText());
        });
    return editor;
}

TVelPropEditor* field(QWidget* holder, const Spec& spec, const QString& boxName)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeBindingList(holder, spec, boxName, editor);
    editor->setOnCompToEd([box](TVelPropEditor&, TComponent& component, const QString&) {
        box->clear();
        box->addItem(kNone);
        QFont heading = box->font();
        heading.setBold(true);
        IVelDesigner* designer = velDesignerOf(&component);
        const QList<TFieldDescEntry> entries = designer ? designer->getFieldNames() : QList<TFieldDescEntry>();
        const QObject* dataSet = referencedObject(component, QStringLiteral("DataSet"));
        const QString dataField = props::getText(&component, QStringLiteral("DataField"));
        int selected = 0;
        for (const TFieldDescEntry& entry : entries) {
            box->addItem(entry.text, QVariant::fromValue(static_cast<QObject*>(entry.dataSet)));
            if (entry.text.startsWith(QLatin1Char('-')))
                box->setItemData(box->count() - 1, heading, Qt::FontRole);
            if (!selected && entry.dataSet && static_cast<const QObject*>(entry.dataSet) == dataSet
                && afterLastDot(entry.text).compare(dataField, Qt::CaseInsensitive) == 0)
                selected = box->count() - 1;
        }
        box->setCurrentIndex(selected);
    });
    editor->setOnEdToComp([box](TVelPropEditor&, TComponent& component, const QString&, TVelPropWrites& writes) {
        auto* dataSet = qobject_cast<TComponent*>(box->currentData().value<QObject*>());
        if (box->currentIndex() > 0 && !dataSet)
            return writes.refuse(QStringLiteral("'%1' is not a field").arg(box->currentText()));
        storeBinding(box, component, QStringLiteral("DataSet"), QStringLiteral("DataField"), writes);
    });
    return editor;
}

TVelPropEditor* queryParam(QWidget* holder, const Spec& spec, const QString& boxName)
{
    TVelPropEditor* editor = nullptr;
    QComboBox* box = makeBindingList(holder, spec, boxName, editor);
    editor->setOnCompToEd([box](TVelPropEditor&, TComponent& component, const QString&) {
        box->clear();
        box->addItem(kNone);
        IVelDesigner* designer = velDesignerOf(&component);
        if (!designer)
            return;
        const QObject* query = referencedObject(component, QStringLiteral("Query"));
        const QString paramName = props::getText(&component, QStringLiteral("ParamName"));
        const QString own = designer->getComponentPath(&component);
        int selected = 0;
        for (const QString& path : designer->getComponentNames(TQuery::staticMetaObject)) {
            auto* candidate = qobject_cast<TQuery*>(props::findReference(path, &component));
            if (!candidate || path.compare(own, Qt::CaseInsensitive) == 0)
                continue;
            const TParams& params = *candidate->params();
            for (int index = 0; index < params.count(); ++index) {
                const QString name = params.param(index)->name();
                box->addItem(path + QLatin1Char('.') + name, QVariant::fromValue(static_cast<QObject*>(candidate)));
                if (candidate == query && name == paramName)
                    selected = box->count() - 1;
            }
        }
        box->setCurrentIndex(selected);
    });
    // "None" lets go of the query and empties the name.
    editor->setOnEdToComp([box](TVelPropEditor&, TComponent& component, const QString&, TVelPropWrites& writes) {
        storeBinding(box, component, QStringLiteral("Query"), QStringLiteral("ParamName"), writes);
    });
    return editor;
}

} // namespace editorkinds
