#include "engine/net/detail/curl_library.h"

#include <map>

#include "engine/sdk/system_library.h"

namespace eng::net::detail {

namespace {
struct Loaded {
  CurlLibrary curl;
  std::string error;  // empty when it loaded
};

Loaded Open(const std::string& file) {
  Loaded l;
  CurlLibrary& c = l.curl;
  SystemLibrary lib(file.c_str());
  lib.Bind(c.global_init, "curl_global_init");
  lib.Bind(c.multi_init, "curl_multi_init");
  lib.Bind(c.multi_cleanup, "curl_multi_cleanup");
  lib.Bind(c.multi_add_handle, "curl_multi_add_handle");
  lib.Bind(c.multi_remove_handle, "curl_multi_remove_handle");
  lib.Bind(c.multi_perform, "curl_multi_perform");
  lib.Bind(c.multi_info_read, "curl_multi_info_read");
  lib.Bind(c.easy_init, "curl_easy_init");
  lib.Bind(c.easy_cleanup, "curl_easy_cleanup");
  lib.Bind(c.easy_setopt, "curl_easy_setopt");
  lib.Bind(c.easy_getinfo, "curl_easy_getinfo");
  lib.Bind(c.easy_strerror, "curl_easy_strerror");
  lib.Bind(c.slist_append, "curl_slist_append");
  lib.Bind(c.slist_free_all, "curl_slist_free_all");
  l.error = lib.error();
  return l;
}
}  // namespace

const CurlLibrary* LoadCurl(const std::string& file, std::string& error) {
  static std::map<std::string, Loaded> opened;
  auto it = opened.find(file);
  if (it == opened.end()) it = opened.emplace(file, Open(file)).first;
  error = it->second.error;
  return error.empty() ? &it->second.curl : nullptr;
}

}  // namespace eng::net::detail
