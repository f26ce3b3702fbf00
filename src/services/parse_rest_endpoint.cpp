// The endpoint check, on libcurl's address parser; the rest of the protocol needs no libcurl.
#include <arpa/inet.h>

#include <array>
#include <memory>

#include "curl_library.h"
#include "services/parse_rest_protocol.h"

namespace pairpath::services::parse_rest {

namespace {

struct UrlDeleter {
  const CurlLibrary* lib;
  void operator()(CURLU* u) const { lib->url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// A part of a parsed address, or nothing when it is absent.
std::optional<std::string> UrlPart(const CurlLibrary& lib, CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (lib.url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
    return std::nullopt;
  std::string value(text);
  lib.free(text);
  return value;
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost")
    return true;
  std::array<unsigned char, 16> address{};
  if (inet_pton(AF_INET, host.c_str(), address.data()) == 1)
    return address[0] == 127;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    std::string inner = host.substr(1, host.size() - 2);
    if (inet_pton(AF_INET6, inner.c_str(), address.data()) == 1) {
      static constexpr std::array<unsigned char, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 1};
      return address == kLoopback;
    }
  }
  return false;
}

}  // namespace

std::variant<Endpoint, Failure> CheckEndpoint(std::string_view url) {
  if (url.empty())
    return Failure{"no backend endpoint is set"};
  const CurlLibrary* lib = CurlLibrary::Get();
  if (lib == nullptr)
    return Failure{std::string("the backend cannot be used: ") + CurlLibrary::Why()};
  UrlHandle parsed(lib->url(), UrlDeleter{lib});
  if (!parsed ||
      lib->url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return Failure{"the backend endpoint is not a valid address"};
  std::string scheme = UrlPart(*lib, parsed.get(), CURLUPART_SCHEME).value_or("");
  if (scheme != "http" && scheme != "https")
    return Failure{"the backend endpoint must use http or https"};
  if (UrlPart(*lib, parsed.get(), CURLUPART_USER) ||
      UrlPart(*lib, parsed.get(), CURLUPART_PASSWORD) ||
      UrlPart(*lib, parsed.get(), CURLUPART_OPTIONS))
    return Failure{"the backend endpoint must not hold a user name or password"};
  if (UrlPart(*lib, parsed.get(), CURLUPART_QUERY) ||
      UrlPart(*lib, parsed.get(), CURLUPART_FRAGMENT))
    return Failure{"the backend endpoint must not have a query or fragment"};
  Endpoint endpoint;
  endpoint.loopback = IsLoopbackHost(UrlPart(*lib, parsed.get(), CURLUPART_HOST).value_or(""));
  if (scheme == "http" && !endpoint.loopback)
    return Failure{"plain http is only allowed to a loopback address; use https"};
  endpoint.base = UrlPart(*lib, parsed.get(), CURLUPART_URL).value_or("");
  while (!endpoint.base.empty() && endpoint.base.back() == '/')
    endpoint.base.pop_back();
  if (endpoint.base.empty())
    return Failure{"the backend endpoint is not a valid address"};
  return endpoint;
}

}  // namespace pairpath::services::parse_rest
