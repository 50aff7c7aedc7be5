// The RTF reader against RTF as rich edit boxes write it, feature by feature, and the
// writer against the reader: what was read is written and read back unchanged.
#include "engine/text/rtf_reader.h"
#include "engine/text/rtf_writer.h"
#include "support/test_support.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Everything the reader keeps, block by block and run by run, in one comparable text.
QString signature(const QTextDocument& document)
{
    // Each block becomes one line: a bracketed part with the horizontal alignment bits, the four
    // margins and first-line indent, every tab stop and, for list items, the list style and item
    // number, then one parenthesised entry per fragment. Documents that differ in any of these
    // give different texts, so the round-trip test can compare two documents with one EXPECT_EQ
    // and print both on failure.
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        out += QStringLiteral("[align %1 left %2 right %3 first %4 before %5 after %6")
                   .arg(int(format.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(format.leftMargin())
                   .arg(format.rightMargin())
                   .arg(format.textIndent())
                   .arg(format.topMargin())
                   .arg(format.bottomMargin());
        for (const QTextOption::Tab& tab : format.tabPositions())
            out += QStringLiteral(" tab %1").arg(tab.position);
        if (const QTextList* list = block.textList())
            out += QStringLiteral(" list %1/%2").arg(int(list->format().style())).arg(list->itemNumber(block));
        out += QLatin1Char(']');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            // Resolving against the document's default font fills in the family and size a
            // fragment leaves unset, so a run that names the default font and one that names none
            // print the same.
            const QFont font = chars.font().resolve(document.defaultFont());
            // An unset foreground prints as auto instead of the brush's default black, so a run
            // read from \cf0 stays distinct from one coloured black explicitly.
            out += QStringLiteral("(%1 %2pt%3%4%5%6 %7 %8 \"%9\")")
                       .arg(font.family())
                       .arg(font.pointSizeF())
                       .arg(font.bold() ? QStringLiteral(" b") : QString())
                       .arg(font.italic() ? QStringLiteral(" i") : QString())
                       .arg(font.underline() ? QStringLiteral(" u") : QString())
                       .arg(font.strikeOut() ? QStringLiteral(" s") : QString())
                       .arg(chars.hasProperty(QTextFormat::ForegroundBrush) ? chars.foreground().color().name()
                                                                            : QStringLiteral("auto"))
                       .arg(int(chars.verticalAlignment()))
                       .arg(it.fragment().text());
        }
        out += QLatin1Char('\n');
    }
    return out;
}

std::unique_ptr<QTextDocument> read(const QByteArray& rtf)
{
    // The original and the re-read document get the same default font, so signature() resolves
    // unset font properties the same way on both sides of a round trip.
    auto document = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    document->setDefaultFont(font);
    rpReadRtf(rtf, *document);
    return document;
}

QTextCharFormat formatAt(const QTextDocument& document, const QString& text)
{
    const int at = int(document.toPlainText().indexOf(text));
    // A missing text fails the test but still returns a format: at is -1, so the cursor lands at
    // position 0.
    EXPECT_GE(at, 0) << text.toStdString();
    // QTextCursor takes a non-const document; this cursor only moves and reads, never edits.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past the match to read its first character: for "Alpha" found at 0 it sits at 1.
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

// The text of every block, joined by line feeds, with line separators and no-break
// spaces kept as they are.
QString blockTexts(const QTextDocument& document)
{
    QStringList texts;
    // block.text() keeps U+2028 from \line and U+00A0 from \~, which toPlainText turns into a line
    // feed and a space, so the cases for line breaks and special characters can tell them from
    // \par and an ordinary space.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.append(block.text());
    return texts.join(QLatin1Char('\n'));
}

QTextBlock blockWith(const QTextDocument& document, const QString& text)
{
    // The first match wins, so every sample uses paragraph texts that occur once.
    return document.find(text).block();
}

// One named RTF sample and the checks that must hold for any document read from it; each case runs
// on the direct read and again after a write and re-read.
struct FeatureCase {
    const char* feature;
    const char* rtf;
    std::function<void(const QTextDocument&)> check;
};


// Lengths are in twips and font sizes in half-points: the expected values divide twips by 15, so
// 720 becomes 48, and halve \fs, so \fs21 becomes 10.5.
const FeatureCase kFeatures[] = {
    {"fonts",
     R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}}
\viewkind4\uc1\pard\f0\fs20 Alpha \f1 Beta\par
})",
     [](const QTextDocument& d) {
         EXPECT_EQ(formatAt(d, "Alpha").font().family(), "Arial");
         EXPECT_EQ(formatAt(d, "Beta").font().family(), "Times New Roman");
     }},
    {"colours",
     R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue128;}
