// TfrmHelp: the manual, from the Qt Help collection built with the program, with its
// contents, index and full-text search beside the page shown.
#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <memory>

class QHelpEngine;

// Shows the pages of a help collection; links between pages stay inside the collection.
class TVelHelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    TVelHelpBrowser(QHelpEngine* engine, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine* m_engine;
};

class TfrmHelp : public QWidget {
    Q_OBJECT
public:
    // Opens the collection, or returns nullptr with the reason in `error` when it is missing
    // or cannot be read.
    static std::unique_ptr<TfrmHelp> open(const QString& collectionFile, QString* error, QWidget* parent = nullptr);
    ~TfrmHelp() override;

    // Shows a page of the manual by file name ("index.html").
    void showPage(const QString& page);
    QString currentPage() const;
    QString collectionFile() const { return m_collectionFile; }

    QHelpEngine* engine() const { return m_engine; }
    TVelHelpBrowser* browser() const { return m_browser; }

private:
    TfrmHelp(QHelpEngine* engine, const QString& collectionFile, QWidget* parent);
    QWidget* createSearchPage();
    QUrl pageUrl(const QString& page) const;

    QHelpEngine* m_engine;
    QString m_collectionFile;
    TVelHelpBrowser* m_browser = nullptr;
};
