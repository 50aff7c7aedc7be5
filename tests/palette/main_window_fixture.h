// The main window on the offscreen platform with its settings in a temporary file, a
// report open in a design window with one detail band, messages collected and the save
// question answered with No.
#pragma once

#include "app/main_window.h"
#include "core/settings/preferences.h"
#include "core/settings/settings_store.h"
#include "core/strings/language.h"
#include "design/design_geometry.h"
#include "design/design_surface.h"
#include "design/design_window.h"
#include "design/question_window.h"
#include "design/selection_list.h"
#include "document/class_registration.h"
#include "document/document_messages.h"
#include "document/vel_application.h"
#include "document/vel_design.h"
#include "engine/rp_new_band.h"
#include "engine/rp_report.h"
#include "workspace/palette_arrangement.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "support/test_support.h"

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        classregistration::registerStorableClasses();
        m_registryPages = palettearrangement::registryPages();
        useSettingsFile(settingsFile());
        m_previousMessages = docmessages::setHandler([this](const QString& text) { messages.append(text); });
        setYesNoCancelAnswerer([](const QString&) { return TYesNoCancel::No; });
        startWindow();
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TVelApplication::instance().closeAll();
        setYesNoCancelAnswerer({});
        docmessages::setHandler(m_previousMessages);
        preferences() = Preferences();
        resetLanguageSelection();
        palettearrangement::replacePages(m_registryPages);
    }

    QString settingsFile() const { return dir.filePath(QStringLiteral("settings.conf")); }

    void startWindow()
    {
        window = std::make_unique<TfrmVelmor>();
        window->show();
        QCoreApplication::processEvents();
    }

    // Closes the main window as at exit (settings saved) and starts a new one on the same
    // settings; the palette order is put back to registration order in between, as a
    // new process would have it.
    void restart()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        preferences() = Preferences();
        palettearrangement::replacePages(m_registryPages);
        useSettingsFile(settingsFile());
        startWindow();
    }

    // A new report with a detail band, in millimetres.
    TVelDesignWindow* openReport()
    {
        TVelDesignWindow* design = window->newReport();
        design->report()->setUnits(TRpUnit::MM);
        detail = rpNewBand(design->document(), design->report(), QStringLiteral("Detail"), TRpBandType::rbDetail, 400);
        detail->setDesigning(true);
        design->refreshView();
        QCoreApplication::processEvents();
        return design;
    }

    QTemporaryDir dir;
    std::unique_ptr<TfrmVelmor> window;
    QStringList messages;
    TRpBand* detail = nullptr;

private:
    QList<PalettePage> m_registryPages;
    docmessages::Handler m_previousMessages;
};
