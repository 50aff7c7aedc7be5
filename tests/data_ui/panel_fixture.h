// A report document edited through the dataset panel host, as the database manager
// edits it: the host over the document and its undo stack, and the document's bytes.
#pragma once

#include "core/stream/component_stream.h"
#include "panel_test_host.h"
#include "design/edit_panel.h"
#include "document/new_document.h"
#include "document/vel_design.h"

#include <QApplication>
#include <QMessageBox>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = newdocument::createReportDocument();
        host = std::make_unique<TDataSetPanelHost>();
        host->resize(720, 420);
        host->setTarget({document.get(), document->report(), &undoStack, {}});
        host->show();
    }
    void TearDown() override
    {
        closeMessages();
        host.reset();
        document.reset();
    }

    QByteArray bytes() const { return componentstream::writeRoot(document.get()); }

    template <class Widget>
    Widget* shown(const char* name) const
    {
        auto* widget = host->shownPanel() ? host->shownPanel()->findChild<Widget*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The text of the message box the host or a panel opened, closing it; empty if none.
    static QString takeMessage()
    {
        QString text;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                text = box->text();
                box->close();
            }
        }
        return text;
    }
    static void closeMessages() { takeMessage(); }

    QUndoStack undoStack;
    std::unique_ptr<TfrmVelDesign> document;
    std::unique_ptr<TDataSetPanelHost> host;
};
