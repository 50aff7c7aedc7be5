/*
 * Holds the one help handler and passes help contexts to it.
 */
#include "core/help_request.h"

namespace helprequest {

namespace {

Handler& current()
{
    static Handler handler;
    return handler;
}

} // namespace

Handler setHandler(Handler handler)
{
    // Returning the previous handler lets a caller put it back later.
    Handler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

void show(int context)
{
    if (current())
        current()(context);
}

} // namespace helprequest
