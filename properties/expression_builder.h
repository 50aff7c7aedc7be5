// TfrmExprBuilder: the window in which an expression is composed by typing and by
// inserting database fields, functions with their arguments, variables and operators,
// and test-evaluated. Five pages share the window: the expression, fields, functions,
// function arguments and variables.
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class IRpEvDataSet;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class TComponent;
class TDataSet;
class TRpEvEnvironment;
struct TRpEvFunctionEntry;

class TfrmExprBuilder : public QDialog {
    Q_OBJECT
public:
    enum Page { kMainPage, kFieldPage, kFunctionPage, kArgumentPage, kVariablePage };

    // `component` offers the datasets of its design window; `environment` (may be null)
    // the report's variables.
    TfrmExprBuilder(const QString& heading, const QString& expression, TComponent* component,
                    TRpEvEnvironment* environment, QWidget* parent = nullptr);
    ~TfrmExprBuilder() override;

    // Opens the builder modally; true and the edited text on OK, false and an empty text
    // otherwise.
    static bool openBuilder(const QString& heading, QString& expression, TComponent* component,
                            TRpEvEnvironment* environment, QWidget* parent = nullptr);

    // The expression without the line breaks the wrapping box may have taken in.
    QString expression() const;
    int currentPage() const;

    // Evaluates the expression against the offered datasets and shows the result.
    QString validate();
    // Inserts text at the caret, replacing the selection.
    void insertText(const QString& text);

private:
    QWidget* createMainPage(const QString& heading);
    QWidget* createFieldPage();
    QWidget* createFunctionPage();
    QWidget* createArgumentPage();
    QWidget* createVariablePage();
    void collectDataSets(TComponent* component);
    void showFields();
    void showFunctions();
    void showFunctionDetails();
    void continueWithFunction();
    void finishFunction(bool accepted);
    void showVariableValue();
    void backToMain(const QString& inserted = {});
    const TRpEvFunctionEntry* selectedFunction() const;

    QStackedWidget* m_pages = nullptr;
    QPlainTextEdit* m_expression = nullptr;
    QLabel* m_result = nullptr;
    QListWidget* m_dataSetList = nullptr;
    QListWidget* m_fieldList = nullptr;
    QListWidget* m_categories = nullptr;
    QListWidget* m_functions = nullptr;
    QLabel* m_signature = nullptr;
    QLabel* m_help = nullptr;
    QLabel* m_argumentSignature = nullptr;
    QScrollArea* m_argumentArea = nullptr;
    QList<QLineEdit*> m_arguments;
    QListWidget* m_variables = nullptr;
    QLabel* m_variableValue = nullptr;

    QPointer<TComponent> m_component;
    TRpEvEnvironment* m_environment;
    struct OfferedField {
        QString caption; // what the list shows
        QString name;    // what is inserted after the dataset's name
    };
    struct OfferedDataSet {
        QPointer<TDataSet> dataSet;
        QString name;
        QList<OfferedField> fields;
    };
    QList<OfferedDataSet> m_dataSets;
};
