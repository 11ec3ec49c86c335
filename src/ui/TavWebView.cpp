/*
 * Lays a platform web view over a widget by turning the widget's canvas rectangle into pixel
 * margins from the screen's edges. The first start measures the screen in UI units and shows the
 * page; later enabling and disabling only show and hide the same view.
 */
#include "ui/TavWebView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "shared/Log.h"
#include "engine/World.h"
#include "engine/platform/WebView.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace {

constexpr float kWidgetToView = 0.86956525f;  // the view is drawn a little inside the widget's frame

}  // namespace

void TavWebView::CalculateSize() {
    if (!mp_Camera) mp_Camera = engine::UIRoot::current();
    if (!mp_Camera) return;
    const engine::UICanvas& c = mp_Camera->canvas();
    float h = mp_Camera->activeHeight();
    // A UI height of 1280 on a 1440x2560 screen gives 1280 / 2560 * 1440 = 720 units across.
    width = static_cast<int>(std::ceil(h / static_cast<float>(c.screenHeight()) * static_cast<float>(c.screenWidth())));
    height = static_cast<int>(std::ceil(h));
}

void TavWebView::start() {
    mbln_Started = true;
    CalculateSize();
    showWebView();
}

void TavWebView::onEnable() {
    // The first enabling can come before start() has measured the screen, so start() does that
    // showing itself.
    if (mbln_Started) showWebView();
}

void TavWebView::onDisable() {
    if (mp_WebView && mp_WebView->getVisibility()) mp_WebView->setVisibility(false);
}

void TavWebView::showWebView() {
    const engine::Widget* widget = gameObject()->getComponent<engine::Widget>();
    if (!mp_Camera || !widget || width <= 0) return;
    const engine::UICanvas& c = mp_Camera->canvas();
    float ws = static_cast<float>(c.screenWidth()), hs = static_cast<float>(c.screenHeight());
    engine::Vec2 p = c.canvasToScreen(widget->worldCenter());
    float w = widget->width() * kWidgetToView, h = widget->height() * kWidgetToView;
    // Pixels per UI unit: 1440 pixels over 720 units gives 2. The check for width above zero
    // guards this division.
    float m = ws / static_cast<float>(width);
    // Made and loaded once; a later change of mstr_TargetURL does not reload the page.
    if (!mp_WebView) {
        engine::GameObject* o = gameObject()->world().create("WebViewObject");
        mp_WebView = o->addComponent<engine::WebView>();
        mp_WebView->init([](const std::string& message) { engine::logInfo(engine::format("CallFromJS[{}]", message)); });
        mp_WebView->loadURL(mstr_TargetURL);
    }
    // Left, top, right, bottom, with y counted upwards. A 600-unit-wide widget centred at x 720,
    // at 2 pixels a unit, leaves 198 pixels on either side of 1440.
    mp_WebView->setMargins(static_cast<int>(p.x - w / 2 * m), static_cast<int>(hs - (p.y + h / 2 * m)),
                           static_cast<int>(ws - (p.x + w / 2 * m)), static_cast<int>(p.y - h / 2 * m));
    mp_WebView->setVisibility(true);
}
