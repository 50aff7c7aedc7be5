// Component editors: extra verbs the designer puts at the top of a control's right-click
// menu. Editors are registered per control class; a control gets the editor of the most
// derived registered class it belongs to. The one built in is TReportCompEditor.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class TComponent;
struct QMetaObject;

class TVelComponentEditor : public QObject {
    Q_OBJECT
public:
    // The control the verbs act on.
    QPointer<TComponent> Component;

    virtual int GetVerbCount() = 0;
    // `index` counts from 1.
    virtual QString GetVerb(int index) = 0;
    virtual void ExecuteVerb(int index) = 0;
};

using TComponentEditorFactory = std::function<std::unique_ptr<TVelComponentEditor>()>;

// Puts the pair at the front of the program-wide list.
void RegisterComponentEditor(const QMetaObject& controlClass, TComponentEditorFactory factory);
// A new editor for the control (the most derived registered class it belongs to wins),
// or null.
std::unique_ptr<TVelComponentEditor> GetComponentEditor(const TComponent* control);

// The report's editor: one verb, "Apply a etiket format", which lets the user choose a
// label definition and applies it to the report. The label windows install the chooser.
class TReportCompEditor : public TVelComponentEditor {
    Q_OBJECT
public:
    using LabelFormatChooser = std::function<void(TComponent* report)>;
    static void setLabelFormatChooser(LabelFormatChooser chooser);

    int GetVerbCount() override { return 1; }
    QString GetVerb(int index) override;
    void ExecuteVerb(int index) override;
};
