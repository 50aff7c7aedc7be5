// TVelValEdit: a one-line box for a number. Reading the value takes the first run of
// digits, signs and separators in the text, limited to [MinValue, MaxValue] unless the two
// are equal; text that is no number turns the box red and reads 0. The value is shown
// through one format pattern while the box has the focus and another otherwise.
#pragma once

#include <QLineEdit>

class QToolButton;

class TVelValEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TVelValEdit(QWidget* parent = nullptr);

    double value();
    void setValue(double value);
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    // Patterns with one floating-point argument: "%.3F" gives three decimals, "%.2N" adds
    // thousands separators; text around the argument is kept.
    QString formatEditStr() const { return m_formatEdit; }
    void setFormatEditStr(const QString& pattern);
    QString formatShowStr() const { return m_formatShow; }
    void setFormatShowStr(const QString& pattern);
    bool thousands() const { return m_thousands; }
    void setThousands(bool thousands) { m_thousands = thousands; }
    bool decimals() const { return m_decimals; }
    void setDecimals(bool decimals) { m_decimals = decimals; }
    // The optional up-down pair, glued to the right edge; it steps the value by 1.
    bool upDown() const { return m_up != nullptr; }
    void setUpDown(bool shown);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    // `pattern` applied to `value` in the current locale.
    static QString formatted(const QString& pattern, double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double limited(double value) const;
    void showColour(bool valid);
    void placeUpDown();

    double m_minValue = 0;
    double m_maxValue = 0;
    QString m_formatEdit = QStringLiteral("%.3F");
    QString m_formatShow = QStringLiteral("%.3F");
    bool m_thousands = true;
    bool m_decimals = true;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
