// TRpBarcode: a barcode printed from its Text or from a dataset field, drawn in device
// pixels of whatever it is drawn on.
#pragma once

#include "controls/barcode_plan.h"
#include "controls/rp_barcode_types.h"
#include "engine/rp_printable.h"

#include <QSet>

class TRpBarcode : public TRpPrintable {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(RpBar::TBarCodeType BarCodeType READ barCodeType WRITE setBarCodeType)
    Q_PROPERTY(bool ClearZone READ clearZone WRITE setClearZone)
    Q_PROPERTY(TColor BarColor READ barColor WRITE setBarColor)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(TDataSet* DataSet READ dataSet WRITE setDataSet)
    Q_CLASSINFO("default:Text", "12")
    Q_CLASSINFO("default:BarCodeType", "Code39")
    Q_CLASSINFO("default:ClearZone", "True")
    Q_CLASSINFO("default:BarColor", "clBlack")
    Q_CLASSINFO("default:Color", "clWhite")
public:
    static constexpr int kNewWidthPixels = 120;
    static constexpr int kNewHeightPixels = 20;

    explicit TRpBarcode(TComponent* owner = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    TBarCodeType barCodeType() const { return m_type; }
    void setBarCodeType(TBarCodeType type) { m_type = type; }
    bool clearZone() const { return m_clearZone; }
    void setClearZone(bool clearZone) { m_clearZone = clearZone; }
    TColor barColor() const { return m_barColor; }
    void setBarColor(TColor color) { m_barColor = color; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }
    TDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(TDataSet* dataSet) { m_dataSet = dataSet; }

    // The symbol of the current text on a canvas of the given size and resolution.
    barcode::Plan plan(const barcode::Canvas& canvas) const { return plan(m_text, canvas); }

    void prepare(TRpPrintContext& context) override;
    // Draws the symbol at the band offset; a value that cannot be drawn prints nothing
    // and is reported once per pass. The frame is never drawn.
    void print(TRpPrintContext& context, double x, double y) override;
    void unprepare() override;

private:
    barcode::Plan plan(const QString& text, const barcode::Canvas& canvas) const;
    // The text to print for the current record: the field's text when one is bound.
    QString printText() const;

    QString m_text = QStringLiteral("12");
    TBarCodeType m_type = TBarCodeType::Code39;
    bool m_clearZone = true;
    TColor m_barColor = clBlack;
    QString m_dataField;
    TComponentRef<TDataSet> m_dataSet;
    IRpEvDataSet* m_evDataSet = nullptr;
    int m_fieldIndex = -1;
    QSet<QString> m_reported;
};
