// MD5 and SHA-1, the digests that dump lists and patch pages quote beside CRC-32 to name a file.
// Computed by a hash library of the platform's, never by code of ours: nettle on Linux, Windows'
// own CNG (bcrypt.dll) on Windows, so the Windows programs carry no hash code and need no library
// Debian cannot cross-build.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hashes {

enum class DigestKind { Md5, Sha1 };

// Builds one digest over bytes given piece by piece, as they are read.
class Digest {
public:
    explicit Digest(DigestKind kind);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void Update(std::span<const unsigned char> bytes);
    // The digest of every byte given so far (16 bytes for MD5, 20 for SHA-1); nothing when the
    // platform's library failed. Ends the digest: nothing may be given afterwards.
    std::optional<std::vector<unsigned char>> Finish();

private:
    class State;
    std::unique_ptr<State> state_;
};

// The bytes in lower-case hexadecimal, two digits a byte, as md5sum and sha1sum print them.
std::string LowerHex(std::span<const unsigned char> bytes);

} // namespace hashes
