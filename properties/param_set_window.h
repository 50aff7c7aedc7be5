// TfrmParamSet, "Parameter initialization": the window that asks for the parameters of a
// report's datasets before a preview or print. Each prompt line shows its caption left of
// the control that edits the parameter (a heading line shows the dataset's name in bold);
// OK stores every line, and a value its parameter's type cannot take is refused with the
// reason while the window stays open and no parameter changes.
#pragma once

#include <QDialog>

class QScrollArea;
class QPushButton;
class TVelParamInfoList;

class TfrmParamSet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1155;

    explicit TfrmParamSet(TVelParamInfoList& lines, QWidget* parent = nullptr);

    // Lays the lines out and shows them modally; with no lines answers true at once
    // without showing anything. Answers whether the user confirmed.
    bool run();

    // Makes this window the prompt of every preview and print in the designer: the
    // lines get widgets as their controls and the designer's runs ask for parameters.
    static void installAsParameterPrompt();

signals:
    void helpRequested(int context);

public slots:
    void accept() override;

private:
    void layoutLines();
    // Stores every line; on a refused value puts back what was stored and raises.
    void storeLines();

    TVelParamInfoList& m_lines;
    QWidget* m_panel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
