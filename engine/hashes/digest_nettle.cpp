#include "engine/hashes/digest.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <variant>

namespace hashes {

class Digest::State {
public:
    explicit State(DigestKind kind)
    {
        if (kind == DigestKind::Md5)
            md5_init(&context_.emplace<md5_ctx>());
        else
            sha1_init(&context_.emplace<sha1_ctx>());
    }

    void Update(std::span<const unsigned char> bytes)
    {
        if (auto* md5 = std::get_if<md5_ctx>(&context_))
            md5_update(md5, bytes.size(), bytes.data());
        else
            sha1_update(&std::get<sha1_ctx>(context_), bytes.size(), bytes.data());
    }

    std::vector<unsigned char> Finish()
    {
        if (auto* md5 = std::get_if<md5_ctx>(&context_)) {
            std::vector<unsigned char> digest(MD5_DIGEST_SIZE);
            md5_digest(md5, digest.size(), digest.data());
            return digest;
        }
        std::vector<unsigned char> digest(SHA1_DIGEST_SIZE);
        sha1_digest(&std::get<sha1_ctx>(context_), digest.size(), digest.data());
        return digest;
    }

private:
    std::variant<md5_ctx, sha1_ctx> context_;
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
