/*
 * Performs HTTP requests over libcurl's multi interface, so that a stop request can interrupt the
 * wait for the network. Perform resets the reused handle, sets it up, lets Run drive the transfer
 * while OnData collects the body, and then turns the curl code into a status or an error text. One
 * easy handle and one multi handle serve every request of an object, so calls to Perform on it
 * must not overlap.
 */
#include "services/http_exchange.h"

#include "curl_library.h"

#include <cstdlib>
#include <memory>
#include <mutex>

namespace pairpath::services {

namespace {

// Borrows the response body for one transfer. The overflow flag lets Perform tell an oversized
// answer from other write failures.
struct Transfer {
  std::string* body;
  std::size_t limit;
  bool overflow = false;
};

// Called by libcurl for each piece of the body as it arrives. With a limit of 100 and 90 bytes
// stored, a piece of 20 is refused whole; returning less than was offered makes libcurl fail the
// transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (transfer->body->size() + bytes > transfer->limit) {
    transfer->overflow = true;
    return 0;  // ends the transfer
  }
  transfer->body->append(data, bytes);
  return bytes;
}

struct HeaderListDeleter {
  const CurlLibrary* lib;
  void operator()(curl_slist* list) const { lib->slist_free_all(list); }
};

}  // namespace

bool HttpExchange::InitLibrary() {
  return CurlLibrary::Get() != nullptr;
}

HttpExchange::HttpExchange(std::chrono::milliseconds connectTimeout,
                           std::chrono::milliseconds totalTimeout, std::size_t maxResponseBytes)
    : lib_(CurlLibrary::Get()),
      curl_(nullptr),
      multi_(nullptr),
      connectTimeout_(connectTimeout),
      totalTimeout_(totalTimeout),
      maxResponseBytes_(maxResponseBytes) {
  // Both handles stay null here, which Perform reports as an error and the destructor skips.
  if (lib_ == nullptr)
    return;
  curl_ = lib_->easy_init();
  multi_ = lib_->multi_init();
}

HttpExchange::~HttpExchange() {
  if (curl_ != nullptr)
    lib_->easy_cleanup(curl_);
  if (multi_ != nullptr)
    lib_->multi_cleanup(multi_);
}

// Drives the prepared easy handle to its end and returns a CURLcode as an int. Both handles must
// exist, which Perform checks first.
int HttpExchange::Run(std::stop_token stop) {
  // A stop request wakes the wait below from whichever thread makes it.
  std::stop_callback wake(stop, [this] { lib_->multi_wakeup(multi_); });
  if (lib_->multi_add_handle(multi_, curl_) != CURLM_OK)
    return CURLE_OUT_OF_MEMORY;
  // Stays in place when the loop ends through a stop request, so Perform can report the request as
  // stopped.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (!stop.stop_requested()) {
    if (lib_->multi_perform(multi_, &running) != CURLM_OK)
      break;
    if (running == 0) {
      int left = 0;
      // The result is copied out here because a message does not outlive the removal of its handle
      // below.
      while (CURLMsg* message = lib_->multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl_)
          result = message->data.result;
      }
      break;
    }
    // The timeouts are the handle's own; this only bounds one wait.
    if (lib_->multi_poll(multi_, nullptr, 0, 1000, nullptr) != CURLM_OK)
      break;
  }
  // Detaches the handle on every way out of the loop, so the next request can add it again.
  lib_->multi_remove_handle(multi_, curl_);
  return result;
}

HttpResponse HttpExchange::Perform(const HttpRequest& request, std::stop_token stop) {
  HttpResponse response;
  if (curl_ == nullptr || multi_ == nullptr) {
    response.error = std::string("the network library could not start: ") +
                     (lib_ == nullptr ? CurlLibrary::Why() : "out of memory");
    return response;
  }
  const CurlLibrary& lib = *lib_;
  CURL* c = curl_;
  // Keeps the open connection, clears every option of the previous request.
  lib.easy_reset(c);

  std::unique_ptr<curl_slist, HeaderListDeleter> headers(nullptr, HeaderListDeleter{lib_});
  for (const std::string& line : request.headers) {
    // On failure slist_append leaves the old list untouched, so headers keeps owning it until the
    // new head is known to be valid.
    curl_slist* grown = lib.slist_append(headers.get(), line.c_str());
    if (grown == nullptr) {
      response.error = "out of memory";
      return response;
    }
    // The grown list contains the old one, so ownership is let go without freeing; a plain reset
    // would free nodes still in use.
    headers.release();
    headers.reset(grown);
  }

  Transfer transfer{&response.body, maxResponseBytes_, false};
  char errorText[CURL_ERROR_SIZE] = {};

  lib.easy_setopt(c, CURLOPT_URL, request.url.c_str());
  lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; its 3xx status reaches the caller like any other answer.
  lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  lib.easy_setopt(c, CURLOPT_MAXREDIRS, 0L);
  lib.easy_setopt(c, CURLOPT_VERBOSE, 0L);
  // Timeouts must not use signals on a worker thread.
  lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The option call is variadic and converts nothing, so numbers must be passed as exactly long or
  // curl_off_t.
  lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
  lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
  lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Plain http is only allowed to this machine; a proxy would carry the keys elsewhere.
  if (request.loopback)
    lib.easy_setopt(c, CURLOPT_NOPROXY, "*");
  lib.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  lib.easy_setopt(c, CURLOPT_USERAGENT, "pairpath");
  // This can refuse an answer by its announced size, while OnData counts the bytes that really
  // arrive.
  lib.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes_));
  lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  lib.easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  lib.easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  if (request.method == "GET") {
    lib.easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    // The explicit size lets a body contain zero bytes. libcurl does not copy the body, so the
    // request has to outlive Run.
    lib.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    lib.easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
    // POSTFIELDS already makes the request a POST; for other methods, such as PUT, only the verb
    // is replaced and the body is still sent.
    if (request.method != "POST")
      lib.easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  auto code = static_cast<CURLcode>(Run(stop));
  // The handle must not keep pointers into this frame.
  lib.easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  lib.easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  lib.easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  lib.easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);

  // Success means that an HTTP answer arrived, so a 404 or 500 also returns here with its body and
  // an empty error.
  if (code == CURLE_OK) {
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
  }
  // A failed transfer may have left part of a body, which the caller must not take for an answer.
  response.body.clear();
  if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED)
    response.error = "the backend's answer is larger than allowed";
  else if (code == CURLE_ABORTED_BY_CALLBACK)
    response.error = "the request was stopped";
  else if (code == CURLE_OUT_OF_MEMORY)
    response.error = "out of memory";
  else if (code == CURLE_OPERATION_TIMEDOUT)
    response.error = "the backend did not answer in time";
  else
    response.error = std::string("the backend could not be reached: ") +
                     (errorText[0] != '\0' ? errorText : lib.easy_strerror(code));
  return response;
}

}  // namespace pairpath::services
