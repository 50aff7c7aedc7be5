// Fields dragged from the database manager's Fields page onto a band of a report design
// window. The drag carries, per field, the dataset's component path, the field name and
// its caption; a drop makes a database text control named "db" + field name bound to the
// field and, as the caption choice says, a bold label with the caption: in the band
// directly above, on the left of the text control, or above it (growing the band when the
// two do not fit). Several fields dropped at once stand side by side; when the band
// directly above is a column or page header their captions go there, above each one.
// Controls and band growth are one undo step of the design window.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class QMimeData;
class TComponent;
class TControl;
class TDataSet;
class TRpCustomBand;
class TRpDBText;
class TVelDesignWindow;

namespace fielddrop {

inline constexpr char kMimeType[] = "application/x-velmor-dataset-field";

struct DraggedField {
    QString dataSetPath; // as the designer names it ("Customers", "Shop.Customers")
    QString fieldName;
    QString caption;
};

// The items of "Drag && Drop", in their order.
enum class Caption { None = 0, TopBand = 1, LeftSide = 2, Top = 3 };

QMimeData* encode(const QList<DraggedField>& fields);
// None for any other drag.
QList<DraggedField> decode(const QMimeData* data);

// The band a point lies in: from the object under the mouse up through its parents,
// each one's position added to the point. Outside a band (on the report, in no band)
// there is none.
struct Target {
    TRpCustomBand* band = nullptr;
    QPoint at;
};
std::optional<Target> findTarget(TControl* control, QPoint at);

// Whether fields of `targetRoot` (the manager's report document or datamodule) can be
// dropped on the window: its own document's, or a datamodule the document links.
bool acceptsFieldsOf(const TVelDesignWindow* window, const TComponent* targetRoot);

// Makes the controls on the band at `at` as one step of the window; answers the text
// controls, none when a field's dataset is not found from the window.
QList<TRpDBText*> dropFields(TVelDesignWindow* window, const Target& target, const QList<DraggedField>& fields,
                             Caption caption);

} // namespace fielddrop
