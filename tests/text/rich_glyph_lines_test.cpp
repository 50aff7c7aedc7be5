// Rich text laid out straight into glyph lines prints exactly as the same text laid out
// by the document: every glyph at the same place on the page, in the same colour, with
// the same line tops and bottoms. Text the glyph lines do not take stays with the
// document.
#include "engine/text/glyph_layout.h"
#include "engine/text/resolution_device.h"
#include "engine/text/rich_text_layout.h"
#include "engine/text/rtf_reader.h"

#include <QRegularExpression>
#include <QPaintEngine>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kPageDpi = 300;
constexpr double kNativePerPixel = TRpRichTextLayout::kNativePerInch / kRtfDocumentDpi;

struct DrawnGlyph {
    quint32 glyph;
    QPointF at; // device pixels
    QRgb color;
    QString face;
};

std::ostream& operator<<(std::ostream& out, const DrawnGlyph& drawn)
{
    return out << drawn.glyph << " " << drawn.face.toStdString() << " at (" << drawn.at.x() << ", " << drawn.at.y()
               << ") #" << std::hex << drawn.color << std::dec;
}

// Records the glyphs that reach a page: text items as the PDF engine draws them (laid out
// again at the resolution of their font) and glyph lines as they come. Spaces show
// nothing and are left out.
class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & QPaintEngine::DirtyTransform)
            m_world = changed.transform();
        if (changed.state() & QPaintEngine::DirtyPen)
            m_pen = changed.pen().color();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        record(m_world, position, rpLayoutGlyphLine(item.font(), int(kRtfDocumentDpi), item.text()), m_pen);
    }

    void drawGlyphLine(const QPointF& start, const TRpGlyphLine& line, const QColor& color)
    {
        record(state->transform(), start, line, color);
    }

    std::vector<DrawnGlyph> glyphs;

private:
    void record(const QTransform& world, const QPointF& start, const TRpGlyphLine& line, const QColor& color)
    {
        for (const TRpGlyphRun& run : line.runs) {
            for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
                if (i < run.characters.size() && run.characters[i] == U' ')
                    continue;
                glyphs.push_back({run.glyphs[i], world.map(start + run.positions[i]), color.rgb(), run.font.familyName()});
            }
        }
    }

    QTransform m_world;
    QColor m_pen;
};

class RecordingDevice final : public QPaintDevice, public IRpGlyphPainter {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    int glyphResolution() const override { return kPageDpi; }
    void drawGlyphLine(const QPointF& start, const TRpGlyphLine& line, const QColor& color) override
    {
        m_engine.drawGlyphLine(start, line, color);
    }
    std::vector<DrawnGlyph>& glyphs() { return m_engine.glyphs; }

protected:
    int metric(PaintDeviceMetric metric) const override { return rpResolutionMetric(metric, kPageDpi, 4000); }

private:
    mutable RecordingEngine m_engine;
};

QFont reportFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    return font;
}

void fillDocument(QTextDocument& document, const QByteArray& source, Qt::Alignment plainAlignment)
{
    document.setDefaultFont(reportFont());
    if (rpIsRtf(source)) {
        rpReadRtf(source, document);
        return;
    }
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    format.setAlignment(plainAlignment);
    cursor.setBlockFormat(format);
    cursor.insertText(QString::fromUtf8(source));
}

// Every line of the layout drawn at (40, 60) on a 300 dpi page.
std::vector<DrawnGlyph> drawn(const TRpRichTextLayout& layout)
{
    RecordingDevice device;
    QPainter painter(&device);
    const double factor = kPageDpi / TRpRichTextLayout::kNativePerInch;
    layout.draw(painter, &device, QPointF(40, 60), factor, factor, 0, layout.lineCount(), QColor(10, 20, 30));
    painter.end();
    return device.glyphs();
}

struct Case {
    const char* name;
    QByteArray source;
    Qt::Alignment plainAlignment = Qt::AlignLeft;
};

const QByteArray kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
                           "{\\f2\\fmodern Courier New;}}{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}";

const QByteArray kLongText = "The quick brown fox jumps over the lazy dog while a well-known writer keeps "
                             "notes of every single thing that happens in the garden, day after day.";

