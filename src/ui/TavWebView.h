#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class UIRoot;
class WebView;
}  // namespace engine

// Places the platform's web view over its widget, showing the page while the widget is shown.
class TavWebView : public engine::Component {
public:
    std::string mstr_TargetURL;
    engine::UIRoot* mp_Camera = nullptr;  // converts the widget's place to screen pixels
    engine::WebView* mp_WebView = nullptr;
    int width = 0;   // the screen's size in UI units
    int height = 0;

    void CalculateSize();

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void showWebView();
    bool mbln_Started = false;
};
