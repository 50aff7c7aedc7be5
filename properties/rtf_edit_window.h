// TfrmRTFEdit: the rich text editor window ("RichText Editor"). A person edits formatted
// text (font, size, bold, italic, underline, strike-out, colour, alignment, indents on
// the ruler, bullets), opens and saves RTF files, and closes with OK or Cancel. The text
// comes in and goes out as RTF.
#pragma once

#include "properties/rtf_ruler.h"

#include <QByteArray>
#include <QDialog>
#include <QTextCharFormat>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class QTextEdit;
class QToolButton;

class TfrmRTFEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRTFEdit(QWidget* parent = nullptr);

    // Replaces the text by RTF (or plain text); the text counts as unmodified.
    void setRichText(const QByteArray& text);
    QByteArray richText() const;
    QTextEdit* editor() const { return m_editor; }
    TRtfRuler* ruler() const { return m_ruler; }
    QString fileName() const { return m_fileName; }

    // Loads an RTF or text file and makes it the current file; false (reported) when it
    // cannot be read.
    bool openFile(const QString& path);
    // Saves the text as RTF; false (reported) when it cannot be written.
    bool saveFile(const QString& path);

    // Opens the window modally on a text; the edited RTF on OK, none on Cancel.
    static std::optional<QByteArray> editRichText(const QByteArray& text, QWidget* caller);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    void buildToolBar(QWidget* row);
    QToolButton* toolButton(QWidget* row, const QString& name, const QString& glyph, const QString& hint,
                            bool checkable);
    void mirrorSelection();
    void mergeFormat(const QTextCharFormat& format);
    void applyIndents(const TRtfRuler::Indents& indents);
    void toggleBullets(bool on);
    void chooseColor();
    void chooseFont();
    void updateCaption();
    void updateStatus();
    bool askToSaveChanges();
    void open();
    bool save();
    bool saveAs();

    QTextEdit* m_editor = nullptr;
    TRtfRuler* m_ruler = nullptr;
    QComboBox* m_fontName = nullptr;
    QSpinBox* m_fontSize = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QToolButton* m_strike = nullptr;
    QToolButton* m_color = nullptr;
    QToolButton* m_alignLeft = nullptr;
    QToolButton* m_alignCenter = nullptr;
    QToolButton* m_alignRight = nullptr;
    QToolButton* m_bullets = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_cutButton = nullptr;
    QToolButton* m_copyButton = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_modified = nullptr;
    QString m_fileName;
    bool m_mirroring = false;
};
