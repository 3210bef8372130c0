#pragma once
// SHA-256 of a few bytes, as lower-case hex: the report names the recipe by its digest, so a
// unit's record shows which recipe it got even when a file of the same name was changed.

#include <string>

std::string Sha256Hex(const std::string& in_bytes);