// Texts the glyph lines take, each laid out at several widths.
const Case kTaken[] = {
    {"two paragraphs", kHeader + "\\pard\\f0\\fs20 \\b Note 1 opens with a sentence.\\b0\\par A second paragraph "
                       "closes note 1.\\par}"},
    {"wrapped left", kHeader + "\\pard\\f0\\fs22 " + kLongText + "\\par}"},
    {"wrapped right", kHeader + "\\pard\\qr\\f0\\fs22 " + kLongText + "\\par}"},
    {"wrapped centred", kHeader + "\\pard\\qc\\f1\\fs24 " + kLongText + "\\par}"},
    {"indents", kHeader + "\\pard\\li720\\ri360\\fi-360\\f0\\fs20 " + kLongText + "\\par\\pard\\li200\\fi500 " +
                    kLongText + "\\par}"},
    {"paragraph spacing", kHeader + "\\pard\\sb120\\sa240\\f0\\fs20 First\\par\\pard\\sb360\\sa60 Second\\par\\par"
                                    "\\pard Fourth after an empty one\\par}"},
    {"sizes, faces and colours", kHeader + "\\pard\\f0\\fs16 small \\fs40 Large\\fs20  \\cf1 red \\f2 mono \\cf2\\f1 "
                                           "blue serif \\i italic\\i0  and \\b bold\\b0 " + kLongText + "\\par}"},
    {"accented", kHeader + "\\pard\\f0\\fs20 Caf\\'e9 cr\\'e8me br\\'fbl\\'e9e \\u8364? \\'a7 " + kLongText + "\\par}"},
    {"no final paragraph mark", kHeader + "\\pard\\f0\\fs20 Open ended text\\par and its last line}"},
    {"plain text", "Plain text of a rich text control\nSecond line\n\nAfter an empty line"},
    {"plain text right", "Right aligned plain text\nand more of it", Qt::AlignRight},
    // Long enough that its lines' glyphs are laid out again when drawn, not kept.
    {"many paragraphs", kHeader + "\\pard\\qc\\f0\\fs20 " + (kLongText + "\\par ").repeated(40) + "\\pard\\cf1 " +
                            kLongText + "\\par}"},
    // Paragraphs long enough to be measured and drawn a part at a time.
    {"long paragraphs", kHeader + "\\pard\\qr\\f0\\fs20 " + (kLongText + " ").repeated(60) + "\\cf1\\f1 " +
                            (kLongText + " ").repeated(750) + "\\cf0\\f0 end\\par\\pard " + kLongText + "\\par}"},
};

const double kWidths[] = {1800, 1500, 1111, 900, 700, 555, 430};

// Lays the text out `width` wide through the document and into glyph lines; false when the
// glyph lines leave it to the document.
bool layOutBoth(const Case& text, double width, TRpRichTextLayout& fromDocument, TRpRichTextLayout& glyphLines)
{
    fromDocument.fill(width, text.source, reportFont(), [&](QTextDocument& document) {
        fillDocument(document, text.source, text.plainAlignment);
    });
    return glyphLines.fillGlyphLines(width, text.source, reportFont(), text.plainAlignment);
}

class RichGlyphLines : public testing::TestWithParam<Case> {};

TEST_P(RichGlyphLines, PrintEveryGlyphWhereTheDocumentPrintsIt)
{
    const Case& text = GetParam();
    int taken = 0;
    for (const double width : kWidths) {
        SCOPED_TRACE(width);
        TRpRichTextLayout fromDocument, glyphLines;
        if (!layOutBoth(text, width, fromDocument, glyphLines))
            continue;
        ++taken;
        ASSERT_EQ(glyphLines.lineCount(), fromDocument.lineCount());
        for (int line = 0; line < glyphLines.lineCount(); ++line) {
            EXPECT_NEAR(glyphLines.lineTop(line), fromDocument.lineTop(line), 0.02 * kNativePerPixel) << line;
            EXPECT_NEAR(glyphLines.lineBottom(line), fromDocument.lineBottom(line), 0.02 * kNativePerPixel) << line;
            EXPECT_EQ(glyphLines.lineText(line).text, fromDocument.lineText(line).text) << line;
        }
        const std::vector<DrawnGlyph> expected = drawn(fromDocument);
        const std::vector<DrawnGlyph> actual = drawn(glyphLines);
        ASSERT_EQ(actual.size(), expected.size());
        ASSERT_FALSE(actual.empty());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].glyph, expected[i].glyph) << i;
            EXPECT_EQ(actual[i].face, expected[i].face) << i;
            EXPECT_EQ(actual[i].color, expected[i].color) << i;
            // A 64th of a document pixel, on the page.
            EXPECT_NEAR(actual[i].at.x(), expected[i].at.x(), 0.05) << actual[i] << " against " << expected[i];
            EXPECT_NEAR(actual[i].at.y(), expected[i].at.y(), 0.05) << actual[i] << " against " << expected[i];
        }
    }
    EXPECT_EQ(taken, int(std::size(kWidths))) << "the glyph lines left the text to the document";
}