\pard\cf1 Red \cf2 Navy \cf0 Auto\par})",
     [](const QTextDocument& d) {
         EXPECT_EQ(formatAt(d, "Red").foreground().color(), QColor(255, 0, 0));
         EXPECT_EQ(formatAt(d, "Navy").foreground().color(), QColor(0, 0, 128));
         // \cf0 selects the automatic colour, which must leave the run with no foreground brush at
         // all instead of setting black or table entry 0.
         EXPECT_FALSE(formatAt(d, "Auto").hasProperty(QTextFormat::ForegroundBrush));
     }},
    {"bold italic underline strike",
     R"({\rtf1\ansi\pard\b Bold\b0  \i Italic\i0  \ul Under\ulnone  \strike Struck\strike0  Plain\par})",
     [](const QTextDocument& d) {
         EXPECT_EQ(formatAt(d, "Bold").fontWeight(), QFont::Bold);
         EXPECT_TRUE(formatAt(d, "Italic").fontItalic());
         EXPECT_TRUE(formatAt(d, "Under").fontUnderline());
         EXPECT_TRUE(formatAt(d, "Struck").fontStrikeOut());
         const QFont plain = formatAt(d, "Plain").font().resolve(d.defaultFont());
         EXPECT_FALSE(plain.bold() || plain.italic() || plain.underline() || plain.strikeOut());
     }},
    {"sizes",
     R"({\rtf1\ansi\pard\fs16 Small \fs40 Large \fs21 Odd\par})",
     [](const QTextDocument& d) {
         EXPECT_EQ(formatAt(d, "Small").fontPointSize(), 8);
         EXPECT_EQ(formatAt(d, "Large").fontPointSize(), 20);
         EXPECT_EQ(formatAt(d, "Odd").fontPointSize(), 10.5);
     }},
    {"alignment",
     R"({\rtf1\ansi\pard Left\par\pard\qc Centre\par\pard\qr Right\par\pard\qj Justified\par})",
     [](const QTextDocument& d) {
         // The mask drops vertical alignment bits so only the horizontal choice is compared.
         EXPECT_EQ(blockWith(d, "Left").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
         EXPECT_EQ(blockWith(d, "Centre").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         EXPECT_EQ(blockWith(d, "Right").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
         EXPECT_EQ(blockWith(d, "Justified").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
     }},
    {"indents and spacing",
     R"({\rtf1\ansi\pard\li720\ri360\fi-360\sb120\sa240 Indented\par\pard Flush\par})",
     [](const QTextDocument& d) {
         const QTextBlockFormat indented = blockWith(d, "Indented").blockFormat();
         // \li720 and \ri360 give 48 and 24, \fi-360 gives the negative first-line indent -24, and
         // \sb120 and \sa240 become top and bottom margins 8 and 16; Flush, after \pard, must be
         // back at 0.
         EXPECT_DOUBLE_EQ(indented.leftMargin(), 48);
         EXPECT_DOUBLE_EQ(indented.rightMargin(), 24);
         EXPECT_DOUBLE_EQ(indented.textIndent(), -24);
         EXPECT_DOUBLE_EQ(indented.topMargin(), 8);
         EXPECT_DOUBLE_EQ(indented.bottomMargin(), 16);
         EXPECT_DOUBLE_EQ(blockWith(d, "Flush").blockFormat().leftMargin(), 0);
     }},
    {"tabs",
     R"({\rtf1\ansi\pard\tx1440\tx2880 Name\tab Value\par})",
     [](const QTextDocument& d) {
         // \tab becomes a tab character in the text, while the stops at 1440 and 2880 twips become
         // positions 96 and 192 on the block.
         EXPECT_EQ(d.toPlainText(), "Name\tValue");
         const QList<QTextOption::Tab> tabs = d.begin().blockFormat().tabPositions();
         ASSERT_EQ(tabs.size(), 2);
         EXPECT_DOUBLE_EQ(tabs[0].position, 96);
         EXPECT_DOUBLE_EQ(tabs[1].position, 192);
     }},
    {"bullets",
     R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1\fnil\fcharset2 Symbol;}}
\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-720\li720\f0 One\par
{\pntext\f1\'B7\tab}Two\par
\pard Three\par})",
     [](const QTextDocument& d) {
         // The \pntext groups hold the bullet and tab as drawn by rich edit boxes; only the list
         // may carry them, not the text.
         EXPECT_EQ(d.toPlainText(), "One\nTwo\nThree");
         const QTextList* list = blockWith(d, "One").textList();
         ASSERT_NE(list, nullptr);
         EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
         // Two repeats no \pn group yet must join the same QTextList, and the \pard before Three
         // ends the list.
         EXPECT_EQ(blockWith(d, "Two").textList(), list);
         EXPECT_EQ(blockWith(d, "Three").textList(), nullptr);
     }},
    {"numbered list",
     R"({\rtf1\ansi\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1\pnindent0{\pntxta .}}\fi-360\li360 First\par
{\pntext 2.\tab}Second\par})",
     [](const QTextDocument& d) {
         const QTextList* list = blockWith(d, "Second").textList();
         ASSERT_NE(list, nullptr);
         // itemNumber counts from 0, so Second, the list's second item, is 1.
         EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
         EXPECT_EQ(list->itemNumber(blockWith(d, "Second")), 1);
     }},
    {"paragraphs and lines",
     R"({\rtf1\ansi\pard One\par Two\line Still two\par\par Four\par})",
     [](const QTextDocument& d) {
         // \line stays inside Two's block as U+2028, the doubled \par makes an empty block, and
         // the \par ending the input opens no fifth block.
         EXPECT_EQ(d.blockCount(), 4);
         EXPECT_EQ(blockTexts(d), QString("One\nTwo") + QChar(QChar::LineSeparator) + "Still two\n\nFour");
     }},
    {"special characters",
     R"({\rtf1\ansi\pard\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote a\~b \\ \{ \}\par})",
     [](const QTextDocument& d) {
         // \~ must stay a no-break space, and the escaped backslash and braces come out as plain
         // characters.
         EXPECT_EQ(blockTexts(d), QString::fromUtf8("—–•‘’“”a\u00A0b \\ { }"));
     }},
    {"code page bytes",
     R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset204 Arial;}}
