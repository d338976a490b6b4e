#pragma once
// Random ids and secrets, and how a secret is kept: the server stores a salted SHA-256 of each
// secret, never the secret. Secrets are 256 random bits made by the server (not words a person
// chose), so a fast hash is enough: no guessing can run through 2^256 of them, and the salt keeps
// one table of hashes from serving two stores. A slow password hash would cost every request.
#include "Encoding.h"

#include <string>
#include <string_view>

namespace services {

/// SIZE bytes from the system's cryptographic generator (OpenSSL's RAND_bytes).
Bytes RandomBytes(size_t size);
/// 2 × SIZE hexadecimal digits of RandomBytes(SIZE).
std::string RandomHex(size_t size);
Bytes Sha256(std::string_view data);
/// SHA-256 of SALT followed by SECRET.
Bytes SecretHash(const Bytes& salt, std::string_view secret);
/// Compares in a time that depends on the length only, so a wrong secret tells nothing of the
/// right one by how long it took.
bool SameBytes(const Bytes& a, const Bytes& b);

}  // namespace services