INSTANTIATE_TEST_SUITE_P(Texts, RichGlyphLines, testing::ValuesIn(kTaken),
                         [](const testing::TestParamInfo<Case>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QString());
                             return name.toStdString();
                         });

// The page as a device without its own glyph drawing shows it: drawn straight onto an
// image at 150 dpi, or recorded as the preview's pages are, at the screen's resolution,
// and shown at 150 dpi as the preview shows them zoomed.
QImage painted(const TRpRichTextLayout& layout, bool recorded)
{
    constexpr int kImageDpi = 150;
    QImage image(1150, 700, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPicture page;
    QPainter painter;
    if (recorded) {
        painter.begin(&page);
    } else {
        image.setDotsPerMeterX(int(std::lround(kImageDpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(kImageDpi / 0.0254)));
        painter.begin(&image);
    }
    const double factor = painter.device()->logicalDpiX() / TRpRichTextLayout::kNativePerInch;
    layout.draw(painter, nullptr, QPointF(10, 15), factor, factor, 0, layout.lineCount(), QColor(10, 20, 30));
    painter.end();
    if (recorded) {
        QPainter onImage(&image);
        onImage.scale(kImageDpi / double(page.logicalDpiX()), kImageDpi / double(page.logicalDpiY()));
        onImage.drawPicture(0, 0, page);
    }
    return image;
}

// The ink of `a` and `b` as far as it lies where the other has none, against all their ink.
double inkApart(const QImage& a, const QImage& b)
{
    double ink = 0, apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int inkA = 255 - qGray(lineA[x]);
            const int inkB = 255 - qGray(lineB[x]);
            ink += std::max(inkA, inkB);
            apart += std::abs(inkA - inkB);
        }
    }
    return ink > 0 ? apart / ink : 0;
}

bool hasInk(const QImage& image)
{
    QImage blank(image.size(), image.format());
    blank.fill(Qt::white);
    return image != blank;
}

// A device that draws no glyph lines of its own (the preview's recorded pages, a printer,
// an image) shows the glyph lines as the document's lines show, and a recorded page keeps
// text, not glyph outlines.
TEST_P(RichGlyphLines, ShowOnEveryDeviceAsTheDocumentShows)
{
    const Case& text = GetParam();
    for (const double width : {1800.0, 700.0}) {
        SCOPED_TRACE(width);
        TRpRichTextLayout fromDocument, glyphLines;
        if (!layOutBoth(text, width, fromDocument, glyphLines))
            continue;
        for (const bool recorded : {false, true}) {
            SCOPED_TRACE(recorded ? "recorded" : "drawn");
            const QImage expected = painted(fromDocument, recorded);
            const QImage actual = painted(glyphLines, recorded);
            ASSERT_TRUE(hasInk(actual));
            // A recorded page keeps text, which is laid out again where it is shown, so a
            // glyph may land a fraction of a pixel away.
            EXPECT_LT(inkApart(actual, expected), recorded ? 0.03 : 0.01);
        }
        QPicture documentPage, glyphPage;
        for (auto [layout, page] : {std::pair{&fromDocument, &documentPage}, std::pair{&glyphLines, &glyphPage}}) {
            QPainter painter(page);
            layout->draw(painter, nullptr, QPointF(40, 60), 1, 1, 0, layout->lineCount(), Qt::black);
        }
        EXPECT_LT(glyphPage.size(), documentPage.size() * 3 / 2) << "glyphs recorded as outlines";
    }
}

