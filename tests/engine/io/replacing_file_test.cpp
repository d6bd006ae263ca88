#include "engine/io/replacing_file.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Dates the file an hour before now, or an hour after it: made by a run long over, or by one
// that started after this one. A file written a moment ago may already count as older than a
// run that starts now, as the clock file times come from ticks only every few milliseconds.
void Date(const std::string& path, bool old)
{
    testsupport::DateFromNow(path, old ? -std::chrono::hours(1) : std::chrono::hours(1));
}

// A killed run leaves its temporary file; the next run for the same destination removes it, and
// nothing else: not a file of another destination, not a newer one, not one a running program
// holds, not a folder or a pipe of the same name.
TEST(ReplacingFile, RemovesOnlyTheAbandonedTemporaryFilesOfItsDestination)
{
    const struct {
        const char* name;
        std::string entry;
        bool old;
        bool held;
        bool removed;
    } cases[] = {
        {"an old one of this destination", ".torvex2-out.ips.AbC123", true, false, true},
        {"a new one", ".torvex2-out.ips.AbC124", false, false, false},
        {"an old one still held", ".torvex2-out.ips.AbC125", true, true, false},
        {"another destination's", ".torvex2-other.ips.AbC123", true, false, false},
        {"a longer tail", ".torvex2-out.ips.AbC1234", true, false, false},
        {"a tail of other letters", ".torvex2-out.ips.AbC-23", true, false, false},
        {"another prefix", ".torvex3-out.ips.AbC123", true, false, false},
        {"the destination's own older copy", "out.ips.AbC123", true, false, false},
    };
    TempDir folder;
    std::vector<fileio::File> holders;
    for (const auto& c : cases) {
        WriteFile(folder.Path(c.entry), "left");
        Date(folder.Path(c.entry), c.old);
        if (c.held)
            holders.push_back(fileio::File::Open(testsupport::Files(), folder.Path(c.entry),
                                                 fileio::Access::ReadWrite));
    }
    // Named after a node of each kind, so each looks like a temporary name (six letters of tail).
    std::vector<std::string> nodes;
    for (const testsupport::Node node : testsupport::Nodes()) {
        if (node != testsupport::Node::Folder && node != testsupport::Node::Pipe)
            continue;
        nodes.push_back(".torvex2-out.ips.Node0" + std::to_string(nodes.size()));
        ASSERT_TRUE(testsupport::MakeNode(folder, nodes.back(), node)) << testsupport::NameOf(node);
        Date(folder.Path(nodes.back()), true);
    }
    {
        fileio::ReplacingFile file(testsupport::Files(), folder.Path("out.ips"));
        ASSERT_TRUE(file.IsOpen());
    }
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::Exists(folder.Path(c.entry)), !c.removed) << c.name;
    for (const std::string& node : nodes)
        EXPECT_TRUE(testsupport::Exists(folder.Path(node))) << node;
    EXPECT_EQ(testsupport::NamesIn(folder).size(), std::size(cases) - 1 + nodes.size());
}

TEST(ReplacingFile, TemporaryNamesFitTheLimitOnOneNameAndAreFoundAgain)
{
    TempDir folder;
    const std::string longName(250, 'n');
    fileio::ReplacingFile file(testsupport::Files(), folder.Path(longName));
    ASSERT_TRUE(file.IsOpen());
    const std::vector<std::string> names = testsupport::NamesIn(folder);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_LE(names[0].size(), 255u);
    EXPECT_TRUE(fileio::ReplacingFile::IsTemporaryNameFor(names[0], folder.Path(longName))) << names[0];
    ASSERT_TRUE(file.Contents().Write("x", 1));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile(folder.Path(longName)), "x");
    EXPECT_EQ(testsupport::NamesIn(folder), std::vector<std::string>{longName});
}

// Replacing the link would remove a name that is not the run's to remove (think of /dev/stdout).
// Not on Windows: wine cannot make links.
#ifndef _WIN32
TEST(ReplacingFile, ALinkAtTheDestinationStaysAndTheFileItLeadsToIsReplaced)
{
    TempDir folder;
    std::filesystem::create_directory(folder.Path("elsewhere"));
    WriteFile(folder.Path("elsewhere/real.ips"), "older");
    std::filesystem::create_symlink("elsewhere/real.ips", folder.Path("link.ips"));
    {
        fileio::ReplacingFile file(testsupport::Files(), folder.Path("link.ips"));
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Contents().Write("newer", 5));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.ips")));
    EXPECT_EQ(ReadFile(folder.Path("elsewhere/real.ips")), "newer");
    EXPECT_EQ(testsupport::NamesIn(folder), (std::vector<std::string>{"elsewhere", "link.ips"}));
}
#endif

} // namespace
