/*
 * Runs backend calls one at a time on a worker thread and delivers their results on the main
 * thread. Each public method queues a job; Run takes jobs in order and hands each the one
 * HttpExchange it owns. SendOn makes the exchange synchronous, so a call with all its retries
 * finishes inside its job. The queue is the state shared between threads and is guarded by mutex_.
 * Results are posted to mainThread_, unless a stop was requested.
 */
#include "services/parse_rest_client.h"

#include <utility>

#include "engine/main_thread_queue.h"

namespace pairpath::services {

ParseRestClient::ParseRestClient(Config config, std::shared_ptr<engine::MainThreadQueue> mainThread)
    : config_(std::move(config)),
      calls_(parse_rest::CheckEndpoint(config_.endpoint), config_.appId, config_.clientKey),
      mainThread_(std::move(mainThread)) {
  // Must come before the thread starts, since Run creates its HttpExchange straight away.
  HttpExchange::InitLibrary();
  worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// Jobs use `this`, so the worker has to be joined before the members go. The stop request wakes an
// idle worker and is also passed to a running exchange. Jobs still queued are dropped and their
// callbacks are not called.
ParseRestClient::~ParseRestClient() {
  worker_.request_stop();
  if (worker_.joinable())
    worker_.join();
}

void ParseRestClient::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  // Notified after the lock is released, so the woken worker does not run straight into a held
  // mutex.
  wake_.notify_one();
}

void ParseRestClient::Run(std::stop_token stop) {
  HttpExchange exchange(config_.connectTimeout, config_.totalTimeout,
                        parse_rest::kMaxResponseBytes);
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // False means a stop with an empty queue. If a job is waiting the result is true even after
      // a stop, which is why the token is tested again after the job.
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
        return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so Enqueue does not block its caller for the length of a transfer.
    job(exchange, stop);
    if (stop.stop_requested())
      return;
  }
}

parse_rest::Calls::Send ParseRestClient::SendOn(HttpExchange& exchange, std::stop_token stop) {
  // The exchange is held by reference, so the returned Send must not outlive the job. `then` runs
  // on the worker, before Send returns.
  return [&exchange, stop](HttpRequest request, std::function<void(parse_rest::Answer)> then) {
    then(exchange.Perform(request, stop));
  };
}

void ParseRestClient::SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) {
  Enqueue([this, anonymousId = std::move(anonymousId), done = std::move(done)](
              HttpExchange& exchange, std::stop_token stop) mutable {
    calls_.SignIn(
        SendOn(exchange, stop), std::move(anonymousId),
        [this, stop, done = std::move(done)](parse_rest::SignInResult result) mutable {
          if (stop.stop_requested() || !done)
            return;
          // The posted closure owns the callback and the result and does not hold `this`, so it
          // can still run after the client is gone.
          mainThread_->Post([done = std::move(done), result = std::move(result)]() mutable {
            done(std::move(result.error), std::move(result.session));
          });
        });
  });
}

void ParseRestClient::SaveInBackground(DataStoreObject object, std::string session, SaveDone done) {
  Enqueue([this, object = std::move(object), session = std::move(session), done = std::move(done)](
              HttpExchange& exchange, std::stop_token stop) mutable {
    calls_.Save(SendOn(exchange, stop), std::move(object), std::move(session),
                [this, stop, done = std::move(done)](parse_rest::SaveResult result) mutable {
                  if (stop.stop_requested() || !done)
                    return;
                  mainThread_->Post([done = std::move(done), result = std::move(result)]() mutable {
                    done(std::move(result.error), std::move(result.saved));
                  });
                });
  });
}

void ParseRestClient::FindEqualInBackground(std::string className, std::string field,
                                            std::string value, std::string session,
                                            QueryDone done) {
  Enqueue([this, className = std::move(className), field = std::move(field),
           value = std::move(value), session = std::move(session),
           done = std::move(done)](HttpExchange& exchange, std::stop_token stop) mutable {
    calls_.Find(SendOn(exchange, stop), std::move(className), std::move(field), std::move(value),
                std::move(session),
                [this, stop, done = std::move(done)](parse_rest::FindResult result) mutable {
                  if (stop.stop_requested() || !done)
                    return;
                  mainThread_->Post([done = std::move(done), result = std::move(result)]() mutable {
                    done(std::move(result.error), std::move(result.found));
                  });
                });
  });
}

}  // namespace pairpath::services
