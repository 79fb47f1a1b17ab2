#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens a web address in the player's browser. Only http:// and https:// addresses with
// a host and without spaces or control characters are opened (addresses can come from a
// server); anything else is refused with one log line. Headless runs record the address
// instead of starting a browser. True when the address was handed on.
bool OpenUrl(const std::string& url);
bool IsOpenableUrl(std::string_view url);

// What headless runs would have opened, oldest first.
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();

}  // namespace platform
