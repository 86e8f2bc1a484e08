#pragma once
// A 64-bit hash of a file's bytes, to tell whether a file still holds what this process read or wrote,
// where its stamp cannot tell. It is fed the bytes piece by piece as they are written or read, and gives
// the same value however they were cut. Fast enough to follow the writes of a large project (several
// gigabytes a second); not meant to withstand a forger.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvel {

class ContentHash {
  public:
    void add(std::string_view bytes);
    // The hash of every byte added so far.
    std::uint64_t value() const;

    static std::uint64_t of(std::string_view bytes);

  private:
    static constexpr std::size_t stripe = 32;

    void addStripe(const unsigned char* bytes);

    std::array<std::uint64_t, 4> m_lanes{0x60ea27eeadc0b5d6ULL, 0xc2b2ae3d27d4eb4fULL, 0x0ULL,
                                         0x61c8864e7a143579ULL};
    // The bytes of an unfinished stripe.
    std::array<unsigned char, stripe> m_pending{};
    std::size_t m_pendingSize = 0;
    std::uint64_t m_total = 0;
};

} // namespace orvel
