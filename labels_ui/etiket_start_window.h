// TfrmEtiket: the label start window shown before a label report is previewed or
// printed. A miniature of the sheet shows one numbered shape per label, numbered down
// each column first; clicking a shape makes it the first label printed, the shapes before
// it going inactive, and "Number of Copys" says how often each record is printed.
#pragma once

#include <QDialog>
#include <QWidget>

class QSpinBox;
class TReport;

// One label of the sheet miniature: a rounded rectangle, with its number while active.
class TEtikShape : public QWidget {
    Q_OBJECT
public:
    TEtikShape(int number, QWidget* parent);
    int number() const { return m_number; }
    bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void clicked(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_number;
    bool m_active = true;
};

class TfrmEtiket : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1062;
    explicit TfrmEtiket(const TReport& report, QWidget* parent = nullptr);

    int startLabel() const { return m_start; }
    void setStartLabel(int label);
    int copies() const;
    QSpinBox* copiesBox() const { return m_copies; }
    QList<TEtikShape*> shapes() const { return m_shapes; }

private:
    void layOutShapes(const TReport& report);

    QWidget* m_sheet = nullptr;
    QSpinBox* m_copies = nullptr;
    QList<TEtikShape*> m_shapes;
    int m_start = 1;
};
