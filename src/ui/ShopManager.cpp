/*
 * Keeps the shop's catalogue with its purchase records, and turns a paid store purchase into goods
 * exactly once. buyItem checks the entry and opens the store; the store's answer, or start() for
 * purchases left over from an earlier run, leads to deliver(), which grants the goods, consumes
 * the purchase and pushes the save. A list of delivered tokens in the settings tells a repeated
 * purchase from a new one. The catalogue has to be loaded before the records, because records are
 * matched to entries by position.
 */
#include "ui/ShopManager.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "battle/ItemManager.h"
#include "shared/DataLoader.h"
#include "data/GameData.h"
#include "shared/TavSave.h"
#include "engine/Commands.h"
#include "shared/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/platform/Store.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

using engine::Store;

namespace {

// Takes the Korean source texts and localises them itself, so callers pass them untranslated.
void popupOK(const std::string& header, const std::string& text) {
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get(header), TavLocal::get(text), nullptr, "", "");
}

// The device's local time. The text is 19 characters long with a four-digit year, so the buffer
// has room to spare.
std::string purchaseTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local);
    return text;
}

// Tokens already delivered, kept beside the player's save in the same settings file: one atomic write holds
// both the goods and the mark that they were paid out.
nlohmann::json deliveredTokens() {
    // The false turns exceptions off: unreadable text gives a value that is not an array, and the
    // next line makes that an empty list.
    nlohmann::json list =
        nlohmann::json::parse(engine::Settings::instance().getString(ShopManager::kDeliveredSetting, "[]"), nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

bool wasDelivered(const std::string& token) {
    for (const auto& t : deliveredTokens())
        if (t.is_string() && t.get<std::string>() == token) return true;
    return false;
}

void markDelivered(const std::string& token) {
    nlohmann::json list = deliveredTokens();
    list.push_back(token);
    // There is no save() here on purpose of the single write: the mark has to reach the disk
    // together with the goods that deliver() grants.
    engine::Settings::instance().setString(ShopManager::kDeliveredSetting, list.dump());
}

}  // namespace

ShopManager* ShopManager::ensure(engine::World& world) {
    if (ShopManager* shop = getInstance()) return shop;
    // Made while a scene loads, its awake may come later: the catalogue is there for the builders at once.
    auto* shop = world.create("ShopManager")->addComponent<ShopManager>();
    shop->becomeInstance();
    return shop;
}

void ShopManager::awake() {
    // The first shop lives on across scenes, so one that comes with a later scene removes itself.
    // A shop made by ensure() is already the instance and passes.
    if (ShopManager* first = pInstance; first && first != this) {
        world().destroy(gameObject());
        return;
    }
    becomeInstance();
}

void ShopManager::becomeInstance() {
    // ensure() and awake() may both call this for the same object; a second pass would rebuild the
    // lists and free entries that callers already hold.
    if (pInstance == this) return;
    pInstance = this;
    ShopRecords::set(this);
    world().dontDestroyOnLoad(gameObject());
    std::vector<ShopItem> rows;
    DataLoader::readTable("Datas\\qark_shop", rows);  // a missing table leaves the shop empty
    // Comes before setSaveString, which needs the entries to attach records to and the default
    // string made here.
    setCatalogue(rows);
    setSaveString(GameData::getInstance().mstr_ShopData);
}

// By now the records are read, so a late delivery adds to them and is not overwritten by them.
void ShopManager::start() { deliverUnconsumed(); }

ShopManager::~ShopManager() {
    // A duplicate removed in awake() must not clear the real shop's registration or replace its
    // records with its own empty ones.
    if (pInstance != this) return;
    pInstance = nullptr;
    ShopRecords::set(nullptr);
    GameData::getInstance().mstr_ShopData = getSaveString();  // the records outlive the shop's object
}

void ShopManager::setCatalogue(const std::vector<ShopItem>& rows) {
    mlst_Cashs.clear();
    mlst_Packages.clear();
    mlst_Events.clear();
    // It points into the lists just cleared.
    mp_WorkingItem = nullptr;
    for (const ShopItem& row : rows)
        if (auto* list = listOf(row.m_Type)) {
            // Entries are held by pointer so that their addresses stay the same while the vector
            // grows; a ShopItem* handed out is good until the next setCatalogue. Rows of a type
            // without a list are skipped.
            list->push_back(std::make_unique<ShopItem>(row));
            list->back()->mlst_Purchased.clear();
        }
    // Taken while no entry has a purchase, this is the blank state that setSaveString uses for an
    // empty save.
    mstr_Default = getSaveString();
}

std::vector<std::unique_ptr<ShopItem>>* ShopManager::listOf(int type) {
    // The cast is sound because this overload runs on a non-const shop; the choice of list stays
    // in one switch.
    return const_cast<std::vector<std::unique_ptr<ShopItem>>*>(std::as_const(*this).listOf(type));
}

const std::vector<std::unique_ptr<ShopItem>>* ShopManager::listOf(int type) const {
    switch (type) {
        case SHOPITEMTYPE_CASH: return &mlst_Cashs;
        case SHOPITEMTYPE_PACKAGE: return &mlst_Packages;
        case SHOPITEMTYPE_EVENT: return &mlst_Events;
    }
    return nullptr;
}

int ShopManager::getCount(int type) const {
    const auto* list = listOf(type);
    return list ? static_cast<int>(list->size()) : 0;
}

ShopItem* ShopManager::getItem(int type, int nIndex) const {
    const auto* list = listOf(type);
    if (!list || nIndex < 0 || nIndex >= static_cast<int>(list->size())) return nullptr;
    return (*list)[nIndex].get();
}

// Writes the cash list, then the packages, each as its entry count followed by a purchase count
// and the records per entry. Two cash entries, the first bought once, and one unbought package
// give 2, 1, the record, 0, 1, 0. Events are left out. No product id is stored, so moving rows in
// the table would hand records to other products.
std::string ShopManager::getSaveString() const {
    TavSave writer;
    for (const auto* list : {&mlst_Cashs, &mlst_Packages}) {
        writer.add(static_cast<int>(list->size()));
        for (const auto& item : *list) {
            writer.add(static_cast<int>(item->mlst_Purchased.size()));
            for (const std::string& record : item->mlst_Purchased) writer.add(record);
        }
    }
    return writer.getData();
}

void ShopManager::setSaveString(const std::string& data) {
    TavSave reader;
    reader.setData(data.empty() || data == "NULL" ? mstr_Default : data);
    // Read whole before anything changes: a broken string leaves the records as they were. Entries past the
    // catalogue's end (the table lost some) are read and dropped.
    std::vector<std::vector<std::string>> lists[2];
    // Reads in the order getSaveString writes: cash first, then packages.
    for (auto& records : lists) {
        const auto count = reader.getInt();
        if (!count || *count < 0) return engine::logWarn("shop: the purchase records are broken; not read");
        for (int i = 0; i < *count; ++i) {
            const auto p = reader.getInt();
            if (!p || *p < 0) return engine::logWarn("shop: the purchase records are broken; not read");
            std::vector<std::string> entry;
            for (int j = 0; j < *p; ++j) {
                auto record = reader.getString();
                if (!record) return engine::logWarn("shop: the purchase records are broken; not read");
                entry.push_back(std::move(*record));
            }
            records.push_back(std::move(entry));
        }
    }
    const std::vector<std::unique_ptr<ShopItem>>* targets[2] = {&mlst_Cashs, &mlst_Packages};
    // Records are matched by position as far as both sides reach. With two saved entries and three
    // in the catalogue, the third keeps what it had.
    for (int l = 0; l < 2; ++l)
        for (size_t i = 0; i < lists[l].size() && i < targets[l]->size(); ++i)
            (*targets[l])[i]->mlst_Purchased = std::move(lists[l][i]);
    // A one-time item generator once bought stays on: on a new device it comes back with the records.
    for (const auto& item : mlst_Packages)
        if (!item->mlst_Purchased.empty() && item->mstr_Product.find("ITEMGENERATE") != std::string::npos)
            GameData::getInstance().mbln_ItemGenerator = true;
}

ShopItem* ShopManager::findProduct(const std::string& productId) const {
    // Events are searched too, although their purchases are not saved; the first entry with the id
    // wins.
    for (const auto* list : {&mlst_Cashs, &mlst_Packages, &mlst_Events})
        for (const auto& item : *list)
            if (item->mstr_Purchase == productId) return item.get();
    return nullptr;
}

// The result comes from the store's purchase call and does not say that goods were delivered;
// delivery follows in the callback.
bool ShopManager::buyItem(ShopItem* entry) {
    if (!entry) return false;
    if (!entry->checkArtefact()) {
        popupOK("패키지상품", "아티팩트가 가득 차서 구입할 수 없습니다.");
        return false;
    }
    if (!entry->checkBuy()) {
        popupOK("상점", entry->mbln_FlatSumSystem ? "정액제 상품은 기간이 끝나기 전에\n재구매를 할 수 없습니다."
                                                  : "한번만 구매 가능한 상품입니다.");
        return false;
    }
    mp_WorkingItem = entry;
    // The callback may run after the shop is gone, so it holds a handle that then gives null
    // instead of a raw pointer.
    engine::Handle<ShopManager> self = this;
    return Store::instance().purchase(
        entry->mstr_Purchase, TavLocal::get(entry->mstr_Name), entry->getPriceString(),
        [self](Store::Status status, const Store::Purchase& purchase) {
            ShopManager* shop = self.get();
            if (!shop) return;  // kept by the store: delivered at the next start
            if (status == Store::Status::FAILED) popupOK("상점", "구매를 완료하지 못했습니다.\n잠시 후 다시 시도해 주세요.");
            // An outcome that is neither completed nor failed ends quietly, without a popup.
            if (status != Store::Status::COMPLETED) return;
            // The entry is looked up again by product id, since a catalogue set in the meantime
            // would have freed the one the purchase began with.
            if (ShopItem* bought = shop->findProduct(purchase.productId)) shop->deliver(*bought, purchase.token);
        });
}

void ShopManager::deliverUnconsumed() {
    for (const Store::Purchase& purchase : Store::instance().unconsumed()) {
        ShopItem* entry = findProduct(purchase.productId);
        if (!entry) {
            // Left unconsumed, the purchase is offered again at a later start and delivered once
            // the catalogue has the product.
            engine::logWarn(engine::format("shop: a paid product {} is not in the catalogue; kept", purchase.productId));
            continue;
        }
        deliver(*entry, purchase.token);
    }
}

void ShopManager::deliver(ShopItem& entry, const std::string& token) {
    // The goods were already paid out and the game stopped before the consume went through: that
    // step is repeated and nothing is granted twice.
    if (wasDelivered(token)) {
        Store::instance().consume(token);
        return;
    }
    mp_WorkingItem = &entry;
    GameData::getInstance().mstr_PurchaseToken = token;
    // The record and the mark are set before the goods are applied, so that the write below
    // includes them.
    entry.mlst_Purchased.push_back(purchaseTime());
    markDelivered(token);
    // The grant, the delivered mark and the push are written in one write.
    ItemManager::getInstance().ApplyItemString(entry.mstr_Product, false);
    // Consumed after the grant: if the game stops earlier, the store still lists the purchase and
    // the next start takes it up, granting it or just consuming it according to the mark.
    Store::instance().consume(token);
    playEffect("BUY");
    const GameData& data = GameData::getInstance();
    std::string fields = kSaveFields;
    // The daily reward fields join the push while a daily count is waiting to be sent.
    if (data.mn_DailyCount > 0) fields += "|DAILYREWARD|DAILYCOUNT|DAILYSTART";
    savePending(fields + "|PURCHASE_TOKEN", gameObject(), "buyItem_Complete", "",
             "상품구매:" + entry.mstr_Purchase + " 보석(" + std::to_string(data.getCash()) + ")");
}

void ShopManager::buyItem_Complete() {
    GameData& data = GameData::getInstance();
    // The pushed daily reward is cleared in the answer, and the count of 0 keeps its fields out of
    // the next purchase's push.
    data.mstr_DailyReward = std::string();
    data.mstr_DailyRegistDay = std::string();
    data.mn_DailyCount = 0;
    if (UIManager* ui = UIManager::getInstance()) {
        ui->refresh_Gold();
        ui->refresh_Cash();
        ui->cmd_RefreshCounter();
        // The shop screen may be absent, for instance when a leftover purchase is delivered at the
        // start; it is told by command name to redraw its lists.
        if (engine::GameObject* shop = ui->getUI("UI_Shop")) {
            engine::sendCommand(shop, "refresh_Cash");
            engine::sendCommand(shop, "refresh_Package");
        }
    }
}

// Holds the one handler name that deliver() passes to savePending; without the entry the server's
// answer would not find buyItem_Complete.
const engine::CommandMap* ShopManager::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<ShopManager>({
        {"buyItem_Complete", &ShopManager::buyItem_Complete},
    });
    return &map;
}
