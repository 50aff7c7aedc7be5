// TfrmCompProps: the hidden window that holds the general control editors. Created once
// at program start, it makes every editor, fills their lists and registers them for the
// report control and band classes they serve, in panel order.
#pragma once

#include <QWidget>

class TVelPropEditor;

class TfrmCompProps : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCompProps(QWidget* parent = nullptr);

    // The editor of that name ("propCaption"), or null.
    TVelPropEditor* editor(const QString& name) const;

    // Registers the editors for their classes; done once, by the constructor.
    void registerEditors();

private:
    void createToggles();
    void createTexts();
    void createValueEditors();
    void createLists();
    void createButtons();
};
