#pragma once
#include <string>

namespace engine {

// What the game tells the server about the machine it runs on.
class Device {
public:
    // The machine's model, as a phone would name its model: here the system and the processor.
    static std::string modelName();
    // The system language's name in English ("Korean", "English", "Japanese", ...), from the
    // environment's locale; "Unknown" when it names none we know.
    static std::string systemLanguageName();
    // A random text made from the system's entropy source (never the game's seeded generator, so two
    // machines started with the same seed still differ): `length` lowercase hexadecimal digits.
    static std::string randomHex(size_t length);
};

}  // namespace engine
