#include "engine/codec/big_endian.h"
#include "engine/ips/ips_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kBytes01020304 = 0x04030201; // byte 0 holds 01, byte 3 holds 04

TEST(ReverseBytes, ReversesTheLowCountBytesOnly)
{
    const struct {
        int count;
        std::uint32_t expected;
    } cases[] = {
        {-1, 0x04030201}, {0, 0x04030201}, {1, 0x04030201}, {2, 0x04030102},
        {3, 0x04010203},  {4, 0x01020304}, {5, 0x01020304}, {100, 0x01020304},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ips::ReverseBytes(kBytes01020304, c.count), c.expected) << "count " << c.count;
}

TEST(Numbers, ReadAndWriteBigEndianFields)
{
    const unsigned char size[] = {0x01, 0x00};
    EXPECT_EQ(codec::BigEndianAt(size, 2), 256u);
    const unsigned char offset[] = {0x45, 0x4F, 0x46};
    EXPECT_EQ(codec::BigEndianAt(offset, 3), 4542278u);

    unsigned char field[3] = {};
    ips::WriteNumber(0x123456, 3, field);
    EXPECT_EQ(field[0], 0x12);
    EXPECT_EQ(field[1], 0x34);
    EXPECT_EQ(field[2], 0x56);
    ips::WriteNumber(0xFFFF, 2, field);
    EXPECT_EQ(codec::BigEndianAt(field, 2), 0xFFFFu);
}

TEST(Footer, GivesAShorterResultItsLengthWhenThreeBytesHoldIt)
{
    const struct {
        std::int64_t patched;
        std::int64_t original;
        bool fits;
        std::string footer;
    } cases[] = {
        {10, 10, true, "EOF"},
        {11, 10, true, "EOF"},
        {0, 10, true, std::string("EOF\0\0\0", 6)},
        {0x123456, 0x1000000, true, "EOF\x12\x34\x56"},
        {0xFFFFFF, 0x1000000, true, "EOF\xFF\xFF\xFF"},
        {0x1000000, 0x1000001, false, ""},
        {0x1000001, 0x1000000, true, "EOF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ips::LengthFits(c.patched, c.original), c.fits) << c.patched << " from " << c.original;
        if (c.fits) {
            EXPECT_EQ(ips::FooterFor(c.patched, c.original), c.footer) << c.patched << " from " << c.original;
        }
    }
}

} // namespace
