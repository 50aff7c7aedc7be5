/*
 * Converts lengths between twips and pixels at the RTF document's resolution, and turns RTF font
 * character sets into Windows code pages and code pages into Qt text codecs. The reader uses the
 * codec to decode the bytes of font names and text.
 */
#include "engine/text/rtf_common.h"

#include "engine/text/rtf_reader.h"

#include <QTextCodec>

#include <cmath>

namespace rtf {

double twipsToPixels(double twips)
{
    return twips * kRtfDocumentDpi / kTwipsPerInch;
}

int pixelsToTwips(double pixels)
{
    // Rounds to the nearest twip, so a pixel length read back from twips lands on a whole number
    // of twips.
    return int(std::lround(pixels * kTwipsPerInch / kRtfDocumentDpi));
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    // A character set not listed gives 0, so the caller falls back to the document's own code
    // page.
    default:
        return 0;
    }
}

QTextCodec* codecOfCodePage(int codePage)
{
    // Looked up once and reused for every page Qt cannot name.
    static QTextCodec* const fallback = QTextCodec::codecForName("windows-1252");
    // 0 or a negative page means none was given; 1252 takes the same lookup as the fallback.
    if (codePage == 1252 || codePage <= 0)
        return fallback;
    // A few pages are known to Qt under their own names; any other page is asked for as "windows-"
    // plus its number, as in 1251 giving "windows-1251".
    const QByteArray name = codePage == 932   ? QByteArray("Shift_JIS")
                            : codePage == 936 ? QByteArray("GBK")
                            : codePage == 949 ? QByteArray("windows-949")
                            : codePage == 950 ? QByteArray("Big5")
                                              : "windows-" + QByteArray::number(codePage);
    QTextCodec* codec = QTextCodec::codecForName(name);
    // An unknown name gives no codec, so such a page decodes as Windows-1252.
    return codec ? codec : fallback;
}

} // namespace rtf