// A laid-out text holds a few numbers per paragraph and line beside the text itself, not
// every line's glyphs: millions of paragraphs fit in memory, and drawing them keeps
// the glyphs of one paragraph at a time.
TEST(RichGlyphLinesMemory, HoldLittleMoreThanTheText)
{
    constexpr int kParagraphs = 100000;
    const QByteArray line = "A line of plain text with ordinary words in it.";
    const struct {
        const char* name;
        QByteArray source;
        size_t mostBytes;
    } cases[] = {
        {"empty paragraphs", kHeader + "\\pard\\f0\\fs20 " + QByteArray("\\par ").repeated(kParagraphs) + "}",
         size_t(kParagraphs) * 32},
        {"lines of plain text", (line + '\n').repeated(kParagraphs - 1) + line,
         size_t(kParagraphs) * (40 + 2 * line.size())},
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.name);
        TRpRichTextLayout layout;
        ASSERT_TRUE(layout.fillGlyphLines(1800, text.source, reportFont(), Qt::AlignLeft));
        ASSERT_EQ(layout.lineCount(), kParagraphs);
        EXPECT_LE(layout.glyphLineBytes(), text.mostBytes);
        RecordingDevice device;
        QPainter painter(&device);
        layout.draw(painter, &device, QPointF(0, 0), 1, 1, kParagraphs - 3, kParagraphs, QColor(Qt::black));
        painter.end();
        EXPECT_LE(layout.glyphLineBytes(), text.mostBytes + 4096);
        EXPECT_EQ(layout.lineText(kParagraphs - 1).text, text.source.startsWith('{') ? QString() : QString::fromUtf8(line));
    }
}

// What the glyph lines cannot draw as the document does stays with the document.
TEST(RichGlyphLinesLeaveToTheDocument, TextTheyCannotDraw)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"underline", kHeader + "\\pard\\f0 some \\ul underlined\\ulnone  text\\par}"},
        {"strike-out", kHeader + "\\pard\\f0 some \\strike struck\\strike0  text\\par}"},
        {"justified", kHeader + "\\pard\\qj\\f0 " + kLongText + "\\par}"},
        {"tab", kHeader + "\\pard\\tx1440\\f0 name\\tab value\\par}"},
        {"bullets", kHeader + "\\pard{\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb\\'b7}}\\f0 listed\\par}"},
        {"superscript", kHeader + "\\pard\\f0 x\\super 2\\nosupersub\\par}"},
        {"highlight", kHeader + "\\pard\\f0 \\highlight1 marked\\highlight0\\par}"},
        {"line break", kHeader + "\\pard\\f0 one\\line two\\par}"},
        {"right to left", QStringLiteral("\u05e9\u05dc\u05d5\u05dd world").toUtf8()},
        {"word wider than the line", QByteArray("Supercalifragilisticexpialidocious")},
    };
    for (const auto& [name, source] : cases) {
        TRpRichTextLayout layout;
        EXPECT_FALSE(layout.fillGlyphLines(250, source, reportFont(), Qt::AlignLeft)) << name;
        EXPECT_FALSE(layout.holds(source, 250, reportFont())) << name;
    }
}

// Text decorated through the font it takes from the control stays with the document too.
TEST(RichGlyphLinesLeaveToTheDocument, TextInADecoratedDefaultFont)
{
    const QByteArray text = kHeader + "\\pard\\f0 plain words\\par}";
    TRpRichTextLayout layout;
    ASSERT_TRUE(layout.fillGlyphLines(1000, text, reportFont(), Qt::AlignLeft));
    for (const auto decorate : {&QFont::setUnderline, &QFont::setStrikeOut, &QFont::setOverline}) {
        QFont decorated = reportFont();
        (decorated.*decorate)(true);
        EXPECT_FALSE(layout.fillGlyphLines(1000, text, decorated, Qt::AlignLeft));
        EXPECT_FALSE(layout.fillGlyphLines(1000, "plain words", decorated, Qt::AlignLeft));
    }
}

// A layout serves again only the same text at the same width in the same font.
TEST(RichGlyphLinesLeaveToTheDocument, ALayoutHoldsOnlyWhatItWasFilledWith)
{
    const QByteArray text = kHeader + "\\pard\\f0 " + kLongText + "\\par}";
    TRpRichTextLayout layout;
    ASSERT_TRUE(layout.fillGlyphLines(1000, text, reportFont(), Qt::AlignLeft));
    QFont larger = reportFont();
    larger.setPointSizeF(12);
    EXPECT_TRUE(layout.holds(text, 1000, reportFont()));
    EXPECT_FALSE(layout.holds(text, 999, reportFont()));
    EXPECT_FALSE(layout.holds(text, 1000, larger));
    EXPECT_FALSE(layout.holds(text + " ", 1000, reportFont()));
}

} // namespace
