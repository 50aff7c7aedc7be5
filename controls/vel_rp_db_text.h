// TVelRpDbText: a database field that prints a value only when it differs from the value
// printed before it, so that a column of repeated values shows each value once.
#pragma once

#include "engine/rp_printable.h"

class TVelRpDbText : public TRpDBText {
    Q_OBJECT
    Q_PROPERTY(bool PrintDuplicates READ printDuplicates WRITE setPrintDuplicates)
    Q_CLASSINFO("default:PrintDuplicates", "False")
public:
    // Values are compared, and remembered, up to this many characters.
    static constexpr int kComparedLength = 255;

    explicit TVelRpDbText(TComponent* owner = nullptr);
    bool printDuplicates() const { return m_printDuplicates; }
    void setPrintDuplicates(bool print) { m_printDuplicates = print; }

    // Installs the duplicate check behind the OnPrint handler bound at preparation and
    // puts that handler back afterwards.
    void prepare(TRpPrintContext& context) override;
    void unprepare() override;

private:
    void suppressRepeat(QString& text);

    bool m_printDuplicates = false;
    QString m_lastPrinted;
    PrintHandler m_userHandler;
    bool m_chained = false;
};
