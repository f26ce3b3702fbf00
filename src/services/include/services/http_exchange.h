#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

#include "services/http_message.h"

typedef void CURL;
typedef void CURLM;

namespace pairpath::services {

struct CurlLibrary;

// One libcurl handle that runs requests one at a time on the calling thread, reusing its
// connection. Every request has the connect and total timeouts, follows no redirect (the headers
// would go to another host), speaks only http and https, verifies TLS, stores at most
// kMaxResponseBytes of the answer, and never prints what it sends.
class HttpExchange {
 public:
  HttpExchange(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout,
               std::size_t maxResponseBytes);
  ~HttpExchange();
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  // Returns at once with an error when `stop` is requested, even while waiting for the network.
  HttpResponse Perform(const HttpRequest& request, std::stop_token stop);

  // Opens and sets up libcurl, once per process, before any thread uses it; false when it
  // cannot, and every request then fails with the reason.
  static bool InitLibrary();

 private:
  int Run(std::stop_token stop);  // a CURLcode

  const CurlLibrary* lib_;
  CURL* curl_;
  CURLM* multi_;  // waits on the sockets, and can be woken by a stop request from another thread
  std::chrono::milliseconds connectTimeout_;
  std::chrono::milliseconds totalTimeout_;
  std::size_t maxResponseBytes_;
};

}  // namespace pairpath::services
