#pragma once
// A bilingual dictionary file (index or compressed text) that cannot be read as such: truncated,
// out of shape, or pointing outside itself.
#include <stdexcept>
#include <string>

namespace quendal {

class DictionaryError : public std::runtime_error {
public:
    explicit DictionaryError(const std::string &what) : std::runtime_error(what) {}
};

} // namespace quendal
