/*
 * Runs one purchase at a time: purchase() stores the callback, an answer from the view or a preset
 * one leads to finish(), and that reports the result. A completed purchase is written to a JSON
 * list in the settings before the callback runs, and stays there until consume() is called with
 * its token.
 */
#include "engine/platform/Store.h"

#include <random>

#include <nlohmann/json.hpp>

#include "shared/Log.h"
#include "engine/Settings.h"

namespace engine {
namespace {

constexpr const char* kUnconsumedSetting = "STORE_UNCONSUMED";

nlohmann::json storedList() {
    // Parsing without exceptions turns damaged text into a discarded value, which is no array and
    // so counts as an empty list.
    nlohmann::json list = nlohmann::json::parse(Settings::instance().getString(kUnconsumedSetting, "[]"), nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

void storeList(const nlohmann::json& list) {
    Settings::instance().setString(kUnconsumedSetting, list.dump());
    if (!Settings::instance().save()) logWarn("store: the purchase record could not be written");
}

}  // namespace

Store& Store::instance() {
    static Store store;
    return store;
}

std::string Store::newToken() {
    // 128 random bits: tokens of different purchases, processes and machines never meet.
    static std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string token = "test-";
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = device() & 0xFFFF;
        // Highest digit first with zeros kept, so 0x00AF adds "00af" and the eight words always
        // make 32 digits.
        for (int shift = 12; shift >= 0; shift -= 4) token += hex[(word >> shift) & 0xF];
    }
    return token;
}

bool Store::purchase(std::string_view productId, std::string_view title, std::string_view price,
                     std::function<void(Status, const Purchase&)> done) {
    // An empty callback is refused because busy() is read from it: the purchase would look
    // finished before it was answered.
    if (busy() || !done || (m_Answer == Answer::ASK && !mp_View)) return false;
    mstr_Product = productId;
    // Must precede the switch, as finish() ignores calls while no callback is set. With a preset
    // answer the callback runs before purchase() returns.
    mfn_Done = std::move(done);
    switch (m_Answer) {
        case Answer::ASK: mp_View->confirmationRequested(mstr_Product, std::string(title), std::string(price)); break;
        case Answer::CONFIRM: confirm(); break;
        case Answer::CANCEL: cancel(); break;
        case Answer::FAIL: finish(Status::FAILED); break;
    }
    return true;
}

void Store::confirm() { finish(Status::COMPLETED); }
void Store::cancel() { finish(Status::CANCELLED); }

void Store::finish(Status status) {
    if (!busy()) return;
    Purchase bought{mstr_Product, {}};
    if (status == Status::COMPLETED) {
        bought.token = newToken();
        keep(bought);  // before anyone is told: a crash from here on still delivers it at the next start
        logInfo(format("store: test purchase of {} completed (no money taken), token {}", bought.productId, bought.token));
    }
    auto done = std::move(mfn_Done);
    // Cleared before the callback runs, so it may start the next purchase, and a second confirm()
    // or cancel() does nothing.
    mfn_Done = nullptr;
    // Closed before the callback, which may open another confirmation.
    if (mp_View && m_Answer == Answer::ASK) mp_View->confirmationClosed();
    done(status, bought);
}

void Store::keep(const Purchase& purchase) {
    nlohmann::json list = storedList();
    list.push_back({{"product", purchase.productId}, {"token", purchase.token}});
    storeList(list);
}

std::vector<Store::Purchase> Store::unconsumed() const {
    std::vector<Purchase> out;
    // Entries without a token are passed over: consume() could not name them.
    for (const auto& entry : storedList())
        if (entry.is_object() && entry.value("token", "") != "")
            out.push_back({entry.value("product", ""), entry.value("token", "")});
    return out;
}

void Store::consume(std::string_view token) {
    nlohmann::json list = storedList(), kept = nlohmann::json::array();
    for (const auto& entry : list)
        if (!entry.is_object() || entry.value("token", "") != token) kept.push_back(entry);
    // Consuming A from [A, B] leaves [B] and saves it; a repeat finds equal sizes and writes
    // nothing.
    if (kept.size() != list.size()) storeList(kept);
}

// A waiting callback is dropped without being called; the view and the stored purchases stay.
void Store::reset() {
    m_Answer = Answer::ASK;
    mstr_Product.clear();
    mfn_Done = nullptr;
}

}  // namespace engine
