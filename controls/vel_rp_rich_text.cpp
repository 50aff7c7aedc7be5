#include "controls/vel_rp_rich_text.h"

#include "engine/text/rtf_reader.h"

#include <QtEndian>

namespace {

constexpr int kCountSize = 4;

// Whether RTF read into a document would leave any text or more than one paragraph,
// found without a document: a long text would take far more room there than here.
class ContentFinder final : public IRpRtfTarget {
public:
    bool found() const { return m_text || m_paragraphs > 1; }

    void text(const QString&, const QTextCharFormat&) override { m_text = true; }
    void paragraph(const TRpRtfParagraph&, const QTextCharFormat&) override {}
    void newParagraph() override { ++m_paragraphs; }
    void dropLastParagraph() override
    {
        if (m_paragraphs > 1)
            --m_paragraphs;
    }

private:
    bool m_text = false;
    qint64 m_paragraphs = 1;
};

} // namespace

TVelRpRichText::TVelRpRichText(TComponent* owner) : TRpCustomRichText(owner) {}

bool TVelRpRichText::hasLines() const
{
    if (m_rtf.isEmpty())
        return false;
    if (!rpIsRtf(m_rtf))
        return true; // plain text, one paragraph at least
    ContentFinder finder;
    rpReadRtf(m_rtf, finder);
    return finder.found();
}

QByteArray TVelRpRichText::richText(TRpPrintContext*) const
{
    return m_rtf;
}

void TVelRpRichText::defineProperties(TPropertyDefiner& definer)
{
    TRpCustomRichText::defineProperties(definer);
    definer.defineProperty(
        QStringLiteral("BinaryLines"), [this](const TStreamValue& value) { m_rtf = decodeBinaryLines(value.bytes()); },
        [this] { return TStreamValue::binary(encodeBinaryLines(m_rtf)); }, hasLines());
}

QByteArray TVelRpRichText::encodeBinaryLines(const QByteArray& rtf)
{
    QByteArray stored(kCountSize, '\0');
    qToLittleEndian<qint32>(qint32(rtf.size()), stored.data());
    return stored + rtf;
}

QByteArray TVelRpRichText::decodeBinaryLines(const QByteArray& stored)
{
    if (stored.size() < kCountSize)
        return {};
    const qint32 count = qFromLittleEndian<qint32>(stored.constData());
    if (count <= 0)
        return {};
    return stored.mid(kCountSize, count);
}
