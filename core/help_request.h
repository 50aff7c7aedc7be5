// How a window's Help button reaches the manual. The windows live in folders below the
// application, so they ask through this hook for the page of their help context; the
// application installs the handler that opens the help window. Without one, Help does
// nothing.
#pragma once

#include <functional>

namespace helprequest {

using Handler = std::function<void(int context)>;

// Installs the handler and returns the previous one.
Handler setHandler(Handler handler);
void show(int context);

} // namespace helprequest
