#include "properties/new_report_defaults.h"

#include "core/property_access.h"
#include "core/settings/default_report_settings.h"
#include "core/settings/settings_store.h"
#include "engine/rp_report.h"
#include "properties/prop_writes.h"
#include "properties/report_setup_window.h"

#include <QScreen>
#include <QWidget>

TNewReportDefaults::TNewReportDefaults(QObject* parent)
    : QObject(parent), m_window(std::make_unique<TfrmReportSetUp>())
{
    m_window->useForNewReportDefaults();
    connect(m_window.get(), &TfrmReportSetUp::helpRequested, this, &TNewReportDefaults::helpRequested);
}

TNewReportDefaults::~TNewReportDefaults()
{
    save();
}

// Settings left out of DefReport take a fresh report's unit and top margin.
void TNewReportDefaults::initialiseOnce()
{
    if (m_initialised)
        return;
    m_initialised = true;
    TReport fresh;
    const QString units = props::getText(&fresh, u"Units");
    const double margin = props::get(&fresh, u"Page.TopMargin").toDouble();
    m_window->loadDefaults(readDefaultReportSettings(userSettings(), units, margin));
}

DefaultReportSettings TNewReportDefaults::current()
{
    initialiseOnce();
    return m_window->defaults();
}

// The window keeps no parent, since it outlives every window that shows it; it comes up
// in the middle of the caller's screen (the main window is only a strip at its top).
void TNewReportDefaults::showWindow(QWidget* caller)
{
    initialiseOnce();
    m_shown = true;
    if (QScreen* screen = caller ? caller->screen() : nullptr) {
        m_window->adjustSize();
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    }
    m_window->exec();
}

void TNewReportDefaults::applyTo(TReport& report)
{
    initialiseOnce();
    TVelPropWrites writes;
    m_window->applyToReport(report, writes);
    writes.apply();
}

void TNewReportDefaults::save()
{
    if (!m_shown || m_saved)
        return;
    m_saved = true;
    writeDefaultReportSettings(userSettings(), m_window->defaults());
    userSettings().flush();
}
