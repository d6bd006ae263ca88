// The long phases that sit between a run's records: copying a whole file, keeping the old bytes
// in the undo journal, checksumming the file before a checksummed apply. Each tells the panel how
// far it has come, up to the whole file, and stops at once when the user asks, leaving the file
// as it was and nothing beside it.
#include "engine/checksummed/checksummed_apply.h"
#include "engine/io/undo_journal.h"
#include "engine/run/backup_copy.h"
#include "engine/run/copy_progress.h"
#include "engine/rup/file_md5.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Keeps every report; asked to stop from the start when told to.
class PhasePanel : public ProgressPanel {
public:
    explicit PhasePanel(bool stops) : stops_(stops) {}
    void SetText(std::string_view) override {}
    void SetProgress(std::int64_t done, std::int64_t total) override { reports.emplace_back(done, total); }
    void ProcessMessages() override {}
    bool Cancelled() const override { return stops_; }

    std::vector<std::pair<std::int64_t, std::int64_t>> reports;

private:
    bool stops_;
};

// More than a few pieces of a megabyte, and not a whole number of them.
constexpr std::int64_t kSize = (3 << 20) + 123;

// A phase run over the open file at path; true when it got through.
using Phase = std::function<bool(const std::string& path, fileio::File& file, ProgressPanel& panel)>;

struct Case {
    const char* name;
    Phase phase;
};

const Case kPhases[] = {
    {"whole-file copy",
     [](const std::string& path, fileio::File& file, ProgressPanel& panel) {
         fileio::CreateFailure failure{};
         fileio::File copy = fileio::File::CreateNew(testsupport::Files(), path + ".copy", failure);
         const bool copied = file.CopyTo(copy, CopyProgress(panel));
         copy.Close();
         fileio::RemoveFile(testsupport::Files(), path + ".copy");
         return copied;
     }},
    {"backup",
     [](const std::string& path, fileio::File& file, ProgressPanel& panel) {
         const BackupCopy backup(testsupport::Files(), path, file, {}, panel);
         return !backup.Failure();
     }},
    {"undo journal",
     [](const std::string& path, fileio::File& file, ProgressPanel& panel) {
         fileio::UndoJournal journal(testsupport::Files(), path, file, {{0, kSize}}, {{0, kSize}}, kSize, kSize,
                                     CopyProgress(panel));
         return journal.IsOpen() && journal.Commit() == fileio::UndoJournal::Outcome::Committed;
     }},
    {"CRC-32 of the file",
     [](const std::string&, fileio::File& file, ProgressPanel& panel) {
         return FactsOf(file, kSize, panel).has_value();
     }},
    {"MD5 of the file",
     [](const std::string&, fileio::File& file, ProgressPanel& panel) {
         return rup::Md5OfFile(file, kSize, panel).has_value();
     }},
};

TEST(PhaseProgress, EachPhaseReportsUpToTheWholeFile)
{
    std::mt19937 random(3);
    const Bytes bytes = testsupport::RandomBytes(kSize, random);
    for (const Case& c : kPhases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir folder;
        const std::string path = folder.Path("file.bin");
        WriteFile(path, bytes);
        fileio::File file = fileio::File::Open(testsupport::Files(), path, fileio::Access::ReadWrite);
        PhasePanel panel(false);
        ASSERT_TRUE(c.phase(path, file, panel));
        ASSERT_FALSE(panel.reports.empty());
        for (std::size_t i = 0; i < panel.reports.size(); ++i) {
            EXPECT_EQ(panel.reports[i].second, kSize);
            if (i > 0) {
                EXPECT_GE(panel.reports[i].first, panel.reports[i - 1].first);
            }
        }
        EXPECT_EQ(panel.reports.back().first, kSize);
    }
}

TEST(PhaseProgress, EachPhaseStopsAtItsFirstReportAndLeavesNothing)
{
    std::mt19937 random(4);
    const Bytes bytes = testsupport::RandomBytes(kSize, random);
    for (const Case& c : kPhases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir folder;
        const std::string path = folder.Path("file.bin");
        WriteFile(path, bytes);
        {
            fileio::File file = fileio::File::Open(testsupport::Files(), path, fileio::Access::ReadWrite);
            PhasePanel panel(true);
            EXPECT_FALSE(c.phase(path, file, panel));
            EXPECT_EQ(panel.reports.size(), 1u) << "went on after it was stopped";
        }
        EXPECT_TRUE(ReadFile(path) == bytes);
        EXPECT_EQ(testsupport::NamesIn(folder), std::vector<std::string>{"file.bin"});
    }
}

} // namespace
