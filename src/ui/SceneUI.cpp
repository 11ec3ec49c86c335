/*
 * Builds the UI frame that scenes share and resizes popups to their text. makeRoot comes first and
 * returns the root with its two managers; addLayers then needs those managers, because it stores
 * the loading cover in the UIManager and the three popups in the PopupManager. Cover and popups
 * are made once, inactive, and wait there to be shown. fitPopup relies on the child names and
 * built positions that makePopup uses, so the two must change together.
 */
#include "ui/SceneUI.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/PopupManager.h"
#include "ui/UIArt.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// The popup's window, and the height of text it holds between its title and its buttons as built.
constexpr Vec2 kPopupSize{600, 420};
// Text up to 200 high fits the window as built; fitPopup grows the window by what goes beyond
// that.
constexpr float kPopupTextRoom = 200;
// Heights of the buttons, the auto-close line and the offer slot in an unstretched popup.
// makePopup places them here and fitPopup measures from the same values.
constexpr float kButtonY = -150, kAutoCloseY = -92, kOfferY = -260;

// Builds one hidden popup: btnYES and btnNO, or a single btnOK, whose colour the artefact flag
// picks. Clicks go to the PopupManager's object as commands by name, so the cmd_ strings must
// match its handlers.
GameObject* makePopup(GameObject* layer, PopupManager* popups, const std::string& name, bool yesNo, bool artefact) {
    GameObject* p = UIKit::object(layer, name);
    GameObject* w = UIKit::window(p, kPopupSize, 0, TavLocal::get("알림"));
    // The text starts empty; it has to be set before fitPopup measures it.
    UILabel* contents = UIKit::label(w, "lblContents", {0, 20}, "", 28, c(UIKit::kText), 4);
    contents->setMaxWidth(540);
    contents->setSpacing(4);
    // The popup's children are found by name on the popup object: move the labels there, keeping the look.
    w->find("lblTitle")->setParent(p);
    contents->gameObject()->setParent(p);
    GameObject* popupObject = popups->gameObject();
    if (yesNo) {
        UIButton* yes = UIKit::button(p, "btnYES", {-130, kButtonY}, {220, 76}, TavLocal::get("예"), UIKit::kTeal, 5);
        yes->addOnClick(popupObject, "cmd_YES");
        UIButton* no = UIKit::button(p, "btnNO", {130, kButtonY}, {220, 76}, TavLocal::get("아니오"), UIKit::kRed, 5);
        no->addOnClick(popupObject, "cmd_NO");
        // The back key component goes on btnNO here and on btnOK in the other branch, so a popup
        // has one such button and it isn't btnYES.
        no->gameObject()->addComponent<UI_Backkey>();
    } else {
        UIButton* ok = UIKit::button(p, "btnOK", {0, kButtonY}, {260, 76}, TavLocal::get("확인"),
                                     artefact ? UIKit::kGold : UIKit::kBlue, 5);
        ok->addOnClick(popupObject, "cmd_OK");
        ok->gameObject()->addComponent<UI_Backkey>();
    }
    // The artefact popup gets neither of these children. In the others both start inactive until
    // something switches them on.
    if (!artefact) {
        UILabel* autoClose = UIKit::label(p, "lblAutoClose", {0, kAutoCloseY}, "", 22, c(UIKit::kTextDim), 4);
        autoClose->gameObject()->setActive(false);
        UIKit::object(p, "PackageAD", {0, kOfferY})->setActive(false);
    }
    p->setActive(false);
    return p;
}

