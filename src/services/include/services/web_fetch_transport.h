#pragma once

// Browser build: the page's fetch as a transport for the play log's requests. No threads: a
// request runs in the browser's own event loop and its completion comes back from there.

#include <chrono>
#include <cstddef>
#include <functional>

#include "services/http_message.h"

namespace pairpath::services::web_fetch {

using Done = std::function<void(HttpResponse response)>;

// Starts the request and returns its id; `done` runs later, from the browser's event loop, never
// inside this call. While the browser reports itself offline (navigator.onLine false) no request
// is made and `done` gets an error. The answer is cut off as too large past `maxBytes`, and the
// whole exchange past `timeout`. No redirect is followed and no cookie or referrer is sent.
int Start(const HttpRequest& request, std::chrono::milliseconds timeout, std::size_t maxBytes,
          Done done);

// Ends the request: it is aborted and its `done` never runs.
void Abort(int id);

}  // namespace pairpath::services::web_fetch
