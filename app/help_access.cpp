/*
 * Help is found by trying each candidate collection in order and copying the first one that
 * exists, together with its .qch files, into the user's cache. The help window is then opened on
 * that copy. The single help window lives in a static QPointer, which empties itself when the
 * window is deleted on close, so showTopic reopens it when needed. F1 reaches showTopic through
 * THelpKey, an event filter that maps the focused widget to a help context. The candidate list can
 * be replaced as a whole.
 */
#include "app/help_access.h"

#include "app/help_topics.h"
#include "app/help_window.h"
#include "core/settings/file_locations.h"
#include "document/document_messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>

#include <cstdio>

namespace velhelp {
namespace {

const QString kCollectionName = QStringLiteral("velmor.qhc");

QStringList& candidateOverride()
{
    // When not empty, this replaces the built-in search places completely.
    static QStringList candidates;
    return candidates;
}

QPointer<TfrmHelp>& openWindow()
{
    static QPointer<TfrmHelp> window;
    return window;
}

// Another instance of the program may be reading `to`, so the copy takes that name in one step.
bool copyReplacing(const QString& from, const QString& to)
{
    // The process id keeps two instances from writing the same temporary, e.g.
    // "velmor.qhc.1234.part".
    const QString temporary = to + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // QFile::copy does not overwrite an existing file, so a leftover temporary is removed first.
    QFile::remove(temporary);
    const bool copied = QFile::copy(from, temporary)
        && QFile(temporary).setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(to).constData()) == 0;
    if (!copied)
        QFile::remove(temporary);
    return copied;
}

// The engine keeps its search index beside the collection and may update the collection
// itself, so it works on a copy in the user's cache, renewed whenever the installed one
// changes.
QString workingCopy(const QString& collection, QString* error)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
    if (!QDir().mkpath(cache)) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(cache);
        return {};
    }
    const QFileInfo source(collection);
    const QString copy = QDir(cache).filePath(source.fileName());
    const QFileInfo existing(copy);
    // The copy is reused while its time is at least the installed collection's time.
    const bool current = existing.exists() && existing.lastModified() >= source.lastModified();
    if (current)
        return copy;
    QDir(cache + QStringLiteral("/.velmor")).removeRecursively();
    // Every .qch file is copied before the collection itself; if one of them fails, the collection
    // copy stays stale and the next call tries again.
    for (const QFileInfo& file : source.dir().entryInfoList({QStringLiteral("*.qch")}, QDir::Files)) {
        if (!copyReplacing(file.filePath(), QDir(cache).filePath(file.fileName()))) {
            *error = QStringLiteral("%1: cannot be copied to %2").arg(file.filePath(), cache);
            return {};
        }
    }
    if (!copyReplacing(collection, copy)) {
        *error = QStringLiteral("%1: cannot be copied to %2").arg(collection, cache);
        return {};
    }
    return copy;
}

std::unique_ptr<TfrmHelp> openCollection(QWidget* parent)
{
    QStringList reasons;
    // The first candidate that opens wins; each failure adds one reason to the message.
    for (const QString& candidate : collectionCandidates()) {
        if (!QFileInfo(candidate).isFile()) {
            reasons.append(QStringLiteral("%1: no such file").arg(candidate));
            continue;
        }
        QString error;
        const QString copy = workingCopy(candidate, &error);
        std::unique_ptr<TfrmHelp> window = copy.isEmpty() ? nullptr : TfrmHelp::open(copy, &error, parent);
        if (window)
            return window;
        // The reason names the collection the person knows of, not the working copy.
        if (!copy.isEmpty())
            error.replace(copy, candidate);
        reasons.append(error);
    }
    docmessages::show(QStringLiteral("The help pages could not be opened. Looked for the help collection in:\n")
                      + reasons.join(QLatin1Char('\n')));
    return nullptr;
}

} // namespace

QStringList collectionCandidates()
{
    // A non-empty override is returned as it is, without removing duplicates.
    if (!candidateOverride().isEmpty())
        return candidateOverride();
    const QString program = programfiles::programDirectory();
    QStringList candidates = {
        QDir(program).filePath(QStringLiteral("help/") + kCollectionName),
        QDir::cleanPath(program + QStringLiteral("/../share/velmor/help/") + kCollectionName),
        QDir(programfiles::installedDataDirectory()).filePath(QStringLiteral("help/") + kCollectionName),
    };
    // Drops places that resolve to the same path, such as when the data folder is the share folder
    // next to the program.
    candidates.removeDuplicates();
    return candidates;
}

void setCollectionCandidates(const QStringList& candidates)
{
    candidateOverride() = candidates;
}

TfrmHelp* helpWindow()
{
    return openWindow().data();
}

TfrmHelp* showTopic(int context)
{
    QWidget* modal = QApplication::activeModalWidget();
    QPointer<TfrmHelp>& window = openWindow();
    // A window that is not the modal one's child would be blocked by it.
    if (window && modal && window->parentWidget() != modal)
        delete window.data();
    if (!window) {
        std::unique_ptr<TfrmHelp> opened = openCollection(modal);
        if (!opened)
            return nullptr;
        window = opened.release();
        // Closing the window deletes it, the QPointer becomes null, and the next call opens a
        // fresh window.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A context without a page shows the contents page.
    window->showPage(helptopics::pageForContext(context));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

THelpKey::THelpKey(int fallbackContext, std::function<void(int)> open, QObject* parent)
    : QObject(parent), m_fallbackContext(fallbackContext), m_open(std::move(open))
{
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event)
{
    // Only F1 with no modifier is handled; every other key passes through.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1
        || static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Key presses that are not on a widget, or that happen inside the help window, are left alone.
    if (!widget || qobject_cast<TfrmHelp*>(widget->window()))
        return false;
    const int context = helptopics::contextForWidget(widget);
    // A widget with no known window above it gets the fallback context; returning true stops the
    // key from going any further.
    m_open(context != 0 ? context : m_fallbackContext);
    return true;
}

} // namespace velhelp
