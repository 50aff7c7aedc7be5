#include "document/document_messages.h"

#include "data/statement_cancel.h"

#include <QTextStream>

namespace docmessages {

namespace {

Handler& current()
{
    static Handler handler;
    return handler;
}

} // namespace

Handler setHandler(Handler handler)
{
    Handler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

void show(const QString& text)
{
    // A failure that follows a person's stopping the work is what they asked for.
    if (statementcancel::failuresExpected())
        return;
    if (current()) {
        current()(text);
        return;
    }
    QTextStream(stderr) << text << Qt::endl;
}

} // namespace docmessages
