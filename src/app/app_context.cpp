#include "app/app_context.h"

#include <cassert>

namespace pairpath {

namespace {
AppContext*& Newest() {
  static AppContext* newest = nullptr;
  return newest;
}
}  // namespace

AppContext::AppContext()
    : inPlace_(true), previous_(Newest()), previousStages_(UseStageContext(&stages)) {
  Newest() = this;
}

AppContext::AppContext(Fallback) {}

AppContext::~AppContext() {
  if (!inPlace_)
    return;
  // Contexts are made and dropped in nested order, so the one before comes back.
  if (Newest() == this)
    Newest() = previous_;
  UseStageContext(previousStages_);
}

AppContext& AppContext::Current() {
  if (AppContext* newest = Newest())
    return *newest;
  static AppContext fallback{Fallback{}};
  return fallback;
}

void AppContext::CheckMainThread() const {
  assert(std::this_thread::get_id() == mainThread_ &&
         "a main-thread object was reached from another thread");
}

}  // namespace pairpath
