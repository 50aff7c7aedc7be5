/*
 * Opens the label manager from a design window and applies the chosen definition to the window's
 * report. Placing a missing detail band and changing the properties are grouped into one undo
 * macro, so a single Undo takes back both.
 */
#include "labels_ui/etik_apply_command.h"

#include "design/design_window.h"
#include "engine/rp_bands.h"
#include "engine/rp_report.h"
#include "labels/etik_apply.h"
#include "labels/etik_info.h"
#include "labels_ui/etik_manager_window.h"

#include <QUndoStack>

bool etikapplycommand::chooseAndApply(TVelDesignWindow& window, TVelEtikRepository& repository)
{
    TfrmVelEtikManager manager(repository, &window);
    if (manager.exec() != QDialog::Accepted)
        return false;
    const std::optional<TVelEtikInfo> chosen = manager.selectedDefinition();
    if (!chosen)
        return false;
    // Reached only after OK with a definition selected; Cancel or an empty selection leaves the
    // report untouched.
    apply(window, *chosen);
    return true;
}

void etikapplycommand::apply(TVelDesignWindow& window, const TVelEtikInfo& info)
{
    TReport* report = window.report();
    if (!report)
        return;
    const QString text = QObject::tr("Apply etiket format %1").arg(info.name);
    // The macro opens before a detail band may be placed, so the placement joins the same undo
    // step as the property edit.
    window.undoStack()->beginMacro(text);
    TRpBand* detail = etikapply::detailBand(*report);
    if (!detail)
        detail = qobject_cast<TRpBand*>(window.placeObject(QStringLiteral("TRpBand"), report, QPoint(0, 0)));
    if (detail) {
        // The sheet is applied to the report and the detail band, both named as the objects the
        // edit changes.
        window.editProperties(text, {report, detail}, {}, [&] { etikapply::apply(*report, *detail, info); });
    }
    // Closed even when no detail band could be placed, so the macro is always ended.
    window.undoStack()->endMacro();
}
