// The export filter base: a report run hands every printed text line to a filter,
// which writes it into a file instead of drawing it.
//
// Positions are in native units (tenths of a millimetre) from the paper's top-left
// corner. x is the left edge of the printed line, except for right-aligned lines, where
// it is the right edge. Fonts are plain QFonts with their point size plus the text colour.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QObject;

struct TRpExportFont {
    QFont font;
    QColor color = Qt::black;
};

// What a text control knows of one printed line beyond its text, for filters that keep
// values rather than texts (spreadsheets). A line whose value is not known is text.
struct TRpExportCell {
    enum class Kind : quint8 { Text, Number, Boolean, Date, DateTime, Time };
    Kind kind = Kind::Text;
    // Numbers as they are; booleans 0 or 1; dates and times in days from 1899-12-30 with
    // the time of day as the fraction.
    double number = 0;
    QString mask;     // the control's display mask
    double width = 0; // the width the control takes on the page in native units, 0 when unknown
    bool pageHeader = false; // printed by a page header band
};

// A font's size in points, and in native units: one point is 0.35277... mm.
double rpFontPointSize(const QFont& font);
double rpFontSizeInNativeUnits(const QFont& font);

class TRpExportFilter {
public:
    explicit TRpExportFilter(QObject* owner = nullptr) : m_owner(owner) {}
    virtual ~TRpExportFilter();
    TRpExportFilter(const TRpExportFilter&) = delete;
    TRpExportFilter& operator=(const TRpExportFilter&) = delete;

    virtual QString description() const;
    virtual QString fileExtension() const;
    // The name shown in the save dialog.
    virtual QString name() const;
    virtual QString vendor() const;
    // When true, generation never breaks pages for lack of space.
    virtual bool continuousOutput() const;

    // Starts the export; raises ERpExportError when the file cannot be written.
    virtual void start(int pageWidth, int pageLength, const TRpExportFont& reportFont);
    virtual void endPage();
    // Ends the export; raises ERpExportError when the file cannot be completed, which
    // leaves an existing file untouched.
    virtual void finish();
    virtual void newPage();
    virtual void textOut(const TRpExportFont& font, const QColor& background, const QString& text,
                         Qt::Alignment alignment, double y, double x);
    // Text out with what the control knows of the line; the base hands the text on.
    virtual void cellOut(const TRpExportFont& font, const QColor& background, const QString& text,
                         Qt::Alignment alignment, double y, double x, const TRpExportCell& cell);

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QObject* owner() const { return m_owner; }
    bool active() const { return m_active; }

protected:
    void setActive(bool active) { m_active = active; }

private:
    QObject* m_owner;
    QString m_fileName;
    bool m_active = false;
};
