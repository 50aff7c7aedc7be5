/*
 * Shows the manual from a Qt Help collection. open() builds the window only after the collection
 * file exists, the engine sets it up, the manual's namespace is registered and its index page has
 * content; the window then takes ownership of the engine. The engine's contents, index and search
 * widgets sit in tabs beside a TVelHelpBrowser, and every way of choosing a page ends in the
 * browser's setSource. The browser records each page's absolute address before loading, so
 * loadResource can resolve relative resources against it. Whenever the shown page changes or the
 * contents tree is built, the page's contents entry is selected.
 */
#include "app/help_window.h"

#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The name the manual's pages are registered under in the collection.
const QString kNamespace = QStringLiteral("org.velmor.velmor");
const QString kFolder = QStringLiteral("doc");

} // namespace

TVelHelpBrowser::TVelHelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine)
{
    // Clicked links are not handed to the system; the browser follows them itself through
    // setSource, so they pass through doSetSource and loadResource.
    setOpenExternalLinks(false);
}

void TVelHelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // source() names the new page only once it is loaded, after its resources.
    m_page = name.isRelative() ? source().resolved(name) : name;
    QTextBrowser::doSetSource(name, type);
}

QVariant TVelHelpBrowser::loadResource(int type, const QUrl& name)
{
    // The document asks for a page's style sheet by the name the page gives it ("manual.css"),
    // relative to the page.
    const QUrl resolved = name.isRelative() ? m_page.resolved(name) : name;
    // Only qthelp addresses are read, from the engine; any other scheme, file or http included,
    // gets an empty QVariant and the resource stays unloaded.
    if (resolved.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(resolved);
    // Pages never reach files or the network outside the collection.
    return QVariant();
}

std::unique_ptr<TfrmHelp> TfrmHelp::open(const QString& collectionFile, QString* error, QWidget* parent)
{
    // `error` is written only on the failure paths, so the caller must pass a valid pointer.
    if (!QFileInfo(collectionFile).isFile()) {
        *error = QStringLiteral("%1: no such file").arg(collectionFile);
        return nullptr;
    }
    auto* engine = new QHelpEngine(collectionFile);
    // The engine may write to the collection file it opens.
    engine->setReadOnly(false);
    // The && chain stops at the first failing check: setup, the registered namespace, then a
    // non-empty index.html. A failed setup therefore leaves its own text in engine->error().
    const bool ready = engine->setupData() && engine->registeredDocumentations().contains(kNamespace)
        && !engine->fileData(QUrl(QStringLiteral("qthelp://%1/%2/index.html").arg(kNamespace, kFolder))).isEmpty();
    if (!ready) {
        // When setup worked but the namespace or the index page is missing, the engine has no
        // error text, so a fixed reason is given.
        const QString reason = engine->error().isEmpty() ? QStringLiteral("the manual's pages are not in it") : engine->error();
        *error = QStringLiteral("%1: %2").arg(collectionFile, reason);
        // The engine has no parent yet, so it is deleted here; on success the window's constructor
        // adopts it.
        delete engine;
        return nullptr;
    }
    return std::unique_ptr<TfrmHelp>(new TfrmHelp(engine, collectionFile, parent));
}

TfrmHelp::TfrmHelp(QHelpEngine* engine, const QString& collectionFile, QWidget* parent)
    : QWidget(parent, Qt::Window), m_engine(engine), m_collectionFile(collectionFile)
{
    // Parented to the window, the engine lives exactly as long as it, so m_engine stays valid for
    // the window's whole life.
    m_engine->setParent(this);
    setWindowTitle(QStringLiteral("Velmor Help"));
    resize(900, 640);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* tabs = new QTabWidget(splitter);
    tabs->setObjectName(QStringLiteral("HelpTabs"));
    tabs->addTab(m_engine->contentWidget(), QStringLiteral("Contents"));
    tabs->addTab(m_engine->indexWidget(), QStringLiteral("Index"));
    tabs->addTab(createSearchPage(), QStringLiteral("Search"));
    m_browser = new TVelHelpBrowser(m_engine, splitter);
    m_browser->setObjectName(QStringLiteral("HelpPage"));
    splitter->addWidget(tabs);
    splitter->addWidget(m_browser);
    // Index 1 is the browser, so it takes most of any extra width when the splitter grows.
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_engine->contentWidget(), &QHelpContentWidget::linkActivated, this,
            [this](const QUrl& link) { m_browser->setSource(link); });
    // One click on an entry of the contents opens its page, as in other help viewers.
    connect(m_engine->contentWidget(), &QHelpContentWidget::clicked, this, [this](const QModelIndex& entry) {
        // An index that maps to no content item is ignored.
        if (QHelpContentItem* item = m_engine->contentModel()->contentItemAt(entry))
            m_browser->setSource(item->url());
    });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document, const QString&) { m_browser->setSource(document.url); });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents, const QString&) {
                // When a keyword leads to several pages, the first is shown without asking.
                if (!documents.isEmpty())
                    m_browser->setSource(documents.first().url);
            });
    // This runs once the model has built its tree. Selecting the current page has to wait for it,
    // because indexOf finds no entries before then.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        m_engine->contentWidget()->expandToDepth(0);
        showPageInContents();
    });
    connect(m_browser, &QTextBrowser::sourceChanged, this, &TfrmHelp::showPageInContents);
    // Both models are built after the connections above, so contentsCreated cannot fire before it
    // is connected.
    m_engine->contentModel()->createContents(QString());
    m_engine->indexModel()->createIndex(QString());
}

TfrmHelp::~TfrmHelp() = default;

QWidget* TfrmHelp::createSearchPage()
{
    QHelpSearchEngine* search = m_engine->searchEngine();
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(search->queryWidget());
    layout->addWidget(search->resultWidget(), 1);
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, this,
            [search] { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
            [this](const QUrl& link) { m_browser->setSource(link); });
    // The index is built on a thread of the engine; a search before it is done finds nothing yet.
    search->reindexDocumentation();
    return page;
}

// The contents follow the page shown, however it was reached: its entry is selected and its
// section opened.
void TfrmHelp::showPageInContents()
{
    QHelpContentWidget* contents = m_engine->contentWidget();
    // page() is used because source() still names the previous page until loading ends. The
    // fragment is dropped, so a link to an anchor inside a page still finds that page's entry.
    const QModelIndex entry = contents->indexOf(m_browser->page().adjusted(QUrl::RemoveFragment));
    // A page with no contents entry leaves the selection as it was.
    if (!entry.isValid())
        return;
    contents->setCurrentIndex(entry);
    contents->scrollTo(entry);
}

QUrl TfrmHelp::pageUrl(const QString& page) const
{
    return QUrl(QStringLiteral("qthelp://%1/%2/%3").arg(kNamespace, kFolder, page));
}

void TfrmHelp::showPage(const QString& page)
{
    m_browser->setSource(pageUrl(page));
}

QString TfrmHelp::currentPage() const
{
    // Returns the file name only, in the form showPage takes, e.g. "index.html"; while a new page
    // loads, this is still the previous page.
    return m_browser->source().fileName();
}
