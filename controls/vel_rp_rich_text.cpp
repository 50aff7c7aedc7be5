#include "controls/vel_rp_rich_text.h"

#include "engine/text/rtf_reader.h"

#include <QtEndian>
#include <QTextDocument>

namespace {

constexpr int kCountSize = 4;

} // namespace

TVelRpRichText::TVelRpRichText(TComponent* owner) : TRpCustomRichText(owner) {}

bool TVelRpRichText::hasLines() const
{
    if (m_rtf.isEmpty())
        return false;
    QTextDocument document;
    fillDocument(document, m_rtf);
    return !document.isEmpty() || document.blockCount() > 1;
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
