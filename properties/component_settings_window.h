// TfrmProperties, "Component settings ": the name, a band's print condition, the three
// lock flags and the position and size as numbers of one report control or band. Name,
// condition and lock flags are written into the component as they are typed or ticked;
// the position and size come back through the boxes and their changed flags, for the
// caller to apply after OK. A name that is taken or no identifier turns the box red; a
// print condition that does not parse is refused with the evaluator's message.
#pragma once

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TComponent;

class TfrmProperties : public QDialog {
    Q_OBJECT
public:
    // The order of the size boxes, as callers index them.
    enum SizeIndex { HeightBox = 0, LeftBox = 1, TopBox = 2, WidthBox = 3 };
    // The component's Tag bits of the lock flags.
    static constexpr int kCantDelete = 1;
    static constexpr int kCantEdit = 2;
    static constexpr int kCantMove = 4;

    explicit TfrmProperties(TComponent* component, QWidget* parent = nullptr);

    // The number typed into a size box whose text changed and reads as a number.
    std::optional<double> changedSize(SizeIndex index) const;

public slots:
    void accept() override;

private:
    void load();
    void nameEdited(const QString& text);
    void expressionEdited(const QString& text);
    void openBuilder();
    void lockToggled(int bit, bool ticked);
    QLineEdit* sizeBox(SizeIndex index, const QString& caption, QWidget* group);

    TComponent* m_component;
    QLineEdit* m_name = nullptr;
    QLabel* m_expressionLabel = nullptr;
    QLineEdit* m_expression = nullptr;
    QToolButton* m_builder = nullptr;
    std::array<QCheckBox*, 3> m_locks{};
    std::array<QLineEdit*, 4> m_sizes{};
    std::array<QLabel*, 4> m_sizeLabels{};
    std::array<bool, 4> m_sizeChanged{};
    QWidget* m_sizeGroup = nullptr;
};
