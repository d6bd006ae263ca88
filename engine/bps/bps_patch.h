// Reading a BPS patch: "BPS1", the source size, the target size, the metadata's size and bytes,
// the actions, and a footer of three little-endian CRC-32s (the source's, the target's, and the
// patch's own up to them). One reader of the actions serves checking, describing and applying,
// and checks every action against the sizes the header gives as it reads it.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/patch_reader.h"
#include "engine/checksummed/checksum_footer.h"
#include "engine/checksummed/number_reader.h"

#include <array>
#include <cstdint>

namespace bps {

enum class ActionKind { SourceRead, TargetRead, SourceCopy, TargetCopy };
inline constexpr std::size_t kActionKinds = 4;

struct Header {
    std::uint64_t sourceSize = 0;
    std::uint64_t targetSize = 0;
    std::uint64_t metadataSize = 0;
    std::int64_t metadataPosition = 0; // where the metadata starts in the patch
};

// The whole patch as far as it can be read without the files it is for.
struct Structure {
    Header header;
    ChecksumFooter footer;
    std::int64_t actionsPosition = 0; // the first action's place in the patch
    std::int64_t actionsEnd = 0;      // the footer's
    std::array<std::uint64_t, kActionKinds> actionCounts{};
};

// One action as read. from: the source offset of a SourceRead (the output position) or a
// SourceCopy, the output offset of a TargetCopy; a TargetRead's bytes follow in the patch.
struct Action {
    ActionKind kind = ActionKind::SourceRead;
    std::uint64_t length = 0;
    std::uint64_t from = 0;
};

class ActionReader {
public:
    // numbers stands at the first action; its stretch ends at the footer.
    ActionReader(NumberReader& numbers, const Header& header) : numbers_(numbers), header_(header) {}

    bool Done() const { return numbers_.AtEnd(); }

    // Reads the next action: ActionOutOfRange when it writes past the target or reads outside the
    // source or outside what was written before it, PatchTruncated when a TargetRead's bytes run
    // into the footer. Those bytes are left for the caller to read or pass over.
    ApplyResult Next(Action& action);

    // After the last action: PatchTruncated when the actions left part of the target unwritten.
    ApplyResult Finish() const;

    std::uint64_t OutputPosition() const { return output_; }

private:
    NumberReader& numbers_;
    Header header_;
    std::uint64_t output_ = 0;
    std::uint64_t sourceCopyAt_ = 0;
    std::uint64_t targetCopyAt_ = 0;
};

// Reads the patch of patchLength bytes through reader: the header, the metadata passed over,
// every action checked and counted, and the footer. The patch's own CRC-32 is not checked here.
ApplyResult ReadStructure(PatchReader& reader, std::int64_t patchLength, Structure& structure);

} // namespace bps
