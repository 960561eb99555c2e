#pragma once
// The built-in German sound topics and their lookups.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sounds/SoundTopic.h"

namespace quendal::SoundTopics {

// The German list in teaching order, built once.
const std::vector<SoundTopic> &all();
// The first German topic with exactly this id.
std::optional<SoundTopic> topic(std::string_view id);
// The German topics of one category, in list order.
std::vector<SoundTopic> topics(SoundTopic::Category category);

// The topic's explanation in the learner's interface language (a language code, "en") where the
// content has it, else as the topic gives it. Only the German topics carry translations so far.
std::string explanation(const SoundTopic &topic, std::string_view interfaceLanguage);

} // namespace quendal::SoundTopics