// A dim cover with a turning ring: it takes every click while a request is in flight.
GameObject* loadingCover(GameObject* layer) {
    GameObject* p = UIKit::object(layer, "UI_Loading");
    // Far larger than the popup window, so it reaches past the screen edges; as a hit target it
    // catches the clicks meant for what lies below.
    UIKit::sprite(p, "Dim", {}, {2000, 2400}, "", c(UIKit::kNavyDeep, 0.55f), 0)->setHitTarget(true);
    UISprite* ring = UIKit::sprite(p, "Ring", {}, {120, 120}, "ring", c(UIKit::kCyan), 1);
    auto* spin = ring->gameObject()->addComponent<TweenRotation>();
    spin->from = 0;
    // One full turn every 1.2 seconds. The loop has no visible jump because -360 and 0 show the
    // same angle.
    spin->to = -360;
    spin->timeline.duration = 1.2f;
    spin->timeline.style = TweenStyle::Loop;
    p->setActive(false);
    return p;
}

}  // namespace

// Sizes are worked out from the built constants, not from the current ones, so calling it again
// with a shorter text shrinks the popup back. A text 260 high gives extra 60 and height 480: the
// title moves from 160 to 190 and the buttons from -150 to -180. A null popup or one without a
// text label is left alone.
void SceneUI::fitPopup(GameObject* popup) {
    GameObject* contents = popup ? popup->find("lblContents") : nullptr;
    auto* label = contents ? contents->getComponent<UILabel>() : nullptr;
    if (!label) return;
    const float extra = std::max(0.0f, label->printedSize().y - kPopupTextRoom);
    const float height = kPopupSize.y + extra;
    if (GameObject* frame = popup->find("Window")) {
        // The outer frame is 8 larger than the inner panel both ways, which leaves a border of 4
        // on each side.
        frame->getComponent<UISprite>()->setSize(kPopupSize.x + 8, height + 8);
        if (GameObject* inner = frame->find("Inner")) inner->getComponent<UISprite>()->setSize(kPopupSize.x, height);
    }
    // Everything keeps its place as built, moved out by half the growth each way.
    auto place = [&](const char* child, float y) {
        if (GameObject* o = popup->find(child)) o->setLocalPosition({o->localPosition().x, y});
    };
    place("lblTitle", height / 2 - 50);
    for (const char* button : {"btnYES", "btnNO", "btnOK"}) place(button, kButtonY - extra / 2);
    place("lblAutoClose", kAutoCloseY - extra / 2);
    place("PackageAD", kOfferY - extra / 2);
}

SceneUI SceneUI::makeRoot(World& world) {
    UIArt::paint();
    SceneUI scene;
    scene.root = world.create("UI Root");
    scene.root->setLayer(Layer::UI);
    auto* canvas = scene.root->addComponent<UIRoot>();
    scene.ui = UIKit::object(scene.root, "UIManager")->addComponent<UIManager>();
    // The UIManager gets the canvas by hand here, before makeRoot hands the struct to the scene.
    scene.ui->mp_UICamera = canvas;
    scene.popups = UIKit::object(scene.root, "PopupManager")->addComponent<PopupManager>();
    return scene;
}

// The depths rise from screens (50) over the cover (90) to popups (100), so a popup can still be
// seen and answered while the cover is up.
GameObject* SceneUI::addLayers(const SceneUI& scene) {
    GameObject* screens = UIKit::object(scene.root, "Screens");
    screens->addComponent<UIPanel>()->setDepth(kPanelDepth);

    GameObject* cover = UIKit::object(scene.root, "Cover");
    cover->addComponent<UIPanel>()->setDepth(kLoadingDepth);
    // Joins the UIManager's list of screens, where it goes by its object name "UI_Loading".
    scene.ui->mPrefab_UIs.push_back(loadingCover(cover));

    GameObject* popupLayer = UIKit::object(scene.root, "Popups");
    popupLayer->addComponent<UIPanel>()->setDepth(kPopupDepth);
    scene.popups->mp_PopupOK = makePopup(popupLayer, scene.popups, "PopupOK", false, false);
    scene.popups->mp_PopupYESNO = makePopup(popupLayer, scene.popups, "PopupYESNO", true, false);
    scene.popups->mp_PopupArtefactOK = makePopup(popupLayer, scene.popups, "PopupArtefactOK", false, true);
    return screens;
}
