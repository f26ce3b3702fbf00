// Browser build: the endpoint check on the browser's own URL parser.
#include <emscripten.h>

#include <array>
#include <string>

#include "services/parse_rest_protocol.h"

namespace {

// Writes "scheme\nhost\ncredentials\nquery\nwhole" into `out` and returns its length, or -1 when
// the browser cannot parse the address.
EM_JS(int, pairpath_url_parts, (const char* url, char* out, int capacity), {
  var text = UTF8ToString(url);
  var u;
  try {
    u = new URL(text);
  } catch (e) {
    return -1;
  }
  var parts = [
    u.protocol.replace(/:$/, ""), u.hostname, u.username || u.password ? '1' : '0',
    // An empty query or fragment ("…/parse?") is one too, though the parser drops it.
    u.search || u.hash || /[?#]/.test(text) ? '1' : '0', u.href
  ].join('\n');
  stringToUTF8(parts, out, capacity);
  return lengthBytesUTF8(parts);
});

}  // namespace

namespace pairpath::services::parse_rest {

std::variant<Endpoint, Failure> CheckEndpoint(std::string_view url) {
  if (url.empty())
    return Failure{"no backend endpoint is set"};
  std::array<char, 4096> out{};
  const int length =
      pairpath_url_parts(std::string(url).c_str(), out.data(), static_cast<int>(out.size()));
  if (length < 0 || length >= static_cast<int>(out.size()))
    return CheckEndpointParts(std::nullopt);
  std::string text(out.data(), static_cast<std::size_t>(length));
  std::array<std::string, 5> fields;
  std::size_t at = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t end = i + 1 < fields.size() ? text.find('\n', at) : text.size();
    if (end == std::string::npos)
      return CheckEndpointParts(std::nullopt);
    fields[i] = text.substr(at, end - at);
    at = end + 1;
  }
  UrlParts parts;
  parts.scheme = fields[0];
  parts.host = fields[1];
  parts.credentials = fields[2] == "1";
  parts.query = fields[3] == "1";
  parts.whole = fields[4];
  return CheckEndpointParts(parts);
}

}  // namespace pairpath::services::parse_rest
