/*
 * Creates four editors of its own as direct children. It then registers the large-control editor
 * lists through a lookup that tries those children first and the general holder second.
 */
#include "properties/large_prop_holder.h"

#include "properties/comp_props_holder.h"
#include "properties/comp_props_registration.h"
#include "properties/editor_hints.h"
#include "properties/prop_editor_kinds.h"

TfrmLargeProp::TfrmLargeProp(TfrmCompProps* general, QWidget* parent) : QWidget(parent), m_general(general)
{
    setObjectName(QStringLiteral("frmLargeProp"));
    editorkinds::ordinalList(this, {"propBarCodeType", 104, "BarCodeType", "Barcode type"}, "BarCodeType",
                             barCodeTypes());
    editorkinds::toggle(this, {"propClearZone", 27, "ClearZone", "Clearzone around the barcode"}, "CZ");
    editorkinds::number(this, {"propAngle", 54, "angle", "Angle"}, "udAngle", 0, 359);
    editorkinds::toggle(this, {"propOutline", 27, "OutLine", {}}, "OL");
    compprops::registerAll(compprops::largeRegistrations(), [this](const QString& name) { return editor(name); });
    new THintLabeller(this);
}

TVelPropEditor* TfrmLargeProp::editor(const QString& name) const
{
    // Only direct children count here; a name found in neither place, or with no general holder,
    // answers null.
    if (auto* own = findChild<TVelPropEditor*>(name, Qt::FindDirectChildrenOnly))
        return own;
    return m_general ? m_general->editor(name) : nullptr;
}

QStringList TfrmLargeProp::barCodeTypes()
{
    // A type's position is its stored ordinal, e.g. QRCode is 13, so the entries must not be
    // reordered.
    return {"Code39", "Interleaved2Of5", "PostNet", "PostnetZip", "PostNetZipPlus4", "Postnet11", "EAN",
            "EAN8",   "EAN13",           "ITF14",   "FIMA",       "FIMB",            "FIMC",
            "QRCode", "DataMatrix",      "PDF417",  "Code128"};
}
