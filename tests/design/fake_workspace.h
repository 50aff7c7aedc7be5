// Stands in for the main window in designer tests: a palette with a class chosen until
// one is placed, and the notices and command refreshes the window sends.
#pragma once

#include "design/design_workspace.h"

#include <QStringList>

class TFakeWorkspace : public IVelWorkspace {
public:
    void designWindowOpened(TVelDesignWindow*) override {}
    void designWindowActivated(TVelDesignWindow*) override {}
    void designWindowDestroyed(TVelDesignWindow*) override {}
    void refreshCommands() override { ++refreshes; }
    void documentCaptionChanged(TVelDesignWindow*) override {}
    void forgetRecentReport(const QString&) override {}
    void rememberRecentReport(const QString&) override {}
    int designWindowTop() const override { return 60; }
    QString chosenPaletteClass() const override { return chosen; }
    void paletteClassPlaced() override { chosen.clear(); }
    void notify(TComponent*, int operation, const QString& name) override
    {
        notices.append(QStringLiteral("%1 %2").arg(operation).arg(name));
    }

    QString chosen;
    QStringList notices;
    int refreshes = 0;
};
