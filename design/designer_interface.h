// IVelDesigner: how editors reach the design window that owns a component: the names of
// its components by class, the path of a component, and the fields its report can
// print. The design layer installs the lookup; editors ask it by component.
#pragma once

#include "data/plugins/field_description.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct QMetaObject;
class TComponent;

class IVelDesigner {
public:
    virtual ~IVelDesigner() = default;

    // The component's name preceded by its owners' names up to its document, with ".".
    virtual QString getComponentPath(const TComponent* component) const = 0;
    // The paths of the document's components of the class (inheritance counts),
    // descending into linked datamodules.
    virtual QStringList getComponentNames(const QMetaObject& classFilter) const = 0;
    // "Dataset.FIELD" entries with their datasets, headings included.
    virtual QList<TFieldDescEntry> getFieldNames() const = 0;
};

using VelDesignerLookup = std::function<IVelDesigner*(const TComponent* component)>;

inline VelDesignerLookup& velDesignerLookup()
{
    static VelDesignerLookup lookup;
    return lookup;
}

// The designer of the document the component belongs to, or null.
inline IVelDesigner* velDesignerOf(const TComponent* component)
{
    const VelDesignerLookup& lookup = velDesignerLookup();
    return lookup && component ? lookup(component) : nullptr;
}
