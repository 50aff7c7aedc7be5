// TVelRpRichText: formatted text kept inside the report itself. Files store it as the
// binary value "BinaryLines": a signed 32-bit little-endian byte count N, then N bytes of
// RTF, exactly as they were loaded or last set, so that reports round-trip unchanged.
#pragma once

#include "engine/rp_printable.h"

#include <QByteArray>

class TVelRpRichText : public TRpCustomRichText {
    Q_OBJECT
public:
    explicit TVelRpRichText(TComponent* owner = nullptr);

    // The RTF the control holds; empty when it holds no text.
    const QByteArray& rtf() const { return m_rtf; }
    void setRtf(const QByteArray& rtf) { m_rtf = rtf; }
    // Whether there is at least one line of text to store.
    bool hasLines() const;

    QByteArray richText(TRpPrintContext* context) const override;
    void defineProperties(TPropertyDefiner& definer) override;

    // The stored form of "BinaryLines" and back. A count beyond the bytes present takes
    // what is there; a count of zero or below, or a value too short to hold one, is no text.
    static QByteArray encodeBinaryLines(const QByteArray& rtf);
    static QByteArray decodeBinaryLines(const QByteArray& stored);

private:
    QByteArray m_rtf;
};
