// TVelButton: a speed button that can show, over its own face, a picture from an image
// list, a caption strip along its bottom, a bar of colour, and a blue frame when it was
// pressed with Shift held.
#pragma once

#include "controls_ui/image_list.h"

#include <QPointer>
#include <QToolButton>

class TVelButton : public QToolButton {
    Q_OBJECT
public:
    // The caption strip's height at the bottom of the button.
    static constexpr int kStripHeight = 15;

    explicit TVelButton(QWidget* parent = nullptr);

    bool showColor() const { return m_showColor; }
    void setShowColor(bool show);
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor& colour);
    // The list is not owned; the button lets go of it when it is destroyed.
    TImageList* images() const { return m_images; }
    void setImages(TImageList* images);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    QString stripText() const { return m_stripText; }
    void setStripText(const QString& text);
    bool highlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintImage(QPainter& painter, int areaHeight) const;

    bool m_showColor = false;
    QColor m_penColor = Qt::black;
    QPointer<TImageList> m_images;
    int m_imageIndex = 0;
    QString m_stripText;
    bool m_highlighted = false;
};
