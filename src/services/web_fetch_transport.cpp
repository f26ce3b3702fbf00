/*
 * Runs HTTP requests through JavaScript functions and hands each result to the caller's callback.
 * Start files the callback under a new id and passes that id across; the exported done function
 * uses it to find the callback again. Abort removes the entry, so a later ending for that id
 * reaches nobody.
 */
#include "services/web_fetch_transport.h"

#include <emscripten.h>

#include <string>
#include <unordered_map>
#include <utility>

extern "C" {
// web_fetch.js
void pairpath_backend_fetch_start(int id, const char* method, const char* url, const char* headers,
                                  const char* body, std::size_t bodyLength, int timeoutMs,
                                  int maxBytes);
void pairpath_backend_fetch_abort(int id);
void pairpath_backend_fetch_take(int id, char* into, std::size_t length);
}

namespace pairpath::services::web_fetch {

namespace {

// How a request ended, as web_fetch.js reports it.
enum class Ending { answered = 0, offline = 1, timedOut = 2, tooLarge = 3, unreachable = 4 };

std::unordered_map<int, Done>& Waiting() {
  static std::unordered_map<int, Done> waiting;
  return waiting;
}

int nextId = 1;

std::string ErrorOf(Ending ending) {
  switch (ending) {
    case Ending::answered:
      return {};
    case Ending::offline:
      return "the device is offline";
    case Ending::timedOut:
      return "the backend did not answer in time";
    case Ending::tooLarge:
      return "the backend's answer is larger than allowed";
    case Ending::unreachable:
      break;
  }
  // The browser tells a page no more than this (a refused connection, a failed CORS check and a
  // redirect all look the same).
  return "the backend could not be reached";
}

}  // namespace

int Start(const HttpRequest& request, std::chrono::milliseconds timeout, std::size_t maxBytes,
          Done done) {
  const int id = nextId++;
  if (nextId <= 0)
    nextId = 1;
  // Filed before the request starts, so an ending reported during the call below already finds its
  // callback.
  Waiting()[id] = std::move(done);
  std::string headers;
  for (const std::string& line : request.headers)
    headers += line + "\n";
  // The body goes with its length, so it may hold zero bytes. The headers pointer is valid only
  // until Start returns.
  pairpath_backend_fetch_start(id, request.method.c_str(), request.url.c_str(), headers.c_str(),
                               request.body.data(), request.body.size(),
                               static_cast<int>(timeout.count()), static_cast<int>(maxBytes));
  return id;
}

void Abort(int id) {
  // Erasing first makes a repeated Abort, or one after the ending, do nothing.
  if (Waiting().erase(id) > 0)
    pairpath_backend_fetch_abort(id);
}

}  // namespace pairpath::services::web_fetch

// Called by web_fetch.js when a request has ended; the answer's bytes are taken from it here.
extern "C" EMSCRIPTEN_KEEPALIVE void pairpath_backend_fetch_done(int id, int ending, int status,
                                                                 int length) {
  using namespace pairpath::services;
  auto& waiting = web_fetch::Waiting();
  auto it = waiting.find(id);
  HttpResponse response;
  response.body.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  // Taken even when no callback is waiting, as after an Abort.
  pairpath_backend_fetch_take(id, response.body.data(), response.body.size());
  if (it == waiting.end())
    return;
  // Moved out and erased before the call, so the callback may itself call Start or Abort without
  // disturbing this entry.
  web_fetch::Done done = std::move(it->second);
  waiting.erase(it);
  response.error = web_fetch::ErrorOf(static_cast<web_fetch::Ending>(ending));
  // Only an answered request keeps its body: ending 0 with status 404 has no error and keeps it,
  // ending 3 drops it.
  if (!response.error.empty())
    response.body.clear();
  response.status = status;
  if (done)
    done(std::move(response));
}
