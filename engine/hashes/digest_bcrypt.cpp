#include "engine/hashes/digest.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <limits>

namespace hashes {

// A failed step is remembered, and Finish reports it: every later step is skipped.
class Digest::State {
public:
    explicit State(DigestKind kind)
    {
        const wchar_t* algorithm = kind == DigestKind::Md5 ? BCRYPT_MD5_ALGORITHM : BCRYPT_SHA1_ALGORITHM;
        failed_ = !BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm_, algorithm, nullptr, 0));
        if (failed_) {
            algorithm_ = nullptr;
            return;
        }
        DWORD size = 0;
        ULONG sizeBytes = 0;
        failed_ = !BCRYPT_SUCCESS(BCryptGetProperty(algorithm_, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&size),
                                                    sizeof size, &sizeBytes, 0))
            || !BCRYPT_SUCCESS(BCryptCreateHash(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0));
        digestSize_ = size;
        if (failed_)
            hash_ = nullptr;
    }

    ~State()
    {
        if (hash_)
            BCryptDestroyHash(hash_);
        if (algorithm_)
            BCryptCloseAlgorithmProvider(algorithm_, 0);
    }

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Update(std::span<const unsigned char> bytes)
    {
        // BCryptHashData takes a length of 32 bits, so larger spans go in steps.
        constexpr std::size_t kStep = std::numeric_limits<ULONG>::max() / 2 + 1;
        while (!failed_ && !bytes.empty()) {
            const std::size_t step = std::min(bytes.size(), kStep);
            failed_ = !BCRYPT_SUCCESS(
                BCryptHashData(hash_, const_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(step), 0));
            bytes = bytes.subspan(step);
        }
    }

    std::optional<std::vector<unsigned char>> Finish()
    {
        if (failed_)
            return std::nullopt;
        std::vector<unsigned char> digest(digestSize_);
        if (!BCRYPT_SUCCESS(BCryptFinishHash(hash_, digest.data(), static_cast<ULONG>(digest.size()), 0)))
            return std::nullopt;
        return digest;
    }

private:
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
    std::size_t digestSize_ = 0;
    bool failed_ = false;
};

Digest::Digest(DigestKind kind) : state_(std::make_unique<State>(kind)) {}

Digest::~Digest() = default;

void Digest::Update(std::span<const unsigned char> bytes)
{
    state_->Update(bytes);
}

std::optional<std::vector<unsigned char>> Digest::Finish()
{
    return state_->Finish();
}

} // namespace hashes
