/*
 * Decides what became of one stored picture by reading it, writing it back, reading that copy and
 * comparing both the stored form and the file bytes, then drawing it. Every rule the reading must
 * keep has its own "broken: ..." answer, and the fuzz target turns any of those into an abort.
 */
#include "fuzz/pictures/stored_picture_read.h"

#include "core/picture.h"
#include "core/picture_cache.h"

namespace storedpicturefuzz {

QString outcome(const QByteArray& stored)
{
    TPicture picture;
    // A refusal is sound only when it leaves the picture empty.
    if (!picture.fromStoredData(stored))
        return picture.isEmpty() ? QStringLiteral("refused") : QStringLiteral("broken: refused yet kept");
    const QByteArray written = picture.toStoredData();
    TPicture again;
    if (!again.fromStoredData(written) || again.toStoredData() != written || again.fileData() != picture.fileData())
        return QStringLiteral("broken: written back differently");
    const QImage image = picture.image();
    const QString problem = picture.problem();
    if (picturecache::bytesHeld() > picturecache::limit())
        return QStringLiteral("broken: more decoded bytes held than the limit");
    // Either an image or a problem must come back, never both and never neither.
    if (image.isNull() == problem.isEmpty())
        return QStringLiteral("broken: drawn %1, problem \"%2\"").arg(image.isNull() ? "no" : "yes", problem);
    if (image.isNull())
        return QStringLiteral("kept, not drawn: ") + problem;
    return QStringLiteral("draws %1 x %2").arg(image.width()).arg(image.height());
}

} // namespace storedpicturefuzz
