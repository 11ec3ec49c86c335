#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/ShopRecords.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/ShopItem.h"

namespace engine {
class World;
}

// The shop's catalogue: gem packs, packages and event offers, in table order, with their purchase records
// (the save's "SHOP_DATA"). Purchases go through the store; a completed purchase is delivered once, keyed by
// its store token, also when the store reports it twice or the game stopped between payment and delivery.
// A scene object that survives scene changes: the first one made is the instance, later copies go.
class ShopManager : public engine::Component, public ShopRecords {
public:
    static ShopManager* getInstance() { return pInstance; }
    // Makes the manager in the current world unless one exists; returns the instance.
    static ShopManager* ensure(engine::World& world);

    std::vector<std::unique_ptr<ShopItem>> mlst_Cashs, mlst_Packages, mlst_Events;
    ShopItem* mp_WorkingItem = nullptr;
    std::string mstr_Default;

    int getCount(int type) const;
    ShopItem* getItem(int type, int nIndex) const;
    ShopItem* getWorkItem() const { return mp_WorkingItem; }
    std::string getSaveString() const override;
    void setSaveString(const std::string& data) override;

    // Refusals answer with a popup and false; otherwise the store is asked to sell the entry and true comes back.
    bool buyItem(ShopItem* entry);
    void buyItem_Complete();
    // Hands over what the store holds as paid but not yet delivered.
    void deliverUnconsumed();

    // Loads the catalogue from rows (tests); the default save string follows.
    void setCatalogue(const std::vector<ShopItem>& rows);

    void awake() override;
    void start() override;
    ~ShopManager() override;
    const engine::CommandMap* commands() const override;

    static constexpr const char* kDeliveredSetting = "SHOP_DELIVERED";
    static constexpr const char* kSaveFields = "CASH|FREE_ARTEFACT|SHOP_DATA|SPEED_DATA|SKIN_DATA|REMOVEADS|AUTOPLAY|ARTEFACT_DATA";

private:
    std::vector<std::unique_ptr<ShopItem>>* listOf(int type);
    const std::vector<std::unique_ptr<ShopItem>>* listOf(int type) const;
    void becomeInstance();
    ShopItem* findProduct(const std::string& productId) const;
    void deliver(ShopItem& entry, const std::string& token);

    static inline ShopManager* pInstance = nullptr;
};

