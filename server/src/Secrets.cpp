/*
 * Makes random ids and SHA-256 digests with OpenSSL and compares digests without leaking where
 * they differ. Sha256 and SecretHash both go through Digest, which hashes two byte ranges in turn
 * as if they were joined; Sha256 leaves the second one empty. A failure inside OpenSSL becomes an
 * exception, so no caller receives a half-made result.
 */
#include "Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace services {

Bytes RandomBytes(size_t size) {
    Bytes out(size);
    if (size > 0 && RAND_bytes(out.data(), static_cast<int>(size)) != 1)
        throw std::runtime_error("the system's random generator failed");
    return out;
}

std::string RandomHex(size_t size) { return HexEncode(RandomBytes(size)); }

namespace {

Bytes Digest(const std::uint8_t* a, size_t aSize, const std::uint8_t* b, size_t bSize) {
    Bytes out(32);
    unsigned int length = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 && EVP_DigestUpdate(ctx, a, aSize) == 1 &&
                    EVP_DigestUpdate(ctx, b, bSize) == 1 && EVP_DigestFinal_ex(ctx, out.data(), &length) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok || length != out.size()) throw std::runtime_error("SHA-256 failed");
    return out;
}

}  // namespace

Bytes Sha256(std::string_view data) {
    return Digest(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), nullptr, 0);
}

Bytes SecretHash(const Bytes& salt, std::string_view secret) {
    return Digest(salt.data(), salt.size(), reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size());
}

bool SameBytes(const Bytes& a, const Bytes& b) {
    // The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both buffers
    // and would run past the end of a shorter b.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace services
