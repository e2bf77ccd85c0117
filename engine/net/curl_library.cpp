/*
 * Fills a table of libcurl function pointers from a library opened at run time, so callers reach
 * libcurl through the table and not through linked symbols.
 */
#include "engine/net/detail/curl_library.h"

#include "engine/sdk/system_library.h"

namespace eng::net::detail {

namespace {
// A pointer added to CurlLibrary needs its line here as well: it starts out null, and Send and
// Poll call through the table without checking.
void Bind(SystemLibrary& lib, CurlLibrary& c) {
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
}
}  // namespace

const CurlLibrary* LoadCurl(const std::string& file, std::string& error) {
  return LoadLibraryTable<CurlLibrary>(file, Bind, error);
}

}  // namespace eng::net::detail
