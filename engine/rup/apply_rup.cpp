#include "engine/rup/apply_rup.h"

#include "engine/rup/file_md5.h"
#include "engine/rup/rup_patch.h"
#include "engine/rup/rup_result.h"
#include "engine/rup/rup_texts.h"

#include <algorithm>
#include <cstring>

namespace rup {
namespace {

struct Choice {
    const Entry* entry = nullptr;
    Direction direction = Direction::Forward;
    bool alreadyPatched = false;
};

ApplyError WrongFile(const Patch& patch, const Md5& found)
{
    ApplyError error{ApplyFailure::WrongFileBecause};
    error.detail = patch.entries.size() == 1 ? kWrongMd5 : kWrongMd5OfSeveral;
    std::string expected;
    for (const Entry& entry : patch.entries)
        expected += (expected.empty() ? "" : ", ") + HexOf(entry.sourceMd5);
    error.detailWords = {expected, HexOf(found)};
    return error;
}

ApplyResult Choose(const Patch& patch, const ChecksummedRun& run, const Md5& found, Choice& choice)
{
    const auto size = static_cast<std::uint64_t>(run.sourceLength);
    for (const Entry& entry : patch.entries)
        if (entry.sourceSize == size && entry.sourceMd5 == found) {
            choice = {&entry, Direction::Forward};
            return std::nullopt;
        }
    for (const Entry& entry : patch.entries)
        if (entry.targetSize == size && entry.targetMd5 == found) {
            choice = {&entry, Direction::Backward, !run.reverseAsked};
            return std::nullopt;
        }
    if (run.ignoreChecksums)
        for (const Entry& entry : patch.entries)
            if (entry.sourceSize == size) {
                choice = {&entry, Direction::Forward};
                return std::nullopt;
            }
    return WrongFile(patch, found);
}

ApplyResult CheckResult(Md5Builder& md5, const Md5& expected, bool ignoreChecksums)
{
    const std::optional<Md5> made = md5.Finish();
    if (!made)
        return ApplyError{ApplyFailure::TargetOpening};
    if (!ignoreChecksums && *made != expected)
        return DetailedFailure(ApplyFailure::PatchDamaged, kResultMd5Wrong);
    return std::nullopt;
}

} // namespace

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict)
{
    Patch patch;
    if (ApplyResult failed = ReadPatch(run.patch, run.patchLength, patch))
        return failed;
    const std::optional<Md5> found = Md5OfFile(run.source, run.sourceLength, run.panel);
    if (!found)
        return SourceReadFailure(run);
    Choice choice;
    if (ApplyResult failed = Choose(patch, run, *found, choice))
        return failed;
    if (choice.alreadyPatched) {
        verdict.alreadyPatched = true;
        return std::nullopt;
    }
    const Entry& entry = *choice.entry;
    const Md5& expected = choice.direction == Direction::Forward ? entry.targetMd5 : entry.sourceMd5;
    Md5Builder md5;
    if (checkOnly) {
        if (ApplyResult failed = ProduceResult(run.patch, entry, choice.direction, run.source,
                                               [&](std::span<const unsigned char> piece) { md5.Update(piece); }))
            return failed;
        if (ApplyResult failed = CheckResult(md5, expected, run.ignoreChecksums))
            return failed;
        verdict.reversed = choice.direction == Direction::Backward;
        return std::nullopt;
    }
    const auto build = [&](ResultOutput& output) {
        return ProduceResult(run.patch, entry, choice.direction, run.source, [&](std::span<const unsigned char> piece) {
            md5.Update(piece);
            for (std::size_t done = 0; done < piece.size();) {
                std::int64_t count = 0;
                unsigned char* room = output.Room(static_cast<std::int64_t>(piece.size() - done), count);
                std::memcpy(room, piece.data() + done, static_cast<std::size_t>(count));
                output.Advance(count);
                done += static_cast<std::size_t>(count);
            }
        });
    };
    const auto check = [&](const ResultOutput&) { return CheckResult(md5, expected, run.ignoreChecksums); };
    if (ApplyResult failed = BuildAndReplace(run, ResultSize(entry, choice.direction), build, check))
        return failed;
    verdict.reversed = choice.direction == Direction::Backward;
    return std::nullopt;
}

} // namespace rup
