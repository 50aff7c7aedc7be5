// TVelEditPanel: the base of the dataset editor panels the database manager shows. A
// panel builds its content when it is constructed, from the stored layout named after
// its class, and owns exactly one connector (TVelDsgnPanel) through which the host
// reaches it.
//
// A layout is a JSON resource ":/panels/<class name>.json":
//   { "PixelsPerInch": 96, "TextHeight": 13, "OldCreateOrder": false,   (read, discarded)
//     "rows": [ { "caption": "Name", "hint": "Unike Name", "stretch": false,
//                 "items": [ { "class": "Edit", "name": "edName", "hint": "...",
//                              "text": "...", "stretch": 1 } ] } ] }
// Item classes: Edit, ComboBox (editable), DropDownList, Button, SpeedButton (a toggle),
// CheckBox, Memo, Tree, Label, Placeholder (an empty box the panel fills in code).
#pragma once

#include <QFrame>

class TComponent;
class TVelDsgnPanel;

class TVelEditPanel : public QFrame {
    Q_OBJECT
public:
    explicit TVelEditPanel(QWidget* parent = nullptr);
    ~TVelEditPanel() override;

    // The panel's connector (the first one it owns), or null.
    TVelDsgnPanel* findDsgnPanel() const;

    // The non-visual components the panel owns (its connector among them).
    TComponent* components() const { return m_components; }

protected:
    // Builds the content from the layout resource of that class name; raises EVelError
    // "Resource <name> not found" when there is none, or naming what is wrong in it.
    void loadLayout(const QString& className);

private:
    TComponent* m_components;
};
