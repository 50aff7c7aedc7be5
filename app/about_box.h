// TAboutBox: the about window: product picture and name, version, report engine
// version, run mode, operating system and memory.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

struct TSystemFacts {
    QString systemName;      // "Linux"
    int majorVersion = 0;
    int minorVersion = 0;
    qint64 totalMemoryKb = 0;  // 0 when unknown
    int memoryLoad = -1;       // percent in use, -1 when unknown
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    // With given facts instead of the running system's.
    TAboutBox(const TSystemFacts& facts, QWidget* parent);

    static TSystemFacts runningSystem();
    // "Linux 6.1"
    static QString systemLine(const TSystemFacts& facts);
    // "16,318,488 KB" and "37 %"; empty when unknown.
    static QString memoryLine(const TSystemFacts& facts);
    static QString memoryLoadLine(const TSystemFacts& facts);

    QLabel* versionLabel() const { return m_version; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_version = nullptr;
    QPushButton* m_ok = nullptr;
};
