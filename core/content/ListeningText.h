#pragma once
// A listening text ("listening-<id>.json", one ListeningText object): a monologue,
// sentence by sentence, followed by multiple-choice questions. Its sentence and
// question records are shared with the reading texts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/content/Dialog.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct ListeningText {
    struct Sentence {
        std::int64_t index = 0; // identity in lists; not checked to be distinct
        std::string text;
        std::optional<std::string> audio;

        static constexpr auto fields()
        {
            return std::tuple{json::field("index", &Sentence::index),
                              json::field("text", &Sentence::text),
                              json::field("audio", &Sentence::audio)};
        }
    };

    // A question; its text `q` is its identity.
    struct Question {
        std::string q;
        std::vector<std::string> options;
        // A picked choice is right exactly when its index equals this. Taken from the
        // file as it stands, so it may lie outside `options`; never use it to index them.
        std::int64_t answer = 0;
        std::optional<std::string> audio;

        // The right entry of `options`, or none when `answer` lies outside them (then
        // no choice is right). Safe for indexing.
        std::optional<std::size_t> rightChoice() const;

        static constexpr auto fields()
        {
            return std::tuple{json::field("q", &Question::q),
                              json::field("options", &Question::options),
                              json::field("answer", &Question::answer),
                              json::field("audio", &Question::audio)};
        }
    };

    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string scene;
    Dialog::Person speaker;
    std::vector<Sentence> sentences; // spoken order
    std::vector<Question> questions; // asking order

    // Every sentence's text in order, joined by single spaces; empty without sentences.
    std::string transcript() const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &ListeningText::id),
                          json::field("level", &ListeningText::level),
                          json::field("title", &ListeningText::title),
                          json::field("scene", &ListeningText::scene),
                          json::field("speaker", &ListeningText::speaker),
                          json::field("sentences", &ListeningText::sentences),
                          json::field("questions", &ListeningText::questions)};
    }
};

} // namespace quendal

