/*
 * Hashes a stream of bytes in pieces. add() cuts the input into 32-byte stripes. addStripe mixes
 * each stripe's four 64-bit words into four running lanes, and a partial stripe waits in m_pending
 * until more input completes it. value() folds the total length, the lanes and the leftover bytes
 * into one word and finishes with avalanche(). It changes no state, so it may be called between
 * adds. Stripes are cut by position in the whole stream, so the result does not depend on how the
 * bytes were split across add() calls.
 */
#include "core/ContentHash.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvel {
namespace {

constexpr std::uint64_t prime1 = 0x9e3779b185ebca87ULL;
constexpr std::uint64_t prime2 = 0xc2b2ae3d27d4eb4fULL;
constexpr std::uint64_t prime3 = 0x165667b19e3779f9ULL;

// Uses memcpy so any alignment is fine; the bytes are taken in the host's byte order.
std::uint64_t word(const unsigned char* bytes) {
    std::uint64_t out = 0;
    std::memcpy(&out, bytes, sizeof out);
    return out;
}

// Four lanes mixed independently keep the multiplier busy on every cycle.
std::uint64_t round(std::uint64_t lane, std::uint64_t input) {
    return std::rotl(lane + input * prime2, 31) * prime1;
}

// Spreads every bit of the state over the whole word with alternating xor-shifts and multiplies.
std::uint64_t avalanche(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    return hash ^ (hash >> 32);
}

} // namespace

void ContentHash::addStripe(const unsigned char* bytes) {
    // Lane i takes bytes 8i to 8i+7 of the stripe.
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane)
        m_lanes[lane] = round(m_lanes[lane], word(bytes + lane * sizeof(std::uint64_t)));
}

void ContentHash::add(std::string_view bytes) {
    const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    m_total += left;
    if (m_pendingSize > 0) {
        // Completes the waiting stripe first. With 20 bytes pending and 5 added, all 5 are taken
        // and it returns with 25 pending. With 40 added, 12 complete the stripe and the other 28
        // become the new pending bytes.
        const std::size_t taken = std::min(left, stripe - m_pendingSize);
        std::memcpy(m_pending.data() + m_pendingSize, next, taken);
        m_pendingSize += taken;
        next += taken;
        left -= taken;
        if (m_pendingSize < stripe)
            return;
        addStripe(m_pending.data());
        m_pendingSize = 0;
    }
    for (; left >= stripe; next += stripe, left -= stripe)
        addStripe(next);
    std::memcpy(m_pending.data(), next, left);
    m_pendingSize = left;
}

std::uint64_t ContentHash::value() const {
    // The length goes in first, so inputs whose lanes and leftovers mix alike still differ by
    // size.
    std::uint64_t hash = m_total * prime3;
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane)
        hash = std::rotl(hash ^ round(0, m_lanes[lane]), 27 + static_cast<int>(lane)) * prime1 + prime3;
    std::size_t at = 0;
    // Takes the leftover 0 to 31 bytes as whole 8-byte words, then byte by byte. For example, 13
    // pending bytes give one word and five single bytes.
    for (; at + sizeof(std::uint64_t) <= m_pendingSize; at += sizeof(std::uint64_t))
        hash = std::rotl(hash ^ round(0, word(m_pending.data() + at)), 27) * prime1 + prime3;
    for (; at < m_pendingSize; ++at)
        hash = std::rotl(hash ^ (m_pending[at] * prime1), 11) * prime2;
    return avalanche(hash);
}

std::uint64_t ContentHash::of(std::string_view bytes) {
    ContentHash hash;
    hash.add(bytes);
    return hash.value();
}

} // namespace orvel
