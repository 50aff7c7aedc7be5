// TVelStandardMemo: the plain multi-line text box behind the text editor interface, used
// when no other editor class has been installed.
#pragma once

#include "design/text_editor_interface.h"

#include <QPlainTextEdit>

class TVelStandardMemo : public QPlainTextEdit, public IVelTextEditor {
    Q_OBJECT
public:
    static constexpr int kMaxSelText = 1023;

    explicit TVelStandardMemo(QWidget* parent = nullptr);

    QString getText() const override;
    void setText(const QString& text) override;
    QString getHighlighter() const override { return QStringLiteral("Standard memo"); }
    void setHighlighter(const QString&) override {}
    void setSelText(const QString& text) override;
    // At most the first 1023 characters of the selection.
    QString getSelText() const override;
    void setOnChange(std::function<void()> handler) override;

private:
    QMetaObject::Connection m_changeConnection;
};
