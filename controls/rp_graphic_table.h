// Graphic tables: a header (TRpHeader) defines columns, colours and rules; lines
// (TRpLine) repeat them on every printed record and a footer (TRpFooter) closes the
// table. Lines and footers take all their styling from their header.
#pragma once

#include "engine/rp_printable.h"

#include <vector>

class IRpGridFill;
namespace tablerules {
class Canvas;
}

class QPainter;
class TRpHeader;
class TRpPrinter;

namespace RpTable {
Q_NAMESPACE
enum class TRpHeaderStyle { hsDefault, hsColor };
Q_ENUM_NS(TRpHeaderStyle)
} // namespace RpTable

using RpTable::TRpHeaderStyle;

// Where a table control draws, in the painter's pixels: its edges (x2 and y2 inclusive),
// its column boundaries, and how many pixels a screen pixel of pen width takes.
struct TRpTableArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<int> boundaries;
    int horizontalScale = 1;
    int verticalScale = 1;
    int page = 0; // the page printed on; 0 on the design surface
    IRpGridFill* grid = nullptr; // the page's own grid fill, when it has one
};

class TRpBaseHeader : public TRpPrintable {
    Q_OBJECT
public:
    static constexpr int kNewWidthPixels = 100;
    static constexpr int kNewHeightPixels = 20;

    explicit TRpBaseHeader(TComponent* owner = nullptr);

    // Places the control by its class's rule; nothing while loading or already placing.
    void realign();
    // Draws the table part on the design surface (printing false) or on a page.
    virtual void drawTable(QPainter& painter, const TRpTableArea& area, bool printing) const = 0;
    // The area on the design surface for a control drawn at `rect` (report pixels).
    TRpTableArea designArea(const QRect& rect) const;

    // Draws the table at the band offset; the printable's own frame is not drawn.
    void print(TRpPrintContext& context, double x, double y) override;
    void unprepare() override;
    void loaded() override;

protected:
    virtual void alignToBand() = 0;
    // The header whose Columns give the boundaries; null when there is none.
    virtual const TRpHeader* tableHeader() const = 0;
    void parentChanged() override;
    // Sets native left, top, width and height exactly.
    void placeNative(double left, double top, double width, double height);

private:
    // The area to print at the band offset, kept in m_printed.
    const TRpTableArea& printArea(TRpPrintContext& context, double x, double y) const;

    // What the printed area's side-to-side edges, column boundaries and pen scales were
    // worked out from: a table line prints at the same place across the page on every
    // record, so these are worked out again only when something here changes.
    struct ColumnPlacement {
        bool known = false;
        bool hasHeader = false;
        QString columns;
        int width = 0;
        double nativeLeft = 0;
        double nativeWidth = 0;
        double factorX = 0;
        double factorY = 0;
        double originX = 0;
        int screenPpi = 0;
    };
    // Brings m_printed's edges, boundaries and scales up to the sink and the control.
    void placeColumns(const TRpPrinter& sink, const QRectF& native) const;

    bool m_realigning = false;
    mutable ColumnPlacement m_placement;
    mutable TRpTableArea m_printed;
};

class TRpHeader : public TRpBaseHeader {
    Q_OBJECT
    Q_PROPERTY(QString Columns READ columns WRITE setColumns)
    Q_PROPERTY(RpTable::TRpHeaderStyle HeaderStyle READ headerStyle WRITE setHeaderStyle)
    Q_PROPERTY(TColor HeaderColor READ headerColor WRITE setHeaderColor)
    Q_PROPERTY(bool LineColors READ lineColors WRITE setLineColors)
    Q_PROPERTY(TColor LineColor1 READ lineColor1 WRITE setLineColor1)
    Q_PROPERTY(TColor LineColor2 READ lineColor2 WRITE setLineColor2)
    Q_PROPERTY(bool ColumnColors READ columnColors WRITE setColumnColors)
    Q_PROPERTY(TColor ColumnColor1 READ columnColor1 WRITE setColumnColor1)
    Q_PROPERTY(TColor ColumnColor2 READ columnColor2 WRITE setColumnColor2)
    Q_PROPERTY(bool LineHorz READ lineHorz WRITE setLineHorz)
    Q_PROPERTY(TPen* LineHorzPen READ lineHorzPen WRITE setLineHorzPen)
    Q_PROPERTY(bool LineVert READ lineVert WRITE setLineVert)
    Q_PROPERTY(TPen* LineVertPen READ lineVertPen WRITE setLineVertPen)
    Q_CLASSINFO("default:Columns", "50")
    Q_CLASSINFO("default:HeaderStyle", "hsDefault")
    Q_CLASSINFO("default:HeaderColor", "clWhite")
    Q_CLASSINFO("default:LineColors", "False")
    Q_CLASSINFO("default:LineColor1", "clWhite")
    Q_CLASSINFO("default:LineColor2", "clWhite")
    Q_CLASSINFO("default:ColumnColors", "False")
    Q_CLASSINFO("default:ColumnColor1", "clWhite")
    Q_CLASSINFO("default:ColumnColor2", "clWhite")
    Q_CLASSINFO("default:LineHorz", "True")
    Q_CLASSINFO("default:LineVert", "True")
public:
    explicit TRpHeader(TComponent* owner = nullptr);

