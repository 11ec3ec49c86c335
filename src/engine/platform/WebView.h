#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {

// The embedded web view of the desktop build: it has no page of its own, so loading hands the page to the
// link opener; the margins and visibility are kept as a phone's view would keep them.
class WebView : public Component {
public:
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    void init(std::function<void(const std::string&)> onMessage) { mfn_OnMessage = std::move(onMessage); }
    void loadURL(const std::string& url);
    void setMargins(int left, int top, int right, int bottom) { m_Margins = {left, top, right, bottom}; }
    void setVisibility(bool visible) { mbln_Visible = visible; }
    bool getVisibility() const { return mbln_Visible; }
    Margins margins() const { return m_Margins; }
    const std::string& url() const { return mstr_Url; }
    // A message from the page's script.
    void receiveMessage(const std::string& message);

private:
    std::function<void(const std::string&)> mfn_OnMessage;
    std::string mstr_Url;
    Margins m_Margins;
    bool mbln_Visible = false;
};

}  // namespace engine
