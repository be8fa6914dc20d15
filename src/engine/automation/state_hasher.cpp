#include "engine/automation/state_hasher.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint64_t kSecret0 = 0xA0761D6478BD642FULL;
constexpr std::uint64_t kSecret1 = 0xE7037ED1A0B428DBULL;
constexpr std::uint64_t kSecret2 = 0x8EBC6AF09C88C6E3ULL;
constexpr std::uint64_t kSecret3 = 0x589965CC75374CC3ULL;

// The 128-bit product folded to 64 bits (the mixing step of wyhash): one multiply mixes two words.
inline std::uint64_t Mum(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64u);
}

// One pair of words into a lane; the lane's own value is a factor, so order matters.
inline std::uint64_t Absorb(std::uint64_t lane, std::uint64_t a, std::uint64_t b) {
    return Mum(a ^ kSecret1, b ^ lane);
}

}  // namespace

void StateHasher::Reset() {
    lanes_[0] = kSecret0;
    lanes_[1] = kSecret1;
    lanes_[2] = kSecret2;
    lanes_[3] = kSecret3;
    buffered_ = 0;
    total_ = 0;
}

void StateHasher::MixBlock() {
    // Four independent lanes keep the multiplies from waiting on one another.
    for (int i = 0; i < kBlockWords; i += 8) {
        lanes_[0] = Absorb(lanes_[0], buffer_[i], buffer_[i + 1]);
        lanes_[1] = Absorb(lanes_[1], buffer_[i + 2], buffer_[i + 3]);
        lanes_[2] = Absorb(lanes_[2], buffer_[i + 4], buffer_[i + 5]);
        lanes_[3] = Absorb(lanes_[3], buffer_[i + 6], buffer_[i + 7]);
    }
    total_ += kBlockWords;
    buffered_ = 0;
}

StateHasher& StateHasher::OutOfRange(double value) {
    if (std::isnan(value)) {
        return Word(0x7FF8'0000'0000'0000ULL);  // every NaN alike
    }
    // Marked, so that no rounded value can stand for it.
    return Word(0x7FF0'0000'0000'0001ULL).Word(std::bit_cast<std::uint64_t>(value));
}

StateHasher& StateHasher::LongText(std::string_view text) {
    Word(text.size());
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        Word(Load8(text.data() + i));
    }
    if (i < text.size()) {
        Word(Bytes(text.data() + i, text.size() - i));
    }
    return *this;
}

std::uint64_t StateHasher::Finish() {
    const std::uint64_t words = total_ + static_cast<std::uint64_t>(buffered_);
    std::uint64_t h = Mum(lanes_[0] ^ kSecret2, lanes_[1]) ^ Mum(lanes_[2] ^ kSecret3, lanes_[3]);
    int i = 0;
    for (; i + 2 <= buffered_; i += 2) {
        h = Absorb(h, buffer_[i], buffer_[i + 1]);
    }
    if (i < buffered_) {
        h = Absorb(h, buffer_[i], kSecret0);
    }
    h = Mum(h ^ kSecret0, words ^ kSecret1);
    Reset();
    return h;
}

}  // namespace engine
