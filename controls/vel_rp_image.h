// TVelRpImage: a picture (bitmap, metafile or icon) that sizes itself to the picture on
// request and prints at the picture's natural size, centred or stretched.
#pragma once

#include "engine/rp_printable.h"

class TVelRpImage : public TRpPrintable {
    Q_OBJECT
    Q_PROPERTY(TPicture* Picture READ picture WRITE setPicture)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool Center READ center WRITE setCenter)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:Center", "False")
    Q_CLASSINFO("default:Stretch", "False")
    // Only the picture covers the band on the design surface.
    Q_CLASSINFO("designTransparent", "True")
public:
    static constexpr int kNewSizePixels = 105;

    explicit TVelRpImage(TComponent* owner = nullptr);
    TPicture* picture() const { return m_picture; }
    void setPicture(TPicture* picture);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool center() const { return m_center; }
    void setCenter(bool center) { m_center = center; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }

    void prepare(TRpPrintContext& context) override;
    // The frame first, then the picture over it.
    void print(TRpPrintContext& context, double x, double y) override;

private:
    // With AutoSize, the control takes the picture's size in pixels.
    void fitToPicture();

    TPicture* m_picture;
    bool m_autoSize = false;
    bool m_center = false;
    bool m_stretch = false;
    bool m_problemTold = false; // in this pass, that the picture cannot be drawn
};
