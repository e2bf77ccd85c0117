// The libcurl functions desktop web requests call, from the library opened on the first
// request (a run that sends none never loads it nor the TLS stack it pulls in).
#pragma once

#include <curl/curl.h>

#include <string>

namespace eng::net::detail {

struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

constexpr const char* kCurlFile = "libcurl.so.4";

/// The library in `file`, opened on the first call for it; null when it cannot be, with the
/// reason in `error`. Later calls give the first call's answer.
const CurlLibrary* LoadCurl(const std::string& file, std::string& error);

/// Web requests use the library in `file` from the next request on; requests in flight are
/// cancelled. Tests use it to run without the library.
void UseCurlLibrary(const std::string& file);

}  // namespace eng::net::detail
