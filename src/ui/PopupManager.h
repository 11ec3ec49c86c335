#pragma once
#include <deque>
#include <string>

#include "core/Popups.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

// The scene's one modal popup. It runs the handler named for the answer on the receiver and can answer
// itself after a countdown on unscaled time (the battle is paused while it is open).
class PopupManager : public engine::Component, public Popups {
public:
    PopupManager();
    ~PopupManager() override;
    static PopupManager* getInstance();

    POPUPTYPE m_PopupType = POPUPTYPE_OK;
    // Each popup has the children "lblTitle" and "lblContents"; the OK and YES/NO ones also "lblAutoClose"
    // and "PackageAD". Set by the scene's builder; the artefact popup may be missing.
    engine::GameObject* mp_PopupOK = nullptr;
    engine::GameObject* mp_PopupYESNO = nullptr;
    engine::GameObject* mp_PopupArtefactOK = nullptr;
    engine::Handle<engine::GameObject> mp_Receiver;
    std::string mstr_MessageYES;
    std::string mstr_MessageNO;
    bool mbln_Show = false;
    engine::UILabel* mlbl_AutoClose = nullptr;
    float mf_AutoCloseTime = 0;

    // Texts are shown as given: callers localise them.
    void show(POPUPTYPE type, const std::string& header, const std::string& content, engine::GameObject* receiver,
              const std::string& cmdYes, const std::string& cmdNo) override;
    void cmd_showAD(int nPreferIndex);
    void cmd_AutoClose(int nTime) override;
    void cmd_OK();
    void cmd_YES();
    void cmd_NO();
    void cmd_Close();
    bool isShow() const { return mbln_Show; }
    // A popup that no later popup replaces: those wait and open, in turn, once it is answered. A popup open
    // before it waits the same way.
    void showPinned(POPUPTYPE type, const std::string& header, const std::string& content,
                    engine::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo) override;
    bool isPinnedFor(const engine::GameObject* receiver) const override;
    size_t waitingCount() const { return mlst_Waiting.size(); }

    void update() override;
    const engine::CommandMap* commands() const override;

private:
    struct Waiting {
        POPUPTYPE type;
        std::string header, content;
        engine::Handle<engine::GameObject> receiver;
        std::string cmdYes, cmdNo;
    };
    void open(POPUPTYPE type, const std::string& header, const std::string& content, engine::GameObject* receiver,
              const std::string& cmdYes, const std::string& cmdNo);
    void openNextWaiting();
    bool mbln_Pinned = false;
    std::string mstr_Header, mstr_Content;
    std::deque<Waiting> mlst_Waiting;

    engine::GameObject* popupOf(POPUPTYPE type) const;
    void hideAll();
    // Closes first, so a handler that opens the next popup leaves that one open.
    void answer(const std::string& handler);

    static PopupManager* pInstance;
};
