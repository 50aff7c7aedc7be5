// TRtfRuler: the ruler above the rich text editor. It marks every default tab stop and
// carries the three indent markers of the current paragraph (first line, left, right),
// which a person drags; positions convert to indents in points the way the editor's
// text area is inset (6 pixels, 4/3 pixels per point).
#pragma once

#include <QWidget>

class TRtfRuler : public QWidget {
    Q_OBJECT
public:
    // A paragraph's indents in points: the first line's and the other lines' distance
    // from the left edge, and the distance from the right edge.
    struct Indents {
        int firstLine = 0;
        int left = 0;
        int right = 0;
        bool operator==(const Indents&) const = default;
    };
    enum class Marker { None, FirstLine, Left, Right };
    static constexpr int kMarkerWidth = 8;

    explicit TRtfRuler(QWidget* parent = nullptr);

    // Places the markers for a paragraph (not reported back).
    void showIndents(const Indents& indents);
    const Indents& indents() const { return m_indents; }
    // The left edge of a marker in ruler pixels.
    int markerX(Marker marker) const;
    void setTabStopPixels(double pixels);

    QSize sizeHint() const override;

signals:
    // A marker was dragged and released: the paragraph's new indents.
    void indentsChanged(const TRtfRuler::Indents& indents);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Marker markerAt(const QPoint& point) const;
    void placeMarkers();
    Indents indentsFromMarkers() const;

    Indents m_indents;
    int m_firstX = 0;
    int m_leftX = 0;
    int m_rightX = 0;
    Marker m_dragged = Marker::None;
    int m_grabOffset = 0;
    double m_tabStop = 48.0;
};
