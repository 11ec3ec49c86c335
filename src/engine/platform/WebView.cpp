/*
 * Remembers the last URL before handing it to the link opener; messages arriving without a handler
 * are dropped.
 */
#include "engine/platform/WebView.h"

#include "engine/platform/LinkOpener.h"

namespace engine {

void WebView::loadURL(const std::string& url) {
    mstr_Url = url;
    LinkOpener::open(url);
}

void WebView::receiveMessage(const std::string& message) {
    if (mfn_OnMessage) mfn_OnMessage(message);
}

}  // namespace engine
