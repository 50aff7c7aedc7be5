/*
 * Chains a repeat check behind the user's OnPrint handler for the length of a print pass: prepare
 * wraps the handler, each printed text goes through suppressRepeat after that handler, and
 * unprepare restores it.
 */
#include "controls/vel_rp_db_text.h"

TVelRpDbText::TVelRpDbText(TComponent* owner) : TRpDBText(owner) {}

void TVelRpDbText::prepare(TRpPrintContext& context)
{
    TRpDBText::prepare(context);
    // Each pass starts with no remembered value, so the first record always prints.
    m_lastPrinted.clear();
    if (m_chained)
        return; // prepared again without an unprepare: the check is in place already
    m_chained = true;
    m_userHandler = printHandler();
    setPrintHandler([this](TRpCustomLabel& control, QString& text) {
        if (m_userHandler)
            m_userHandler(control, text);
        // The user's handler runs first, so the check compares the text it leaves.
        suppressRepeat(text);
    });
}

void TVelRpDbText::unprepare()
{
    TRpDBText::unprepare();
    // The handler is put back only when prepare wrapped it.
    if (m_chained)
        setPrintHandler(std::move(m_userHandler));
    m_chained = false;
    m_userHandler = {};
    m_lastPrinted.clear();
}

void TVelRpDbText::suppressRepeat(QString& text)
{
    const QString compared = text.left(kComparedLength);
    // The comparison ignores case on the first 255 characters: "ABC" after "abc" prints empty.
    // With PrintDuplicates set, every text prints and is still remembered.
    if (!m_printDuplicates && compared.compare(m_lastPrinted, Qt::CaseInsensitive) == 0) {
        text.clear();
        return;
    }
    m_lastPrinted = compared;
}
