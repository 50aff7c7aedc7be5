// TRpRLabel: a caption turned by any angle, optionally as outlined letters.
#pragma once

#include "engine/rp_printable.h"

// A printable whose caption is drawn turned about the centre of its area. The cosine and sine of
// Angle are cached here, used by fitToCaption and readable through cosine() and sine().
class TRpRLabel : public TRpPrintable {
    Q_OBJECT
    Q_PROPERTY(int Angle READ angle WRITE setAngle)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool OutLine READ outLine WRITE setOutLine)
    Q_PROPERTY(TColor OutLineFillColor READ outLineFillColor WRITE setOutLineFillColor)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(TFont* Font READ font WRITE setFont)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor)
    Q_PROPERTY(bool ParentFont READ parentFont WRITE setParentFont)
    Q_CLASSINFO("default:Angle", "0")
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:OutLine", "False")
    Q_CLASSINFO("default:OutLineFillColor", "clWhite")
    Q_CLASSINFO("default:Transparent", "True")
    Q_CLASSINFO("default:ParentColor", "False")
    Q_CLASSINFO("default:ParentFont", "True")
public:
    static constexpr int kNewWidthPixels = 100;
    static constexpr int kNewHeightPixels = 25;

    explicit TRpRLabel(TComponent* owner = nullptr);

    int angle() const { return m_angle; }
    // Setting the current angle again does nothing. A new angle recomputes the cosine and sine and
    // refits the control when AutoSize is on.
    void setAngle(int angle);
    // The control's name while no caption is set.
    QString caption() const;
    void setCaption(const QString& caption);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool outLine() const { return m_outLine; }
    // OutLine, OutLineFillColor and Transparent do not change the control's size and do not refit;
    // they only change the style that printContents builds.
    void setOutLine(bool outLine) { m_outLine = outLine; }
    TColor outLineFillColor() const { return m_outLineFillColor; }
    void setOutLineFillColor(TColor color) { m_outLineFillColor = color; }
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }

    // These are the values for the current angle: 1 and 0 at angle 0.
    double cosine() const { return m_cosine; }
    double sine() const { return m_sine; }

    // With AutoSize, fits the control to the turned caption at the screen resolution and
    // the report's zoom; the control keeps its left and top.
    void fitToCaption();

    void loaded() override;

protected:
    void printContents(TRpPrintContext& context, const QRectF& area) override;
    void fontChanged() override;

private:
    int m_angle = 0;
    // While this is empty, caption() answers the control's name.
    QString m_caption;
    bool m_autoSize = false;
    bool m_outLine = false;
    TColor m_outLineFillColor = clWhite;
    bool m_transparent = true;
    // Starting at 1 and 0 matches the default angle of 0 without setAngle ever being called.
    double m_cosine = 1;
    double m_sine = 0;
};
