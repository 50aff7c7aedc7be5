// The defaults every new report is given: one report setup window in its role for new
// reports, living as long as the program. It is filled from the settings section
// DefReport when first shown or first applied to a report, and writes its fields back
// there when it goes away, if it was ever shown.
#pragma once

#include "core/settings/default_report_settings.h"

#include <QObject>

#include <memory>

class QWidget;
class TReport;
class TfrmReportSetUp;

class TNewReportDefaults : public QObject {
    Q_OBJECT
public:
    explicit TNewReportDefaults(QObject* parent = nullptr);
    ~TNewReportDefaults() override;

    TfrmReportSetUp* window() const { return m_window.get(); }

    // Shows the window modally over the caller.
    void showWindow(QWidget* caller);
    // Gives a freshly created report the defaults (not an undoable edit: the report has
    // no history yet).
    void applyTo(TReport& report);
    // Writes the fields to DefReport once, when the window was shown.
    void save();
    // The defaults as the window holds them (filled from the settings first when needed).
    DefaultReportSettings current();

signals:
    void helpRequested(int context);

private:
    void initialiseOnce();

    std::unique_ptr<TfrmReportSetUp> m_window;
    bool m_initialised = false;
    bool m_shown = false;
    bool m_saved = false;
};
