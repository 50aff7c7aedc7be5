/*
 * Runs one RTF input through the printing path. The reader fills a layout's document, the writer's
 * output is read into a second document, and the document is laid out to a fixed width. The same
 * bytes are also laid straight into glyph lines and drawn onto a QPicture, and only differing line
 * counts count as broken.
 */
#include "fuzz/richtext/rtf_lay_out.h"

#include "engine/text/rich_text_layout.h"
#include "engine/text/rtf_reader.h"
#include "engine/text/rtf_writer.h"

#include <QPainter>
#include <QPicture>
#include <QTextDocument>

namespace rtffuzz {

QString outcome(const QByteArray& rtf)
{
    constexpr double kWidth = 500;
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    TRpRichTextLayout layout;
    layout.document().setDefaultFont(font);
    rpReadRtf(rtf, layout.document());
    const QByteArray written = rpWriteRtf(layout.document());
    QTextDocument again;
    rpReadRtf(written, again);
    layout.layOut(kWidth);
    // Each line's text is asked for only so that its extraction runs; the text itself is dropped.
    for (int line = 0; line < layout.lineCount(); ++line)
        (void)layout.lineText(line);
    TRpRichTextLayout glyphLines;
    // When the glyph-line path declines the text, only the document layout ran, so there are no
    // line counts to compare.
    if (!glyphLines.fillGlyphLines(kWidth, rtf, font, Qt::AlignLeft))
        return QStringLiteral("document: %1 lines").arg(layout.lineCount());
    for (int line = 0; line < glyphLines.lineCount(); ++line)
        (void)glyphLines.lineText(line);
    // Drawn as the preview records its pages.
    QPicture page;
    QPainter painter(&page);
    glyphLines.draw(painter, nullptr, QPointF(0, 0), 1, 1, 0, glyphLines.lineCount(), Qt::black);
    painter.end();
    if (glyphLines.lineCount() != layout.lineCount())
        return QStringLiteral("broken: %1 glyph lines, %2 document lines")
            .arg(glyphLines.lineCount())
            .arg(layout.lineCount());
    return QStringLiteral("glyph lines: %1 lines").arg(glyphLines.lineCount());
}

} // namespace rtffuzz
