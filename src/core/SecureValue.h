#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <random>
#include <type_traits>

// Holder of one number or flag that a memory scanner must not find: the value is stored XORed with a
// per-instance random key that changes on every write, beside a rotated check copy under a second key.
// When something outside the program alters one of the two, the other is trusted and the pair repaired.
// Otherwise it behaves exactly like the plain value (integers wrap on overflow).
template <class T>
class SecureValue {
    static_assert(std::is_arithmetic_v<T>);
    using Bits = std::conditional_t<sizeof(T) <= 4, uint32_t, uint64_t>;

  public:
    SecureValue() : SecureValue(T{}) {}
    SecureValue(T value) { set(value); }  // implicit, so it is initialised like the plain value

    T get() const {
        const Bits plain = m_Masked ^ m_Key;
        const Bits checked = std::rotr(m_Check ^ m_CheckKey, kRotation);
        if (plain != checked) {
            // One copy was altered from outside: keep the check copy's value.
            store(checked);
            return fromBits(checked);
        }
        return fromBits(plain);
    }

    void set(T value) { store(toBits(value)); }

    void add(T amount) requires(!std::same_as<T, bool>) {
        if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            set(static_cast<T>(static_cast<U>(get()) + static_cast<U>(amount)));
        } else {
            set(get() + amount);
        }
    }

  private:
    static constexpr int kRotation = sizeof(Bits) * 8 / 2 - 3;

    static Bits toBits(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? 1u : 0u;
        } else if constexpr (std::is_floating_point_v<T>) {
            return std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value);
        } else {
            return static_cast<Bits>(static_cast<std::make_unsigned_t<T>>(value));
        }
    }

    static T fromBits(Bits bits) {
        if constexpr (std::is_same_v<T, bool>) {
            return bits != 0;
        } else if constexpr (std::is_floating_point_v<T>) {
            return std::bit_cast<T>(
                static_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(bits));
        } else {
            return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
        }
    }

    void store(Bits bits) const {
        m_Key = nextKey();
        m_CheckKey = nextKey();
        m_Masked = bits ^ m_Key;
        m_Check = std::rotl(bits, kRotation) ^ m_CheckKey;
    }

    // Keys only hide values; they need to be unpredictable to a scanner, not cryptographic.
    static Bits nextKey() {
        thread_local std::mt19937_64 generator{std::random_device{}()};
        return static_cast<Bits>(generator());
    }

    // Mutable so that a read can repair an altered pair.
    mutable Bits m_Masked = 0;
    mutable Bits m_Key = 0;
    mutable Bits m_Check = 0;
    mutable Bits m_CheckKey = 0;
};
