/*
 * Builds a dataset editor panel's widgets from a JSON layout resource, and keeps a separate
 * parentless component for the panel's non-visual components. loadLayout reads the resource named
 * after the class and lays each row out in a grid: an optional caption on the left, a horizontal
 * run of items on the right. createItem turns each item entry into a Qt widget. An unreadable
 * resource or an unknown item class raises EVelError, so a panel whose layout is bad fails while
 * it is being built.
 */
#include "design/edit_panel.h"

#include "core/error.h"
#include "design/dsgn_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Maps the item's "class" to a widget. "text" is used only by buttons, check boxes and labels, and
// "name" becomes the object name.
QWidget* createItem(const QJsonObject& item, QWidget* parent)
{
    const QString kind = item.value(QLatin1String("class")).toString();
    const QString text = item.value(QLatin1String("text")).toString();
    QWidget* widget = nullptr;
    if (kind == QLatin1String("Edit")) {
        widget = new QLineEdit(parent);
    } else if (kind == QLatin1String("ComboBox") || kind == QLatin1String("DropDownList")) {
        auto* combo = new QComboBox(parent);
        // Only ComboBox allows typing. NoInsert keeps typed text from being added as a new entry,
        // and the minimum contents length keeps the box at least 12 characters wide.
        combo->setEditable(kind == QLatin1String("ComboBox"));
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
        widget = combo;
    } else if (kind == QLatin1String("Button")) {
        widget = new QPushButton(text, parent);
    } else if (kind == QLatin1String("SpeedButton")) {
        auto* button = new QToolButton(parent);
        button->setText(text);
        button->setCheckable(true);
        widget = button;
    } else if (kind == QLatin1String("CheckBox")) {
        widget = new QCheckBox(text, parent);
    } else if (kind == QLatin1String("Memo")) {
        widget = new QPlainTextEdit(parent);
    } else if (kind == QLatin1String("Tree")) {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        widget = tree;
    } else if (kind == QLatin1String("Label")) {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        widget = label;
    } else if (kind == QLatin1String("Placeholder")) {
        widget = new QWidget(parent);
    } else {
        // An unknown class stops the whole layout, not just this item.
        throw EVelError(QStringLiteral("Unknown control class %1 in a panel layout").arg(kind));
    }
    widget->setObjectName(item.value(QLatin1String("name")).toString());
    const QString hint = item.value(QLatin1String("hint")).toString();
    // An empty hint leaves the tooltip unset, so that loadLayout can fill it with the row's hint.
    if (!hint.isEmpty())
        widget->setToolTip(hint);
    return widget;
}

} // namespace

// m_components has no Qt parent and is deleted by the destructor.
TVelEditPanel::TVelEditPanel(QWidget* parent) : QFrame(parent), m_components(new TComponent())
{
    setFrameShape(QFrame::NoFrame);
}

TVelEditPanel::~TVelEditPanel()
{
    delete m_components;
}

TVelDsgnPanel* TVelEditPanel::findDsgnPanel() const
{
    // Only the direct components are searched, and the first connector found wins.
    for (TComponent* component : m_components->components()) {
        if (auto* connector = qobject_cast<TVelDsgnPanel*>(component))
            return connector;
    }
    return nullptr;
}

void TVelEditPanel::loadLayout(const QString& className)
{
    QFile file(QStringLiteral(":/panels/%1.json").arg(className));
    if (!file.open(QIODevice::ReadOnly))
        throw EVelError(QStringLiteral("Resource %1 not found").arg(className));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject())
        throw EVelError(QStringLiteral("Resource %1: %2").arg(className, parseError.errorString()));
    // "PixelsPerInch", "TextHeight" and "OldCreateOrder" belong to the window the layout
    // was drawn in; a panel has no use for them.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    // Each entry of the array becomes the grid row with the same index, so a row without items
    // still takes a grid row.
    const QJsonArray rows = document.object().value(QLatin1String("rows")).toArray();
    for (int row = 0; row < rows.size(); ++row) {
        const QJsonObject line = rows[row].toObject();
        const QString caption = line.value(QLatin1String("caption")).toString();
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, this);
            label->setToolTip(line.value(QLatin1String("hint")).toString());
            // Captions sit in column 0; column 1 has the stretch, so the items take the spare
            // width.
            grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        auto* items = new QHBoxLayout;
        items->setSpacing(4);
        for (const QJsonValue& value : line.value(QLatin1String("items")).toArray()) {
            const QJsonObject item = value.toObject();
            QWidget* widget = createItem(item, this);
            items->addWidget(widget, item.value(QLatin1String("stretch")).toInt(0));
            // An item's own hint wins; the row's hint covers the items that have none.
            if (widget->toolTip().isEmpty())
                widget->setToolTip(line.value(QLatin1String("hint")).toString());
        }
        // Without a caption, the items span both columns starting from the left edge.
        if (caption.isEmpty())
            grid->addLayout(items, row, 0, 1, 2);
        else
            grid->addLayout(items, row, 1);
        // Only rows marked "stretch" grow when the panel gets taller.
        if (line.value(QLatin1String("stretch")).toBool())
            grid->setRowStretch(row, 1);
    }
    setWindowTitle(QString());
}
