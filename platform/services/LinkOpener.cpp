#include "platform/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/BrowserPage.h"
#include "platform/services/ServiceSettings.h"

extern char** environ;

namespace wc {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool LinkOpener::IsOpenable(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    // A host must follow: "https://" alone or "https:///path" names nothing to open.
    return url.size() > rest && url[rest] != '/';
}

bool LinkOpener::OpenURL(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("Link recusado (só http e https): " + std::string(url));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the address opens in a new tab of the player's own browser.
    return BrowserPage::OpenInNewTab(url);
#else
    const std::vector<std::string>& opener = ServiceSettings::Current().linkOpener;
    if (opener.empty()) {
        Log::Warning("Nenhum programa para abrir links configurado; link não aberto: " + std::string(url));
        return false;
    }
    std::vector<std::string> args = opener;
    args.emplace_back(url);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
        Log::Warning("Não foi possível abrir o link com " + opener.front() + ": " + std::string(url));
        return false;
    }
    // Its end is collected on a thread of its own: an opener that waits for the browser to close must
    // not hold up the services' worker, whose advert answers the frame loop waits for.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

} // namespace wc