\pard\f0 caf\'e9 \'80 \f1\'cf\'f0\'e8\par})",
     [](const QTextDocument& d) { EXPECT_EQ(d.toPlainText(), QString::fromUtf8("café € При")); }},
    {"unicode with fallback",
     R"({\rtf1\ansi\uc1\pard A\u8364?B\uc2\u12354\'82\'a0C{\uc0\u937 D}\uc1\u-3913?\par})",
     [](const QTextDocument& d) {
         EXPECT_EQ(d.toPlainText(), QString::fromUtf8("A€BあCΩD") + QChar(char16_t(0xF0B7)));
     }},
    {"superscript and subscript",
     R"({\rtf1\ansi\pard x\super 2\nosupersub  H\sub 2\nosupersub O\par})",
     [](const QTextDocument& d) {
         // The text reads x2 H2O: "2 " matches the superscript 2 before the space and "2O" the
         // subscript one.
         EXPECT_EQ(formatAt(d, "2 ").verticalAlignment(), QTextCharFormat::AlignSuperScript);
         EXPECT_EQ(formatAt(d, "2O").verticalAlignment(), QTextCharFormat::AlignSubScript);
     }},
};

// GoogleTest prints a parameter through PrintTo when a case fails; this shows the feature name in
// place of the struct's raw bytes.
void PrintTo(const FeatureCase& c, std::ostream* out)
{
    *out << c.feature;
}

class RtfFeature : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(RtfFeature, ReadsAsRichEditBoxesWriteIt)
{
    const auto document = read(GetParam().rtf);
    GetParam().check(*document);
}

