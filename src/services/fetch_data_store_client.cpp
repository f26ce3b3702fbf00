/*
 * Runs data store requests one at a time through web_fetch. Each public call wraps its arguments
 * in a job; the job lets calls_ talk through send_, which starts the transfer and remembers it in
 * current_. When the result arrives, the caller's callback is posted to the main thread queue and
 * Finished starts the next job. busy_ and jobs_ keep the requests in order.
 */
#include "services/fetch_data_store_client.h"

#include <utility>

#include "engine/main_thread_queue.h"
#include "services/web_fetch_transport.h"

namespace pairpath::services {

FetchDataStoreClient::FetchDataStoreClient(Config config,
                                           std::shared_ptr<engine::MainThreadQueue> mainThread)
    : config_(std::move(config)),
      calls_(parse_rest::CheckEndpoint(config_.endpoint), config_.appId, config_.clientKey),
      mainThread_(std::move(mainThread)) {
  send_ = [this](HttpRequest request, std::function<void(parse_rest::Answer)> then) {
    current_ = web_fetch::Start(request, config_.totalTimeout, parse_rest::kMaxResponseBytes,
                                [this, then = std::move(then)](HttpResponse response) {
                                  // Cleared before the answer is passed on, because handling it
                                  // may start another request, whose number must not be wiped
                                  // afterwards.
                                  current_ = 0;
                                  then(std::move(response));
                                });
  };
}

// The transfer's callback uses this client, so one still under way is aborted. Jobs still queued
// are dropped without their callbacks being called.
FetchDataStoreClient::~FetchDataStoreClient() {
  if (current_ != 0)
    web_fetch::Abort(current_);
}

void FetchDataStoreClient::Enqueue(Job job) {
  jobs_.push_back(std::move(job));
  StartNext();
}

void FetchDataStoreClient::StartNext() {
  if (busy_ || jobs_.empty())
    return;
  // Set before the job runs, and the job is taken off the queue first, so a call made from inside
  // it only joins the queue.
  busy_ = true;
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  job();
}

void FetchDataStoreClient::Finished() {
  busy_ = false;
  StartNext();
}

void FetchDataStoreClient::SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) {
  Enqueue([this, anonymousId = std::move(anonymousId), done = std::move(done)]() mutable {
    calls_.SignIn(
        send_, std::move(anonymousId),
        [this, done = std::move(done)](parse_rest::SignInResult result) mutable {
          // The posted function holds the callback and the result but not the client, so it can
          // still run after the client is gone. An empty callback is skipped.
          mainThread_->Post([done = std::move(done), result = std::move(result)]() mutable {
            if (done)
              done(std::move(result.error), std::move(result.session));
          });
          Finished();
        });
  });
}

void FetchDataStoreClient::SaveInBackground(DataStoreObject object, std::string session,
                                            SaveDone done) {
  Enqueue([this, object = std::move(object), session = std::move(session),
           done = std::move(done)]() mutable {
    calls_.Save(send_, std::move(object), std::move(session),
                [this, done = std::move(done)](parse_rest::SaveResult result) mutable {
                  mainThread_->Post([done = std::move(done), result = std::move(result)]() mutable {
                    if (done)
                      done(std::move(result.error), std::move(result.saved));
                  });
                  // Comes after the post, so results enter the main thread queue in the order of
                  // the calls.
                  Finished();
                });
  });
}

void FetchDataStoreClient::FindEqualInBackground(std::string className, std::string field,
                                                 std::string value, std::string session,
                                                 QueryDone done) {
  Enqueue([this, className = std::move(className), field = std::move(field),
           value = std::move(value), session = std::move(session),
           done = std::move(done)]() mutable {
    calls_.Find(send_, std::move(className), std::move(field), std::move(value), std::move(session),
                [this, done = std::move(done)](parse_rest::FindResult result) mutable {
                  mainThread_->Post([done = std::move(done), result = std::move(result)]() mutable {
                    if (done)
                      done(std::move(result.error), std::move(result.found));
                  });
                  Finished();
                });
  });
}

}  // namespace pairpath::services
