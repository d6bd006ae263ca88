// What the NINJA 2.0 tests share: a builder of patches that a case writes in one line, and a run
// of the room's Apply on a file and a patch in a scratch folder, as the front door would open them.
#pragma once

#include "engine/hashes/digest.h"
#include "engine/rup/apply_rup.h"
#include "engine/rup/rup_format.h"
#include "tests/support/room_run.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ruptest {

using testsupport::Bytes;

inline Bytes Md5(const Bytes& bytes)
{
    hashes::Digest digest(hashes::DigestKind::Md5);
    digest.Update({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    const auto md5 = digest.Finish();
    return Bytes(md5->begin(), md5->end());
}

inline Bytes Md5Hex(const Bytes& bytes)
{
    const Bytes md5 = Md5(bytes);
    return hashes::LowerHex({reinterpret_cast<const unsigned char*>(md5.data()), md5.size()});
}

// Builds a patch piece by piece: RupPatch().file("abc", "aXcd").records("abc", "aXcd").end().
class RupPatch {
public:
    RupPatch()
    {
        bytes_.assign(static_cast<std::size_t>(rup::kHeaderSize), '\0');
        bytes_.replace(0, rup::kMagicSize, "NINJA2");
    }

    RupPatch& field(rup::Field field, const Bytes& text)
    {
        bytes_.replace(static_cast<std::size_t>(rup::kFieldPlaces[static_cast<std::size_t>(field)].offset), text.size(), text);
        return *this;
    }
    RupPatch& encoding(unsigned char value)
    {
        bytes_[rup::kEncodingOffset] = static_cast<char>(value);
        return *this;
    }

    // A file command for source and target, with the overflow their sizes call for.
    RupPatch& file(const Bytes& source, const Bytes& target, const Bytes& name = "", char romType = 0)
    {
        bytes_ += '\x01' + Number(name.size()) + name + romType + Number(source.size()) + Number(target.size());
        bytes_ += Md5(source) + Md5(target);
        if (source.size() != target.size()) {
            const Bytes& longer = source.size() > target.size() ? source : target;
            const std::size_t shorter = std::min(source.size(), target.size());
            Bytes overflow = longer.substr(shorter);
            for (char& c : overflow)
                c = static_cast<char>(c ^ 0xFF);
            bytes_ += (target.size() > source.size() ? 'A' : 'M') + Number(overflow.size()) + overflow;
        }
        return *this;
    }

    // The XOR records of every changed stretch the two share.
    RupPatch& records(const Bytes& source, const Bytes& target)
    {
        const std::size_t shared = std::min(source.size(), target.size());
        for (std::size_t i = 0; i < shared;) {
            if (source[i] == target[i]) {
                ++i;
                continue;
            }
            Bytes xored;
            const std::size_t start = i;
            for (; i < shared && source[i] != target[i]; ++i)
                xored += static_cast<char>(source[i] ^ target[i]);
            record(start, xored);
        }
        return *this;
    }

    RupPatch& record(std::uint64_t offset, const Bytes& xored)
    {
        bytes_ += '\x02' + Number(offset) + Number(xored.size()) + xored;
        return *this;
    }
    RupPatch& raw(const Bytes& bytes)
    {
        bytes_ += bytes;
        return *this;
    }
    RupPatch& end() { return raw(Bytes(1, '\0')); }

    static Bytes Between(const Bytes& source, const Bytes& target)
    {
        return RupPatch().file(source, target).records(source, target).end().bytes();
    }

    const Bytes& bytes() const { return bytes_; }

    static Bytes Number(std::uint64_t value)
    {
        Bytes digits;
        for (; value > 0; value >>= 8)
            digits += static_cast<char>(value & 0xFF);
        return static_cast<char>(digits.size()) + digits;
    }

private:
    Bytes bytes_;
};

using testsupport::RunOptions;

struct Outcome {
    ApplyResult result;
    RunVerdict verdict;
    Bytes after;                    // the file once the run is over
    std::vector<std::string> names; // in the folder once the run is over
};

// Applies the patch file at patchPath to target in place, opening both as the front door does.
inline Outcome RunOn(const std::string& target, const std::string& patchPath, RunOptions options = {})
{
    Outcome outcome;
    const testsupport::RunOutcome ran = testsupport::RunRoom(rup::Apply, target, patchPath, options);
    outcome.result = ran.failure;
    outcome.verdict = ran.verdict;
    outcome.after = testsupport::ReadFile(target);
    return outcome;
}

// The same with the file and the patch written into a fresh folder first.
inline Outcome Run(const Bytes& file, const Bytes& patch, RunOptions options = {})
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    testsupport::WriteFile(target, file);
    testsupport::WriteFile(folder.Path("patch.rup"), patch);
    Outcome outcome = RunOn(target, folder.Path("patch.rup"), options);
    outcome.names = testsupport::NamesIn(folder);
    return outcome;
}

} // namespace ruptest
