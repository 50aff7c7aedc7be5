/*
 * Lets the user edit a picture held as file bytes. The editor keeps its own copy of the bytes in
 * m_bytes. Load, Save and Clear each change or write that copy through the picturefile functions,
 * then showPicture() redraws the view and sets which buttons are enabled. editPicture runs the
 * window modally and returns the copy only on OK, so the caller's bytes stay untouched until then.
 */
#include "properties/picture_editor_window.h"

#include "core/output_file.h"
#include "document/document_messages.h"
#include "properties/dialog_button.h"
#include "properties/picture_file.h"
#include "properties/value_choosers.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPictureEditor::TfrmPictureEditor(const QByteArray& fileBytes, QWidget* parent)
    : QDialog(parent), m_bytes(fileBytes)
{
    setObjectName(QStringLiteral("frmPictureEditor"));
    setWindowTitle(QStringLiteral("Picture editor"));
    setSizeGripEnabled(true);
    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("imgPicture"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setFrameShape(QFrame::StyledPanel);
    m_view->setMinimumSize(320, 220);
    m_view->setBackgroundRole(QPalette::Base);
    m_view->setAutoFillBackground(true);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lbInfo"));

    QPushButton* load = dialogButton(QStringLiteral("&Load..."), QStringLiteral("btnLoad"), this);
    m_save = dialogButton(QStringLiteral("&Save..."), QStringLiteral("btnSave"), this);
    m_clear = dialogButton(QStringLiteral("C&lear"), QStringLiteral("btnClear"), this);
    QPushButton* ok = dialogButton(QStringLiteral("&Ok"), QStringLiteral("btnOk"), this);
    QPushButton* cancel = dialogButton(QStringLiteral("&Cancel"), QStringLiteral("btnCancel"), this);
    connect(load, &QPushButton::clicked, this, &TfrmPictureEditor::chooseAndLoad);
    connect(m_save, &QPushButton::clicked, this, &TfrmPictureEditor::chooseAndSave);
    connect(m_clear, &QPushButton::clicked, this, &TfrmPictureEditor::clearPicture);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(load);
    side->addWidget(m_save);
    side->addWidget(m_clear);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_view, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_info, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    // Sets the first view and the button states for the bytes passed in.
    showPicture();
}

bool TfrmPictureEditor::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened is reported, and the kept bytes stay as they were.
        docmessages::show(QStringLiteral("Cannot open the picture file %1: %2").arg(path, file.errorString()));
        return false;
    }
    const picturefile::Decoded decoded = picturefile::fromFileBytes(file.readAll());
    // fromFileBytes answers empty bytes for anything that is not a usable picture, with the reason
    // in error, so emptiness alone decides failure here.
    if (decoded.bytes.isEmpty()) {
        docmessages::show(QStringLiteral("The file %1 is not a picture that can be read (%2). The picture stays as it was.")
                              .arg(QFileInfo(path).fileName(), decoded.error));
        return false;
    }
    m_bytes = decoded.bytes;
    showPicture();
    return true;
}

bool TfrmPictureEditor::saveFile(const QString& path)
{
    TVelOutputFile out(path);
    // The steps short-circuit, so a failed open skips the write and a failed write skips the
    // commit; any failure is reported with the output file's error text.
    if (!out.openOutput() || out.write(picturefile::forFileName(m_bytes, path)) < 0 || !out.commit()) {
        docmessages::show(QStringLiteral("The picture could not be saved to %1: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}

void TfrmPictureEditor::clearPicture()
{
    m_bytes.clear();
    showPicture();
}

void TfrmPictureEditor::showPicture()
{
    QImage image;
    // Empty bytes leave the image null, which is the same state as bytes that fail to decode.
    if (!m_bytes.isEmpty())
        image.loadFromData(m_bytes);
    // Save needs a decodable image, but Clear only needs bytes, so undecodable bytes can still be
    // cleared.
    m_save->setEnabled(!image.isNull());
    m_clear->setEnabled(!m_bytes.isEmpty());
    if (image.isNull()) {
        m_view->setPixmap({});
        m_view->setText(QStringLiteral("(None)"));
        m_info->setText(QString());
        return;
    }
    // The picture is only ever scaled down, to fit the view less an 8-pixel margin. For example,
    // in a 320×220 contents area the room is 312×212, and a 1000×500 picture becomes 312×156.
    const QSize room = m_view->contentsRect().size() - QSize(8, 8);
    QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_view->setPixmap(pixmap);
    // The info line gives the picture's own size, not the scaled one.
    m_info->setText(QStringLiteral("%1 × %2 pixels, %3")
                        .arg(image.width())
                        .arg(image.height())
                        .arg(picturefile::suffixOf(m_bytes).toUpper()));
}

void TfrmPictureEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Redraws so the scaled picture follows the new view size.
    showPicture();
}

void TfrmPictureEditor::chooseAndLoad()
{
    if (const std::optional<QString> file = choosers::pictureChooser()(this))
        loadFile(*file);
}

void TfrmPictureEditor::chooseAndSave()
{
    // The save chooser is offered the extension of the picture's current format.
    if (const std::optional<QString> file = choosers::pictureSaveChooser()(picturefile::suffixOf(m_bytes), this))
        saveFile(*file);
}

std::optional<QByteArray> TfrmPictureEditor::editPicture(const QByteArray& fileBytes, QWidget* caller)
{
    TfrmPictureEditor editor(fileBytes, caller ? caller->window() : nullptr);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty result here means the user cleared the picture, which is different from nullopt for
    // Cancel.
    return editor.fileBytes();
}
