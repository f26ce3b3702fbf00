#pragma once

#include <string>
#include <vector>

namespace pairpath::services {

// One request as the play log's protocol writes it, for whichever transport carries it.
struct HttpRequest {
  std::string method;  // GET, POST or PUT
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent for POST and PUT
  bool loopback = false;             // the host is this machine: never through a proxy
};

// What came back: the same for every transport.
struct HttpResponse {
  // Empty when an answer came, whatever its status; else why none did (timeout, refused, ...).
  std::string error;
  long status = 0;
  std::string body;
};

}  // namespace pairpath::services
