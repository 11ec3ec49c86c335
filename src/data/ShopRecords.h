#pragma once

#include <string>

// The shop's purchase records in the local save ("SHOP_DATA"). While the shop's manager lives it holds
// them and the save goes through it; otherwise the save keeps the text it read.
class ShopRecords {
public:
    virtual ~ShopRecords() = default;
    virtual std::string getSaveString() const = 0;
    virtual void setSaveString(const std::string& data) = 0;

    static ShopRecords* get() { return sp_Current; }
    // Not owned; pass nullptr before it goes.
    static void set(ShopRecords* records) { sp_Current = records; }

private:
    static inline ShopRecords* sp_Current = nullptr;
};
