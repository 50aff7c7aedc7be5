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
    // The page shown or being loaded, as an absolute address.
    QUrl page() const { return m_page; }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    QHelpEngine* m_engine;
    QUrl m_page;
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
    void showPageInContents();
    QUrl pageUrl(const QString& page) const;

    QHelpEngine* m_engine;
    QString m_collectionFile;
    TVelHelpBrowser* m_browser = nullptr;
};
