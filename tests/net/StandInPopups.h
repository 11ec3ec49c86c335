#pragma once
#include <deque>
#include <string>

#include "core/Popups.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"

// The scene's popup without the screens, while it lives: it keeps what the rooms ask it to show and lets a
// test answer as the player would. It keeps the promise the rooms rely on: one popup open at a time, a
// later one replaces it, but a pinned one stays until answered and those asked meanwhile (and the one it
// covered) open after it, in turn.
class StandInPopups : public Popups {
public:
    struct Asked {
        POPUPTYPE type = POPUPTYPE_OK;
        std::string header, content;
        engine::Handle<engine::GameObject> receiver;
        std::string cmdYes, cmdNo;
    };

    StandInPopups() { Popups::set(this); }
    ~StandInPopups() override {
        if (Popups::get() == this) Popups::set(nullptr);
    }
    StandInPopups(const StandInPopups&) = delete;
    StandInPopups& operator=(const StandInPopups&) = delete;

    void show(POPUPTYPE type, const std::string& header, const std::string& content, engine::GameObject* receiver,
              const std::string& cmdYes, const std::string& cmdNo) override {
        Asked asked{type, header, content, engine::Handle<engine::GameObject>::of(receiver), cmdYes, cmdNo};
        if (mbln_Show && mbln_Pinned)
            mlst_Waiting.push_back(std::move(asked));
        else
            open(std::move(asked), false);
    }
    void showPinned(POPUPTYPE type, const std::string& header, const std::string& content, engine::GameObject* receiver,
                    const std::string& cmdYes, const std::string& cmdNo) override {
        if (mbln_Show) mlst_Waiting.push_front(m_Shown);
        open({type, header, content, engine::Handle<engine::GameObject>::of(receiver), cmdYes, cmdNo}, true);
    }
    bool isPinnedFor(const engine::GameObject* receiver) const override {
        return mbln_Show && mbln_Pinned && m_Shown.receiver.get() == receiver;
    }
    void cmd_AutoClose(int) override {}  // no countdown: the test answers

    bool isShow() const { return mbln_Show; }
    // The popup open, or the last one that was.
    const Asked& shown() const { return m_Shown; }
    size_t waitingCount() const { return mlst_Waiting.size(); }

    // The player's buttons: OK and YES run the receiver's yes handler, NO its no handler, close none.
    void cmd_OK() { answer(m_Shown.cmdYes); }
    void cmd_YES() { answer(m_Shown.cmdYes); }
    void cmd_NO() { answer(m_Shown.cmdNo); }
    void cmd_Close() { answer(""); }

private:
    void open(Asked asked, bool pinned) {
        m_Shown = std::move(asked);
        mbln_Show = true;
        mbln_Pinned = pinned;
    }
    // Closes first, so a handler that opens the next popup leaves that one open.
    void answer(const std::string& handler) {
        if (!mbln_Show) return;
        mbln_Show = false;
        mbln_Pinned = false;
        if (engine::GameObject* receiver = m_Shown.receiver.get(); receiver && !handler.empty()) {
            std::string name = handler;  // the handler may show the next popup, which replaces the names
            engine::sendCommand(receiver, name);
        }
        if (!mbln_Show && !mlst_Waiting.empty()) {
            Asked next = std::move(mlst_Waiting.front());
            mlst_Waiting.pop_front();
            open(std::move(next), false);
        }
    }

    Asked m_Shown;
    bool mbln_Show = false;
    bool mbln_Pinned = false;
    std::deque<Asked> mlst_Waiting;
};
