#pragma once

namespace engine {
class GameObject;
}
class UIManager;

// The battle's small screens, inactive until shown: the options "UI_Option", the rating panels
// "UI_Evaluation" and "UI_QuitEvaluation", and the promotion "UI_EventPackage". Each joins the manager's
// panels; the rating buttons carry the manager's two rating badges.
class OptionPanels {
public:
    // `battleScene` answers the quit question ("cmd_Exit").
    static void build(engine::GameObject* layer, UIManager* ui, engine::GameObject* battleScene);
};
