// TRpPageView: one recorded page drawn at a zoom percentage, as a white sheet with a thin
// border. It sits in a scroll area that centres it when it is smaller than the view.
#pragma once

#include <QPicture>
#include <QWidget>

class TRpPageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 2;
    static constexpr int kMaxZoom = 2000;
    // Pixels around the sheet, in each direction.
    static constexpr int kBorder = 4;

    explicit TRpPageView(QWidget* parent = nullptr);

    // The page and its size in the pixels it was recorded in; at 100 percent one recorded
    // pixel is one pixel of the view.
    void setPage(const QPicture& page, QSize recordedSize);
    void clearPage(QSize recordedSize);
    bool hasPage() const { return m_hasPage; }
    QSize recordedSize() const { return m_recordedSize; }

    // Percentages outside 2..2000 are ignored.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();

    QPicture m_page;
    bool m_hasPage = false;
    QSize m_recordedSize{794, 1123};
    int m_zoom = 100;
};
