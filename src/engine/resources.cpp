/*
 * Keeps a process-wide table of named texts behind one mutex. It stores views and not copies, so
 * registered text must outlive every use of it, as string literals do.
 */
#include "engine/resources.h"

#include <map>
#include <mutex>

#include "engine/log.h"

namespace pairpath::engine {

namespace {
std::map<std::string, std::string_view, std::less<>>& Table() {
  static std::map<std::string, std::string_view, std::less<>> table;
  return table;
}
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
}  // namespace

void Resources::Register(std::string name, std::string_view text) {
  std::lock_guard lock(Mutex());
  // Registering a name again replaces its earlier text.
  Table()[std::move(name)] = text;
}

std::optional<std::string_view> Resources::Find(std::string_view name) {
  std::lock_guard lock(Mutex());
  auto it = Table().find(name);
  if (it == Table().end())
    return std::nullopt;
  return it->second;
}

std::string_view Resources::Get(std::string_view name) {
  if (auto t = Find(name))
    return *t;
  // Find has released the mutex by now, so logging happens unlocked. The empty result looks the
  // same as an empty text; Find tells the two apart.
  Log::Debugf("no text resource named \"{}\"", name);
  return {};
}

std::vector<std::string> Resources::Names() {
  std::lock_guard lock(Mutex());
  std::vector<std::string> out;
  for (auto& [k, v] : Table())
    out.push_back(k);
  return out;
}

}  // namespace pairpath::engine
