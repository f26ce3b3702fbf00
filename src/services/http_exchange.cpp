#include "services/http_exchange.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace pairpath::services {

namespace {

struct Transfer {
  std::string* body;
  std::size_t limit;
  bool overflow = false;
};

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
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

void HttpExchange::InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      std::abort();  // nothing of libcurl is usable then
  });
}

HttpExchange::HttpExchange(std::chrono::milliseconds connectTimeout,
                           std::chrono::milliseconds totalTimeout, std::size_t maxResponseBytes)
    : curl_(nullptr),
      multi_(nullptr),
      connectTimeout_(connectTimeout),
      totalTimeout_(totalTimeout),
      maxResponseBytes_(maxResponseBytes) {
  InitLibrary();
  curl_ = curl_easy_init();
  multi_ = curl_multi_init();
}

HttpExchange::~HttpExchange() {
  if (curl_ != nullptr)
    curl_easy_cleanup(curl_);
  if (multi_ != nullptr)
    curl_multi_cleanup(multi_);
}

int HttpExchange::Run(std::stop_token stop) {
  // A stop request wakes the wait below from whichever thread makes it.
  std::stop_callback wake(stop, [this] { curl_multi_wakeup(multi_); });
  if (curl_multi_add_handle(multi_, curl_) != CURLM_OK)
    return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (!stop.stop_requested()) {
    if (curl_multi_perform(multi_, &running) != CURLM_OK)
      break;
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl_)
          result = message->data.result;
      }
      break;
    }
    // The timeouts are the handle's own; this only bounds one wait.
    if (curl_multi_poll(multi_, nullptr, 0, 1000, nullptr) != CURLM_OK)
      break;
  }
  curl_multi_remove_handle(multi_, curl_);
  return result;
}

HttpResponse HttpExchange::Perform(const HttpRequest& request, std::stop_token stop) {
  HttpResponse response;
  if (curl_ == nullptr || multi_ == nullptr) {
    response.error = "the network library could not start";
    return response;
  }
  CURL* c = curl_;
  // Keeps the open connection, clears every option of the previous request.
  curl_easy_reset(c);

  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  for (const std::string& line : request.headers) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (grown == nullptr) {
      response.error = "out of memory";
      return response;
    }
    headers.release();
    headers.reset(grown);
  }

  Transfer transfer{&response.body, maxResponseBytes_, false};
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 0L);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
  // Timeouts must not use signals on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Plain http is only allowed to this machine; a proxy would carry the keys elsewhere.
  if (request.loopback)
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_USERAGENT, "pairpath");
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes_));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
    if (request.method != "POST")
      curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  auto code = static_cast<CURLcode>(Run(stop));
  // The handle must not keep pointers into this frame.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);

  if (code == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
  }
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
                     (errorText[0] != '\0' ? errorText : curl_easy_strerror(code));
  return response;
}

}  // namespace pairpath::services
