#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Writer and reader of "|"-separated token strings; by convention the first token is a format version.
// A number token that is missing or malformed reads as nullopt: the caller gives up on the whole string.
class TavSave {
  public:
    static TavSave makeInstance() { return TavSave(); }

    // The text must not contain "|".
    void add(std::string_view value);
    void add(const char* value) { add(std::string_view(value)); }
    void add(int value);
    void add(int64_t value);
    void add(uint64_t value);

    std::string getData() const;
    void setData(std::string_view data);

    // Null past the last token; the position then stays.
    std::optional<std::string> getString();
    std::optional<int> getInt();
    std::optional<int64_t> getLong();
    std::optional<uint64_t> getULong();

  private:
    template <class T>
    std::optional<T> getNumber();

    std::vector<std::string> mlst_Values;
    int mn_Position = 0;
};
