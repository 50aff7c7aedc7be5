// TfrmADOConnectionSetup: the ADO connection set-up window ("ADO connection setup"). A
// connection string is typed in or built from an installed ODBC driver or data source
// and the usual attributes (server, port, database, user, password); or it names an ODBC
// file data source ("FILE NAME=<path>"). "Test connection" opens the connection and says
// what the driver answered.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmADOConnectionSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1053;
    explicit TfrmADOConnectionSetup(QWidget* parent = nullptr);

    // Shows the string: a file data source when it starts with "FILE NAME=", else a
    // connection string, whose attributes also fill the builder.
    void setConnectionString(const QString& connectionString);
    // "FILE NAME=" and the file, or the connection string typed or built.
    QString connectionString() const;

    // The builder: the chosen driver or data source with the attributes, into the
    // connection string box.
    void buildFromFields();
    bool testConnection();

private:
    void createControls();
    void fillSources();
    void applyOption();
    void fillFields(const QString& connectionString);
    void browseFile();

    QRadioButton* rbConnectionStr;
    QLineEdit* edConnectionStr;
    QPushButton* btnBuild;
    QRadioButton* rbDataLinkFile;
    QLineEdit* edDataLinkFile;
    QPushButton* btnDataLinkFile;
    QGroupBox* gbBuilder;
    QComboBox* cbSource;
    QLineEdit* edServer;
    QLineEdit* edPort;
    QLineEdit* edDatabase;
    QLineEdit* edUser;
    QLineEdit* edPassword;
    QPushButton* btnTest;
    QLabel* lbAnswer;
};

// The window's entry for the ADO panels: true (and the new string) when confirmed.
bool EditConnectionString(QString& connectionString, QWidget* parent = nullptr);
