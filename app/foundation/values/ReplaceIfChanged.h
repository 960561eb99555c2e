#pragma once
// A view model that announces a group of values only when it changed keeps what it announced
// last; this takes the new value and says whether it differs.
#include <utility>

namespace quendal {

template <class T> bool replaceIfChanged(T &kept, T value)
{
    if (kept == value)
        return false;
    kept = std::move(value);
    return true;
}

} // namespace quendal