TEST_P(RtfFeature, WriterKeepsWhatWasRead)
{
    // The bytes must still be recognised as RTF and re-read to the same signature; the written RTF
    // is printed on mismatch.
    const auto document = read(GetParam().rtf);
    const QByteArray written = rpWriteRtf(*document);
    EXPECT_TRUE(rpIsRtf(written));
    const auto again = read(written);
    EXPECT_EQ(signature(*again), signature(*document)) << written.toStdString();
    // The feature checks run again, so properties signature() does not record, such as which
    // blocks share one list, must also survive the writer.
    GetParam().check(*again);
}

INSTANTIATE_TEST_SUITE_P(Features, RtfFeature, ::testing::ValuesIn(kFeatures),
                         [](const ::testing::TestParamInfo<FeatureCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "bold
                             // italic underline strike" becomes bold_italic_underline_strike; the
                             // cast keeps std::isalnum from getting a negative char.
                             std::string name = info.param.feature;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(RtfWriter, WritesCharactersOutsideTheCodePageAsUnicode)
{
    QTextDocument document;
    QTextCursor(&document).insertText(QString::fromUtf8("Ωé{}\\"));
    const QByteArray rtf = rpWriteRtf(document);
    EXPECT_TRUE(rtf.contains("\\u937?")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\'e9")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\{\\}\\\\")) << rtf.toStdString();
    EXPECT_EQ(read(rtf)->toPlainText(), QString::fromUtf8("Ωé{}\\"));
}

TEST(RtfWriter, KeepsAnEmptyLastParagraph)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("Text");
    // insertBlock leaves an empty block after Text, which the written RTF must bring back as a
    // second block.
    cursor.insertBlock();
    EXPECT_EQ(read(rpWriteRtf(document))->blockCount(), 2);
}

TEST(RtfReader, RecognisesRtf)
{
    // Whitespace may precede {\rtf, other text may not, and empty input is not RTF.
    EXPECT_TRUE(rpIsRtf("  {\\rtf1\\ansi x}"));
    EXPECT_FALSE(rpIsRtf("plain {\\rtf1"));
    EXPECT_FALSE(rpIsRtf(""));
}

// Input the reader must get through, with the plain text it must still produce.
struct MalformedCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.name;
}

class MalformedRtf : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRtf, RendersWhatItCan)
{
    // Only the plain text is compared; formats from damaged input are not checked.
    EXPECT_EQ(read(GetParam().rtf)->toPlainText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRtf,
    ::testing::Values(
        MalformedCase{"ExtraClosingBraces", "{\\rtf1 abc}}}} def", "abc def"},
        MalformedCase{"UnclosedGroups", "{\\rtf1 {\\b bold {\\i both", "bold both"},
        MalformedCase{"UnknownWords", "{\\rtf1 \\foo12 x{\\*\\bar hidden}\\zz y}", "xy"},
        MalformedCase{"HugeNumbers",
                      "{\\rtf1\\fs99999999999999999999 a\\li-99999999999999999 b\\u99999999999999999999 "
                      "\\uc999999999 c}",
                      QString("ab") + QChar(char16_t(1000000000 % 65536)) + "c"},
        MalformedCase{"TruncatedHex", "{\\rtf1 a\\'4", "a"},
        MalformedCase{"TruncatedControlWord", "{\\rtf1 a\\", "a"},
        MalformedCase{"BinaryPastTheEnd", "{\\rtf1 a\\bin999999999 b}", "a"},
        MalformedCase{"FallbackEndsWithItsGroup", "{\\rtf1 {\\uc5\\u233 a}b}", QString::fromUtf8("éb")},
        MalformedCase{"DeepNesting", QByteArray(100000, '{') + "x" + QByteArray(100000, '}'), "x"},
        MalformedCase{"FontTableWithoutEnd", "{\\rtf1{\\fonttbl{\\f0 Arial", ""},
        MalformedCase{"ColourIndexOutOfRange", "{\\rtf1{\\colortbl;}\\cf99\\highlight-5 x}", "x"},
        MalformedCase{"NotRtfAtAll", "just \x01\xff text", QString::fromUtf8("just \x01ÿ text")}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

} // namespace
