// The hints of the control editors' widgets come from the string table (ids 33159 to
// 33254): a labeller finds, for every widget of a holder window whose hint is one of the
// table's built-in texts there, the id of that text, and relabels those widgets from the
// table at once and after every language change. The widgets keep their hints while they
// move between the holder and the Control Editors panel.
#pragma once

#include "core/strings/language.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class THintLabeller : public QObject, public LiveLanguageComponent {
    Q_OBJECT
public:
    static constexpr int kFirstHintId = 33159;
    static constexpr int kLastHintId = 33254;

    explicit THintLabeller(QWidget* holder);

    void languageChanged() override;

private:
    struct Labelled {
        QPointer<QWidget> widget;
        int id = 0;
    };
    QList<Labelled> m_widgets;
};
