#pragma once
// Opens a web address in the desktop's browser, through the opener program of the service settings,
// started with an argument list (no shell sees the address). Only http and https addresses are opened;
// anything else is refused with a warning and nothing is started.
#include <string_view>

namespace wc {

class LinkOpener {
public:
    // true when the opener was started.
    static bool OpenURL(std::string_view url);
    // An address this opener accepts: "http://" or "https://" (either case) followed by a host, with no
    // white space or control characters anywhere.
    static bool IsOpenable(std::string_view url);
};

} // namespace wc
