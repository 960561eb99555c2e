#pragma once
// A scripted conversation ("dialog-<id>.json", one Dialog object): the learner speaks
// the lines of `b` and hears those of `a`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct Dialog {
    // A person of a dialog, also the speaker of a listening text.
    struct Person {
        std::string name;
        std::string gender; // a label only

        static constexpr auto fields()
        {
            return std::tuple{json::field("name", &Person::name), json::field("gender", &Person::gender)};
        }
    };

    struct Line {
        std::int64_t index = 0; // identity in lists; not checked to be distinct
        std::string role;
        std::string text;
        std::optional<std::string> hint;
        std::optional<std::string> audio;

        // True exactly when the role is "B" (whole text, case-sensitive).
        bool isLearner() const { return role == "B"; }

        static constexpr auto fields()
        {
            return std::tuple{json::field("index", &Line::index),
                              json::field("role", &Line::role),
                              json::field("text", &Line::text),
                              json::field("hint", &Line::hint),
                              json::field("audio", &Line::audio)};
        }
        json::Json toJson() const { return json::encodeFields(*this); }
    };

    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string scene;
    Person a; // played to the learner
    Person b; // spoken by the learner
    std::vector<Line> lines;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Dialog::id),
                          json::field("level", &Dialog::level),
                          json::field("title", &Dialog::title),
                          json::field("scene", &Dialog::scene),
                          json::field("a", &Dialog::a),
                          json::field("b", &Dialog::b),
                          json::field("lines", &Dialog::lines)};
    }
};

} // namespace quendal

