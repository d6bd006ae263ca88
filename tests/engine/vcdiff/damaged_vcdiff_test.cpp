// Patches damaged at every byte, cut at every length and with every byte changed: each is refused
// with the file as it was and nothing left beside it, or applies (a change the format cannot
// see); never a crash. Run under the sanitizers too.
#include "tests/engine/vcdiff/vcdiff_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::filesystem::path kPeers(TORVEX2_PEER_PATCHES);

void ExpectRefusedOrHarmless(const Bytes& original, const Bytes& patchBytes, const std::string& what)
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.vcdiff");
    WriteFile(target, original);
    WriteFile(patch, patchBytes);
    const ApplyResult checked = vcdifftest::RunVcdiff(target, patch, {.checkOnly = true});
    const ApplyResult applied = vcdifftest::RunVcdiff(target, patch);
    EXPECT_EQ(checked, applied) << what;
    if (applied) {
        EXPECT_TRUE(ReadFile(target) == original) << what;
    }
    EXPECT_EQ(testsupport::NamesIn(folder), (std::vector<std::string>{"patch.vcdiff", "target.bin"})) << what;
}

TEST(DamagedVcdiff, EveryCutAndEveryChangedByteIsRefusedOrHarmless)
{
    for (const char* patchName : {"sparse/maker-c.xdelta", "move/maker-c-nocomp.xdelta", "move/maker-c-plain.xdelta"}) {
        SCOPED_TRACE(patchName);
        const std::filesystem::path path = kPeers / patchName;
        const Bytes original = ReadFile(testsupport::Utf8(path.parent_path() / "original.bin"));
        const Bytes patch = ReadFile(testsupport::Utf8(path));
        for (std::size_t at = 0; at < patch.size(); ++at) {
            ExpectRefusedOrHarmless(original, patch.substr(0, at), "cut to " + std::to_string(at));
            for (const unsigned char flip : {0x01, 0x80}) {
                Bytes changed = patch;
                changed[at] = static_cast<char>(changed[at] ^ flip);
                ExpectRefusedOrHarmless(original, changed, "byte " + std::to_string(at) + " ^ " + std::to_string(flip));
            }
        }
    }
}

} // namespace
