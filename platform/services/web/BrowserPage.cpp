/*
 * Bridges C++ to the browser's download and tab functions through inline JavaScript.
 */
#include "platform/services/BrowserPage.h"

#include <emscripten.h>

#include <string>

// Copies the whole file from Emscripten's file system into a Blob; its URL stays valid ten seconds
// so the download can start.
EM_JS(void, wc_offer_download, (const char* path, const char* mime), {
    var file = UTF8ToString(path);
    var bytes = FS.readFile(file);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: UTF8ToString(mime) }));
    link.download = file.split('/').pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
});

EM_JS(int, wc_open_tab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});

namespace wc::BrowserPage {

// A string_view need not end in a zero, so it is copied to get a C string.
void OfferDownload(const std::filesystem::path& file, std::string_view mimeType) {
    wc_offer_download(file.c_str(), std::string(mimeType).c_str());
}

bool OpenInNewTab(std::string_view url) { return wc_open_tab(std::string(url).c_str()) != 0; }

} // namespace wc::BrowserPage
