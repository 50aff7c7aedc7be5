// TVelEditPanel: the base of the dataset editor panels the database manager shows. A
// panel builds its content when it is constructed and owns exactly one connector
// (TVelDsgnPanel) through which the host reaches it.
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

private:
    TComponent* m_components;
};
