// The document notifications the main window passes on to every registered listener (the
// database manager among them): a component inserted into, removed from or renamed in a
// document, another design window made active, a document made ready after it was
// created or opened.
#pragma once

#include <QString>

class TComponent;

enum class TVelNotice { Inserted = 0, Removed = 1, Renamed = 2, ActiveChanged = 3, DocumentReady = 4 };

class IVelDocumentListener {
public:
    virtual ~IVelDocumentListener() = default;
    // `component` is the component concerned, or the document root for ActiveChanged and
    // DocumentReady (null when no design window is left active); `name` is its name, the
    // old one for Renamed. A removed component is still alive while it is announced.
    virtual void documentNotice(TComponent* component, TVelNotice notice, const QString& name) = 0;
};
