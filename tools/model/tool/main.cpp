// Helpers of the phoneme model's training and evaluation scripts (tools/model/):
//   quendal_model_tool texts tools/content/de/lexicon-sources.txt > texts.txt
//   quendal_model_tool phones [<voice> <language>] < texts.txt > targets.jsonl
//   quendal_model_tool classes <language> < tokens.txt > classes.txt
//   quendal_model_tool score phoneme_vocab.json [<language>] < takes.json > scores.json
//   quendal_model_tool quality < takes.f32 > verdicts.jsonl
//   quendal_model_tool expect <lexicon.json> < texts.txt > readings.jsonl
//   quendal_model_tool topics <language> > words.txt
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "PhoneTargets.h"
#include "TakeQuality.h"
#include "TakeScores.h"
#include "TextReadings.h"
#include "tools/lexicon/LexiconSources.h"

namespace {

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "texts" && argc == 3) {
            // The words and sentences of the content, as the lexicon gathers them.
            const auto sources = quendal::tools::LexiconSources::read(argv[2], ".");
            for (const auto *list : {&sources.headwords, &sources.texts})
                for (const auto &text : *list)
                    std::cout << text << '\n';
            return 0;
        }
        if (command == "phones" && (argc == 2 || argc == 4)) {
            // German by default; an espeak voice and the learning language whose classes it feeds.
            if (argc == 4)
                quendal::tools::writePhoneTargets(std::cin, std::cout, argv[2], argv[3]);
            else
                quendal::tools::writePhoneTargets(std::cin, std::cout);
            return 0;
        }
        if (command == "classes" && argc == 3) {
            quendal::tools::writeTokenClasses(std::cin, std::cout, argv[2]);
            return 0;
        }
        if (command == "score" && (argc == 3 || argc == 4)) {
            quendal::tools::writeTakeScores(readFile(argv[2]), std::cin, std::cout, argc == 4 ? argv[3] : "de");
            return 0;
        }
        if (command == "expect" && argc == 3) {
            quendal::tools::writeTextPhones(argv[2], std::cin, std::cout);
            return 0;
        }
        if (command == "topics" && argc == 3) {
            quendal::tools::writeTopicWords(argv[2], std::cout);
            return 0;
        }
        if (command == "quality" && argc == 2) {
            quendal::tools::writeTakeQuality(std::cin, std::cout);
            return 0;
        }
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    std::cerr << "usage: quendal_model_tool texts <lexicon-sources.txt> > texts.txt\n"
                 "       quendal_model_tool phones [<voice> <language>] < texts > targets.jsonl\n"
                 "       quendal_model_tool classes <language> < tokens > classes\n"
                 "       quendal_model_tool score <phoneme_vocab.json> [<language>] < takes.json > scores.json\n"
                 "       quendal_model_tool quality < takes.f32 > verdicts.jsonl\n"
                 "       quendal_model_tool expect <lexicon.json> < texts > readings.jsonl\n"
                 "       quendal_model_tool topics <language> > words.txt\n";
    return 2;
}
