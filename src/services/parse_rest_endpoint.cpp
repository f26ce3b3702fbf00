// The endpoint check on libcurl's address parser (native builds).
#include <memory>

#include "curl_library.h"
#include "services/parse_rest_protocol.h"

namespace pairpath::services::parse_rest {

namespace {

// The deleter carries the library pointer because the cleanup function is reached through the
// CurlLibrary object. unique_ptr does not call it for a null handle.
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
  // The text belongs to libcurl, so it is copied first and then released with the library's own
  // free.
  std::string value(text);
  lib.free(text);
  return value;
}

}  // namespace

std::variant<Endpoint, Failure> CheckEndpoint(std::string_view url) {
  if (url.empty())
    return Failure{"no backend endpoint is set"};
  const CurlLibrary* lib = CurlLibrary::Get();
  if (lib == nullptr)
    return Failure{std::string("the backend cannot be used: ") + CurlLibrary::Why()};
  UrlHandle parsed(lib->url(), UrlDeleter{lib});
  // The view need not end in a null byte, hence the temporary string. With flags 0 libcurl assumes
  // no scheme, so an address without one fails here.
  if (!parsed ||
      lib->url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return CheckEndpointParts(std::nullopt);
  UrlParts parts;
  parts.scheme = UrlPart(*lib, parsed.get(), CURLUPART_SCHEME).value_or("");
  parts.host = UrlPart(*lib, parsed.get(), CURLUPART_HOST).value_or("");
  // The optionals are tested for presence, not for their text: any one of the three parts is
  // enough to mark credentials.
  parts.credentials = UrlPart(*lib, parsed.get(), CURLUPART_USER) ||
                      UrlPart(*lib, parsed.get(), CURLUPART_PASSWORD) ||
                      UrlPart(*lib, parsed.get(), CURLUPART_OPTIONS);
  parts.query = UrlPart(*lib, parsed.get(), CURLUPART_QUERY) ||
                UrlPart(*lib, parsed.get(), CURLUPART_FRAGMENT);
  // libcurl's rebuilt address is used rather than the caller's text, so the base comes from the
  // same parse that was checked.
  parts.whole = UrlPart(*lib, parsed.get(), CURLUPART_URL).value_or("");
  return CheckEndpointParts(parts);
}

}  // namespace pairpath::services::parse_rest
