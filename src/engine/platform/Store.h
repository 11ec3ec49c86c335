#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The desktop stand-in of the phone's store. A purchase asks the player through a confirmation that says
// plainly it is a test purchase and takes no money; a confirmed purchase carries a token of its own that
// no other purchase shares. Like a real store it keeps a completed purchase until the game says it was
// delivered (consume), so a purchase paid just before a crash is handed over again at the next start.
class Store {
public:
    enum class Status { COMPLETED, CANCELLED, FAILED };
    struct Purchase {
        std::string productId;
        std::string token;  // empty unless COMPLETED
    };
    // How the stand-in answers without asking (tests); ASK shows the confirmation.
    enum class Answer { ASK, CONFIRM, CANCEL, FAIL };

    // What shows the confirmation; it answers with confirm() or cancel().
    class View {
    public:
        virtual ~View() = default;
        virtual void confirmationRequested(const std::string& productId, const std::string& title,
                                           const std::string& price) = 0;
        virtual void confirmationClosed() = 0;
    };

    static Store& instance();

    // False when a purchase is already waiting for its answer, or nothing can ask the player.
    bool purchase(std::string_view productId, std::string_view title, std::string_view price,
                  std::function<void(Status, const Purchase&)> done);
    bool busy() const { return static_cast<bool>(mfn_Done); }
    void confirm();
    void cancel();

    // Completed purchases not yet consumed, oldest first (kept in the settings store).
    std::vector<Purchase> unconsumed() const;
    void consume(std::string_view token);

    void setView(View* view) { mp_View = view; }
    void clearView(View* view) {
        if (mp_View == view) mp_View = nullptr;
    }
    void setAnswer(Answer answer) { m_Answer = answer; }
    void reset();

private:
    void finish(Status status);
    static std::string newToken();
    void keep(const Purchase& purchase);

    Answer m_Answer = Answer::ASK;
    View* mp_View = nullptr;
    std::string mstr_Product;
    std::function<void(Status, const Purchase&)> mfn_Done;
};

}  // namespace engine
