#pragma once
// The model error of a preparation short of storage. Header-only and free of Qt: the runtime's
// own library throws it too.
#include <string>

#include "app/package/model/PhonemeModel.h"

namespace quendal {

// Preparation found or met too little free storage for the prepared model.
class NotEnoughStorage : public PhonemeModelError {
public:
    static constexpr char kText[] = "not enough storage";
    explicit NotEnoughStorage(const std::string &detail) : PhonemeModelError(std::string(kText) + ": " + detail) {}
};

} // namespace quendal
