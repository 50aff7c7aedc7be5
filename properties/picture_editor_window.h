// TfrmPictureEditor: the window in which an image control's picture is loaded from a
// file (any format the program's image readers take), saved to a file or cleared. It
// works on a copy of the picture's file bytes: OK hands the copy back, Cancel drops it.
#pragma once

#include <QByteArray>
#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

class TfrmPictureEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPictureEditor(const QByteArray& fileBytes, QWidget* parent = nullptr);

    // The picture's file bytes as now edited; empty when there is no picture.
    const QByteArray& fileBytes() const { return m_bytes; }

    // Loads a picture file; a file that cannot be read or is no picture is reported and
    // changes nothing. Answers whether the picture was taken.
    bool loadFile(const QString& path);
    // Writes the picture to a file, in the format the file's extension names when an
    // image writer knows it, else as it is kept. Answers whether it was written.
    bool saveFile(const QString& path);
    void clearPicture();

    // Opens the window modally on a picture; the edited bytes on OK (empty: cleared),
    // none on Cancel.
    static std::optional<QByteArray> editPicture(const QByteArray& fileBytes, QWidget* caller);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();
    void chooseAndLoad();
    void chooseAndSave();

    QByteArray m_bytes;
    QLabel* m_view = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_clear = nullptr;
};