    QString columns() const { return m_columns; }
    void setColumns(const QString& columns);
    TRpHeaderStyle headerStyle() const { return m_headerStyle; }
    void setHeaderStyle(TRpHeaderStyle style);
    TColor headerColor() const { return m_headerColor; }
    void setHeaderColor(TColor color);
    bool lineColors() const { return m_lineColors; }
    void setLineColors(bool on);
    TColor lineColor1() const { return m_lineColor1; }
    void setLineColor1(TColor color);
    TColor lineColor2() const { return m_lineColor2; }
    void setLineColor2(TColor color);
    bool columnColors() const { return m_columnColors; }
    void setColumnColors(bool on);
    TColor columnColor1() const { return m_columnColor1; }
    void setColumnColor1(TColor color);
    TColor columnColor2() const { return m_columnColor2; }
    void setColumnColor2(TColor color);
    bool lineHorz() const { return m_lineHorz; }
    void setLineHorz(bool on);
    TPen* lineHorzPen() const { return m_lineHorzPen; }
    void setLineHorzPen(TPen* pen);
    bool lineVert() const { return m_lineVert; }
    void setLineVert(bool on);
    TPen* lineVertPen() const { return m_lineVertPen; }
    void setLineVertPen(TPen* pen);

    // The colour of the next printed line: the counter alternates 1, 2, 1, ...
    TColor nextLineColor() const;
    // Where the header's top was last printed, in device pixels, and on which page.
    int lastDrawnTop() const { return m_lastDrawnTop; }
    int lastDrawnPage() const { return m_lastDrawnPage; }

    void drawTable(QPainter& painter, const TRpTableArea& area, bool printing) const override;
    void setBounds(int left, int top, int width, int height) override;
    void prepare(TRpPrintContext& context) override;

    // The fills and rules lines and footers share: column fills, inner vertical rules,
    // the bottom rule and the frame's sides.
    void fillColumns(tablerules::Canvas& canvas, const TRpTableArea& area, int top, int bottom) const;
    void drawInnerRules(tablerules::Canvas& canvas, const TRpTableArea& area) const;
    void drawBottomRule(tablerules::Canvas& canvas, const TRpTableArea& area) const;
    void drawSideFrames(tablerules::Canvas& canvas, const TRpTableArea& area) const;
    // The frame's top side along y1, or its bottom side ending on row `bottom`.
    void drawFrameRule(tablerules::Canvas& canvas, const TRpTableArea& area, bool top, int bottom = 0) const;

protected:
    void alignToBand() override;
    const TRpHeader* tableHeader() const override { return this; }

private:
    // Lines and footers on this header take its place and look again.
    void changed();

    QString m_columns = QStringLiteral("50");
    TRpHeaderStyle m_headerStyle = TRpHeaderStyle::hsDefault;
    TColor m_headerColor = clWhite;
    bool m_lineColors = false;
    TColor m_lineColor1 = clWhite;
    TColor m_lineColor2 = clWhite;
    bool m_columnColors = false;
    TColor m_columnColor1 = clWhite;
    TColor m_columnColor2 = clWhite;
    bool m_lineHorz = true;
    TPen* m_lineHorzPen;
    bool m_lineVert = true;
    TPen* m_lineVertPen;
    // Printing state, kept while pages are drawn.
    mutable int m_lineCounter = 1;
    mutable int m_lastDrawnTop = 0;
    mutable int m_lastDrawnPage = 0;
};

class TRpLine : public TRpBaseHeader {
    Q_OBJECT
    Q_PROPERTY(TRpHeader* Header READ header WRITE setHeader)
    Q_PROPERTY(bool AutoColumns READ autoColumns WRITE setAutoColumns)
    Q_PROPERTY(int ColumnLeft READ columnLeft WRITE setColumnLeft)
    Q_CLASSINFO("default:AutoColumns", "False")
    Q_CLASSINFO("default:ColumnLeft", "4")
public:
    explicit TRpLine(TComponent* owner = nullptr);

    TRpHeader* header() const { return m_header; }
    void setHeader(TRpHeader* header);
    // Always false: setting it is an action that derives the header's Columns from the
    // controls lying on the line.
    bool autoColumns() const { return false; }
    void setAutoColumns(bool);
    int columnLeft() const { return m_columnLeft; }
    void setColumnLeft(int left);

    void drawTable(QPainter& painter, const TRpTableArea& area, bool printing) const override;

protected:
    void alignToBand() override;
    const TRpHeader* tableHeader() const override { return m_header; }

private:
    TComponentRef<TRpHeader> m_header;
    int m_columnLeft = 4;
};

class TRpFooter : public TRpBaseHeader {
    Q_OBJECT
    Q_PROPERTY(TRpHeader* Header READ header WRITE setHeader)
public:
    explicit TRpFooter(TComponent* owner = nullptr);

    TRpHeader* header() const { return m_header; }
    void setHeader(TRpHeader* header);

    void drawTable(QPainter& painter, const TRpTableArea& area, bool printing) const override;
    void setBounds(int left, int top, int width, int height) override;

protected:
    void alignToBand() override;
    const TRpHeader* tableHeader() const override { return m_header; }

private:
    TComponentRef<TRpHeader> m_header;
};
