#pragma once
// Bounded random damage to the bytes of a file, for the mutation tests of the readers: each
// round changes one to four places, with a byte the format gives meaning to, a 16- or 32-bit
// field set to an edge value, a cut, a piece of the file repeated elsewhere, a piece the
// format gives meaning to (a path that would leave its folder, an escape, a huge number), or a
// random byte. Seeded, so a failing round comes back the same.

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ByteMutator {
public:
    ByteMutator(std::uint32_t seed, std::vector<char> meaningfulBytes,
                std::vector<std::string> meaningfulPieces)
        : random_(seed), bytes_(std::move(meaningfulBytes)), pieces_(std::move(meaningfulPieces)) {}

    std::string mutate(std::string bytes) {
        const int changes = pick(1, 4);
        for (int i = 0; i < changes && !bytes.empty(); ++i) {
            const std::size_t at = static_cast<std::size_t>(pick(0, int(bytes.size()) - 1));
            switch (pick(0, 5)) {
            case 0:
                bytes[at] = pickOf(bytes_);
                break;
            case 1: { // a length, an offset, a count
                const int width = oneOf({2, 4});
                for (int k = 0; k < width && at + k < bytes.size(); ++k)
                    bytes[at + k] = static_cast<char>(oneOf<std::uint8_t>({0, 0xff, 0x7f, 1}));
                break;
            }
            case 2:
                bytes.resize(at);
                break;
            case 3:
                bytes.insert(at,
                             bytes.substr(static_cast<std::size_t>(pick(0, int(bytes.size()) - 1)),
                                          static_cast<std::size_t>(pick(1, 40))));
                break;
            case 4:
                bytes.insert(at, pickOf(pieces_));
                break;
            default:
                bytes[at] = static_cast<char>(random_());
                break;
            }
        }
        return bytes;
    }

    // A whole number in [low, high], from the same sequence.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    template <class T>
    const T& pickOf(const std::vector<T>& values) {
        return values[static_cast<std::size_t>(pick(0, int(values.size()) - 1))];
    }

private:
    template <class T>
    T oneOf(std::initializer_list<T> values) {
        return *(values.begin() + pick(0, int(values.size()) - 1));
    }

    std::mt19937 random_;
    std::vector<char> bytes_;
    std::vector<std::string> pieces_;
};

} // namespace testsupport
