// Opening a web address outside the game. Every accepted address goes to the event trace as
// `open_url`; in a window it is also handed to the desktop's URL opener (xdg-open) as one
// argument of a spawned process, never through a shell.
#pragma once

#include <string>
#include <string_view>

namespace eng::UrlOpener {

/// Opens `url` when it is an absolute http or https address without spaces or control
/// characters; anything else is refused with a log warning. False when refused or when the
/// desktop opener could not be started (logged).
bool Open(std::string_view url);
/// Not headless: Open also starts the desktop's URL opener. Headless: addresses are only
/// traced.
void Install(bool headless);
/// Starts `program` (looked up in PATH) with `url` as its only argument and reaps it in the
/// background. False with the reason in `error` when it could not be started.
bool Spawn(const std::string& program, const std::string& url, std::string* error);

}  // namespace eng::UrlOpener
