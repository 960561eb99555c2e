#pragma once
// libtorch's error texts carry a C++ backtrace after their first line; the log keeps only what
// went wrong.
#include <exception>
#include <string>

namespace quendal::TorchErrors {

inline std::string firstLine(const std::exception &error)
{
    const std::string what = error.what();
    return what.substr(0, what.find('\n'));
}

} // namespace quendal::TorchErrors
