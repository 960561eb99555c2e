#pragma once
// The install record ("installed.json" and the per-language markers): the package version an
// install completed with.
#include <map>
#include <string>

#include <QtGlobal>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {

struct InstalledRecord {
    qint64 version = 0;

    static constexpr auto fields() { return std::tuple{json::field("version", &InstalledRecord::version)}; }

    // The record has always been read as a table of integers: a member of any other kind
    // makes the whole record unreadable, not only an unknown key.
    static InstalledRecord decode(const json::Node &node)
    {
        (void)node.as<std::map<std::string, qint64>>();
        return json::decodeFields<InstalledRecord>(node);
    }
};

} // namespace quendal
