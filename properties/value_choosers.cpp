#include "properties/value_choosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QImageReader>

namespace choosers {

ColorChooser& colorChooser()
{
    static ColorChooser chooser = [](const QColor& initial, QWidget* caller) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, caller);
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    };
    return chooser;
}

FileChooser& pictureChooser()
{
    static FileChooser chooser = [](QWidget* caller) -> std::optional<QString> {
        QStringList patterns;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
        const QString file = QFileDialog::getOpenFileName(caller, QString(), QString(),
                                                          QStringLiteral("Pictures (%1)").arg(patterns.join(u' ')));
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    return chooser;
}

TextEditor& textEditor()
{
    static TextEditor editor;
    return editor;
}

ExpressionEditor& expressionEditor()
{
    static ExpressionEditor editor;
    return editor;
}

} // namespace choosers
