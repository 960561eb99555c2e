#pragma once
// A scripted conversation ("dialog-<id>.json", one Dialog object): the learner speaks
// the lines of `b` and hears those of `a`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct Dialog {
    // A person of a dialog, also the speaker of a listening text.
    struct Person {
        std::string name;
        std::string gender; // a label only

        static Person decode(const json::Node &n);
        json::Json toJson() const;
        bool operator==(const Person &) const = default;
    };

    struct Line {
        std::int64_t index = 0; // identity in lists; not checked to be distinct
        std::string role;
        std::string text;
        std::optional<std::string> hint;
        std::optional<std::string> audio;

        // True exactly when the role is "B" (whole text, case-sensitive).
        bool isLearner() const { return role == "B"; }

        static Line decode(const json::Node &n);
        json::Json toJson() const;
        bool operator==(const Line &) const = default;
    };

    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string scene;
    Person a; // played to the learner
    Person b; // spoken by the learner
    std::vector<Line> lines;

    static Dialog decode(const json::Node &n);
    json::Json toJson() const;
    bool operator==(const Dialog &) const = default;
};

} // namespace quendal

template <> struct std::hash<quendal::Dialog::Person> {
    std::size_t operator()(const quendal::Dialog::Person &p) const;
};
template <> struct std::hash<quendal::Dialog::Line> {
    std::size_t operator()(const quendal::Dialog::Line &l) const;
};
template <> struct std::hash<quendal::Dialog> {
    std::size_t operator()(const quendal::Dialog &d) const;
};
