#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class UIGrid;
class UILabel;
class UISprite;
}  // namespace engine

// One card of the reveal screen: its back shows until its delay has passed in real time, then the back
// goes, a reveal effect bursts and the picture and its caption show.
class UI_Artefact_Item : public engine::Component {
public:
    engine::UISprite* mp_Before = nullptr;   // the card back
    engine::GameObject* mp_Effect = nullptr;  // the reveal effect, kept off; each reveal bursts a copy
    engine::GameObject* mp_Next = nullptr;    // the picture revealed
    engine::UILabel* mp_lblName = nullptr;
    engine::Handle<engine::GameObject> mp_Receiver;  // told mstr_Method when this card turns (may be empty)
    std::string mstr_Method;

    // The picture is made from the template `objNext` under the card at scale 0.6.
    void setting(float fDelayTime, const std::string& objNext, const std::string& strName, engine::GameObject* obj,
                 const std::string& cmd);
    // The picture is a ready-made UI object, moved under the card at scale 1.
    void settingUI(float fDelayTime, engine::GameObject* objNext, const std::string& strName, engine::GameObject* obj,
                   const std::string& cmd);
    void setColor(engine::Color c);
    bool isRevealed() const { return mbln_Revealed; }

private:
    void prepare(float fDelay, const std::string& strName, engine::GameObject* obj, const std::string& cmd);
    // Waits fDelay seconds of real time (the battle's time scale is 0 while the screen is open), then reveals.
    void doEffect_ct(float fDelay);
    void reveal();
    bool mbln_Revealed = false;
};

// The reveal screen of random draws: cards turn one by one (the first after 1 s, then one every 0.4 s),
// then the close button shows, and the retry button when a paid retry is offered. Used by the artefact
// draws of the upgrade screen and by the skin-block draws of the shop.
//
// A draw fills it like this:
//   viewer->reset();  viewer->setColor(...) or setBuy();  viewer->setRetry(receiver, "cmd_...", price);
//   viewer->addArtefact(picture, caption) for each result;  viewer->show();
//   viewer->finish()  (pictures given as template names)  or  viewer->UIFinish(receiver, method)  (objects).
class UI_Artefact : public engine::Component {
public:
    static constexpr float kFirstDelay = 1.0f;  // seconds before the first card turns
    static constexpr float kCardDelay = 0.4f;   // seconds between two cards
    static constexpr int kMaxPerLine = 5;

    // One result to reveal: a picture template's name, or a ready-made picture object.
    struct Item {
        std::string mstr_Prefab;
        engine::Handle<engine::GameObject> mp_Object;
    };

    engine::UIGrid* mp_Grid = nullptr;
    engine::GameObject* mp_Close = nullptr;
    engine::GameObject* mp_Retry = nullptr;  // the child "btn_Retry" while a retry is offered
    engine::UILabel* mlbl_EventPrice = nullptr;  // the price of the event offer that "cmd_Buy" buys
    std::string mPrefab_ArtefactItem;
    engine::GameObject* mp_Upgrade = nullptr;  // the upgrade screen to refresh on closing; may be empty
    std::vector<Item> mlst_Items;
    std::vector<std::string> mlst_Names;
    engine::Color m_Color;  // of the card backs; white until set
    engine::Handle<engine::GameObject> mp_receiver;  // told mstr_Method on closing
    std::string mstr_Method;
    engine::Handle<engine::GameObject> mp_RetryReceiver;
    std::string mstr_RetryMethod;
    int mn_RetryPrice = 0;

    // Colours of the card backs: a draw paid with gems and a free one.
    static constexpr engine::Color kBuyColor{1.0f, 0.654902f, 0.654902f, 1.0f};
    static constexpr engine::Color kFreeColor{0.44313726f, 0.9254902f, 0.7882353f, 1.0f};

    void reset();
    void setColor(engine::Color c) { m_Color = c; }
    // The look of a draw paid with gems.
    void setBuy() { setColor(kBuyColor); }
    void addArtefact(const std::string& prefab, const std::string& strName);
    // The picture is parked, hidden, under the screen until its card is made.
    void addArtefact(engine::GameObject* picture, const std::string& strName);
    void setRetry(engine::GameObject* receiver, const std::string& method, int nPrice);
    void disableRetry();
    // Shows the screen (through the UI manager when it knows the screen, so the battle holds).
    void show();
    void finish();
    void UIFinish(engine::GameObject* receiver, const std::string& method);
    UI_Artefact_Item* makeItem(float fDelay, const std::string& prefab, const std::string& strName,
                               engine::GameObject* obj, const std::string& cmd);
    UI_Artefact_Item* makeUIItem(float fDelay, engine::GameObject* picture, const std::string& strName,
                                 engine::GameObject* obj, const std::string& cmd);
    // The cards in reveal order.
    std::vector<UI_Artefact_Item*> cards() const;

    void cmd_Complete();
    void cmd_Close();
    void cmd_Retry();
    void cmd_Buy();

    void start() override;
    const engine::CommandMap* commands() const override;

private:
    UI_Artefact_Item* newCard();
    void hide();
    float delayOf(size_t i) const { return kFirstDelay + kCardDelay * float(i); }
    bool isLast(size_t i) const { return i + 1 == mlst_Items.size(); }
};
