#pragma once
#include <string>

namespace engine {
class GameObject;
}
class UIManager;
class UI_Artefact;
class UI_Upgrade;

// The artefacts' look: their pictures, the reveal screen of random draws with its cards, and the upgrade
// screen's artefact page.
class ArtefactUIBuilder {
public:
    static constexpr const char* kViewerName = "UI_Artefact";
    static constexpr int kViewerDepth = 66;  // over the upgrade screen and its sub-panels

    // The pictures "img_Artefact_<type>", the card and its reveal effect.
    static void registerTemplates();
    // A reveal screen `name` (hidden), a layer of `depth` under `parent`, registered with the UI manager
    // so that showing it holds the battle and its close button answers the back key.
    static UI_Artefact* buildViewer(engine::GameObject* parent, UIManager* ui, const std::string& name, int depth);
    // The artefact page of the upgrade screen: the draw buttons with their badges over the list of artefacts.
    static void buildPage(engine::GameObject* page, UI_Upgrade* upgrade, UIManager* ui);
};
