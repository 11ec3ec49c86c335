/*
 * Checks the hash and its keyed form against published digests, and feeding in pieces against
 * hashing at once. The inputs are chosen around the 64-byte block: empty, within one block, across
 * several and a million bytes long. A failure therefore hints at whether padding, block carry-over
 * or key handling broke.
 */
#include "engine/Sha256.h"

#include <gtest/gtest.h>

using engine::Sha256;

TEST(Sha256, MatchesPublishedVectors) {
    struct Case {
        std::string input, digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256::hex(Sha256::hash(c.input)), c.digest) << c.input.substr(0, 20);
}

TEST(Sha256, PiecewiseUpdateEqualsOneShot) {
    std::string text(200, 'x');
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    // Cuts on and beside the 64-byte block edge leave the buffer one short, just emptied or
    // holding one byte when the second piece arrives; 0 makes the first update empty.
    for (size_t cut : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 199u}) {
        Sha256 s;
        s.update(std::string_view(text).substr(0, cut));
        s.update(std::string_view(text).substr(cut));
        EXPECT_EQ(s.finish(), Sha256::hash(text)) << cut;
    }
}

TEST(Sha256, HmacMatchesRfc4231) {
    // Keys shorter than the 64-byte block are padded with zeros, while the 131-byte key is longer
    // and is hashed first.
    struct Case {
        std::string key, data, mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256::hex(Sha256::hmac(c.key, c.data)), c.mac) << c.data;
}
