#pragma once
// How the vocabulary is grouped for teaching: theme worlds hold topics, topics hold
// numbered lessons, lessons list words.
#include <string>
#include <vector>

namespace quendal {

struct Lesson {
    std::string id;    // "<topic>-<number>"
    std::string topic; // the topic's id
    int number = 1;    // from 1 within the topic
    std::vector<std::string> words;

    bool operator==(const Lesson &) const = default;
};

struct Topic {
    std::string id;
    std::string world; // the id of the theme world that holds the topic
    std::string titleDE;
    std::string titleEN;
    std::vector<Lesson> lessons;

    bool operator==(const Topic &) const = default;

    // Words of all lessons together (0 without lessons).
    std::size_t wordCount() const;
};

struct ThemeWorld {
    std::string id;
    std::string titleDE;
    std::string titleEN;
    std::vector<Topic> topics;

    bool operator==(const ThemeWorld &) const = default;

    // The lessons of its topics, in topic order.
    std::vector<Lesson> lessons() const;
};

} // namespace quendal
