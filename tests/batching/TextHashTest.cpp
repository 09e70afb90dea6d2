// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detail/TextHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>

namespace {

using batching::detail::textHash;

// The written lines are compared by this hash in every build, the 32-bit one included.
static_assert(std::is_same_v<decltype(textHash(std::string_view())), std::uint64_t>);

struct HashCase {
    std::string text;
    std::uint64_t hash;
};

std::ostream& operator<<(std::ostream& out, const HashCase& known) {
    return out << '"' << known.text << '"';
}

class TextHashes : public testing::TestWithParam<HashCase> {};

// MurmurHash64A values, the same as libstdc++'s 64-bit std::hash gives: a hash cut to 32 bits,
// a byte read as signed, or a different word order fails here.
TEST_P(TextHashes, AreTheKnownSixtyFourBitValues) {
    EXPECT_EQ(textHash(GetParam().text), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextHashes,
    testing::Values(HashCase{"", 0x553e93901e462a6eU}, HashCase{"a", 0x454ddee488c1ed6bU},
                    HashCase{"http://", 0x2f257bd9e5b996a4U},
                    HashCase{"01234567", 0xf3f0cdb8cc0b5038U},
                    HashCase{"012345678", 0x80ec2df2473772bbU},
                    HashCase{"http://example.com/0\r\nhttp://example.com/1", 0x91f1fd36c088fe7eU},
                    HashCase{"\xe4\xb8\xad\xe6\x96\x87\xff\x80\x01", 0x65edc45cbc027007U}));

TEST(TextHash, ChangesWithEveryByteAndWithTheLength) {
    const std::string text = "http://example.com/a\r\nhttp://example.com/b";
    const std::uint64_t hash = textHash(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] ^= 0x20;
        EXPECT_NE(textHash(changed), hash) << "byte " << i;
    }
    EXPECT_NE(textHash(text + '\0'), hash);
    EXPECT_NE(textHash(std::string(8, '\0')), textHash(std::string(16, '\0')));
}

} // namespace
