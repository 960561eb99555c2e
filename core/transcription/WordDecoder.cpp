/*
 * Finds the most likely word sequence for a take with a beam search over a prefix tree of phone
 * classes. The constructor builds the tree once; decode then moves tokens through it frame by
 * frame, from one state table into the next. Within a frame the order matters: tokens advance,
 * weak ones are pruned, and only then may survivors finish a word and return to the root. Each
 * finished word adds a link to a growing list, and following the links back from the best final
 * token gives the result.
 */
#include "core/transcription/WordDecoder.h"

#include <algorithm>
#include <limits>
#include <map>

namespace quendal::transcription {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// The words recognised so far, as a chain back to the first.
struct Link {
    // Index into the vocabulary's words.
    int word;
    int startFrame;
    int endFrame;
    // Index of the link before this one, or -1 for the first word.
    int previous;
};

struct Token {
    double score = kNone;
    int link = -1;          // last finished word
    int wordStart = 0;      // first frame of the word under way
    int lastPhoneFrame = 0; // last frame that emitted a phone of it
};

// Token states: inside the tree, node n in its phone (2n) or in a blank after it (2n + 1);
// at the root between words, one state per class the previous word ended in (that class
// cannot start the next word without a blank between) plus one for "after a blank".
class States {
public:
    // With 5 nodes and 40 classes, node 3 has states 6 and 7, the after-blank root is 10, the
    // roots for classes 0 to 39 are 11 to 50, and the table has 51 entries.
    States(int nodeCount, int classCount)
        : m_rootBase(2 * nodeCount), m_tokens(static_cast<std::size_t>(m_rootBase + classCount + 1)),
          m_stamp(m_tokens.size(), -1)
    {
    }

    int rootState(int lastClass) const { return m_rootBase + lastClass + 1; }
    bool isRoot(int state) const { return state >= m_rootBase; }
    int rootClass(int state) const { return state - m_rootBase - 1; }

    // Empties the table without touching the tokens: a state counts as filled only when its stamp
    // equals the generation. Each call therefore needs a number this table has not used before,
    // and not -1, which marks a free state.
    void clear(int generation)
    {
        m_generation = generation;
        m_active.clear();
    }

    // Keeps the better of the token there and the offered one.
    void offer(int state, const Token &token)
    {
        auto s = static_cast<std::size_t>(state);
        // The first offer of a generation lists the state as active, so it appears there once
        // however many tokens arrive. On equal scores the earlier token stays.
        if (m_stamp[s] != m_generation) {
            m_stamp[s] = m_generation;
            m_tokens[s] = token;
            m_active.push_back(state);
        } else if (token.score > m_tokens[s].score) {
            m_tokens[s] = token;
        }
    }

    // Drops the tokens below `threshold`; their states are free again.
    void prune(double threshold)
    {
        std::erase_if(m_active, [&](int state) {
            auto s = static_cast<std::size_t>(state);
            if (m_tokens[s].score >= threshold)
                return false;
            m_stamp[s] = -1;
            return true;
        });
    }

    // Does not check the stamp, so ask only for states in the active list; others may hold a token
    // from an older frame.
    const Token &at(int state) const { return m_tokens[static_cast<std::size_t>(state)]; }
    // The token's score there, or none when the state holds no token.
    double scoreAt(int state) const
    {
        auto s = static_cast<std::size_t>(state);
        return m_stamp[s] == m_generation ? m_tokens[s].score : kNone;
    }
    std::vector<int> &active() { return m_active; }
    const std::vector<int> &active() const { return m_active; }

private:
    int m_rootBase;
    std::vector<Token> m_tokens;
    std::vector<int> m_stamp;
    std::vector<int> m_active;
    int m_generation = -1;
};

} // namespace

WordDecoder::WordDecoder(DecoderVocabulary vocabulary, int classCount, DecoderOptions options)
    : m_vocabulary(std::move(vocabulary)), m_classCount(classCount), m_options(options)
{
    // Build with maps, then lay the children out flat for the search.
    std::vector<std::map<int, int>> children(1);
    std::vector<Node> nodes(1);
    for (int w = 0; w < static_cast<int>(m_vocabulary.words.size()); ++w) {
        const DecoderWord &word = m_vocabulary.words[static_cast<std::size_t>(w)];
        // A class outside the range would index past a frame's scores, and an empty spelling would
        // make the root itself a word end.
        const bool valid = !word.phones.empty() && std::all_of(word.phones.begin(), word.phones.end(), [&](int p) {
            return p >= 0 && p < m_classCount;
        });
        if (!valid)
            continue;
        int node = 0;
        for (int phone : word.phones) {
            // Words share the nodes of a common beginning: spellings {3, 5} and {3, 8} need the
            // root and three nodes. A new child takes the next free index, so nodes and children
            // must grow together.
            auto [it, added] = children[static_cast<std::size_t>(node)].try_emplace(phone, static_cast<int>(nodes.size()));
            if (added) {
                nodes.push_back(Node{phone});
                children.emplace_back();
            }
            node = it->second;
        }
        // Words with the same phones end at the same node, and only the one with the highest prior
        // can be recognised; on a tie the first in the vocabulary stays.
        Node &end = nodes[static_cast<std::size_t>(node)];
        if (end.bestWord < 0 ||
            word.logPrior > m_vocabulary.words[static_cast<std::size_t>(end.bestWord)].logPrior)
            end.bestWord = w;
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        // The children of node n lie at childBegin up to, not including, childEnd.
        nodes[n].childBegin = static_cast<int>(m_children.size());
        for (const auto &[phone, child] : children[n])
            m_children.push_back(child);
        nodes[n].childEnd = static_cast<int>(m_children.size());
    }
    m_nodes = std::move(nodes);
}

std::vector<DecodedWord> WordDecoder::decode(const Emissions &emissions) const
{
    const int frames = emissions.frameCount();
    if (frames == 0 || m_nodes.size() < 2 || static_cast<int>(emissions.classLogProbs.size()) != frames)
        return {};
    for (const std::vector<float> &row : emissions.classLogProbs)
        if (static_cast<int>(row.size()) < m_classCount)
            return {};

    const int nodeCount = static_cast<int>(m_nodes.size());
    States current(nodeCount, m_classCount);
    States next(nodeCount, m_classCount);
    std::vector<Link> links;
    std::vector<double> scores;

    current.clear(0);
    // Starts as if after a blank, so the first word may begin with any class.
    current.offer(current.rootState(-1), Token{0.0});

    for (int t = 0; t < frames; ++t) {
        const std::vector<float> &lp = emissions.classLogProbs[static_cast<std::size_t>(t)];
        const double blank = emissions.blankLogProb[static_cast<std::size_t>(t)];
        // The first table starts at generation 0, and every frame uses a higher number, so stamps
        // left from earlier frames never match.
        next.clear(t + 1);

        auto enter = [&](int child, const Token &from, double score, bool startsWord) {
            // The copy carries the link to the previous word, and inside a word also its start
            // frame.
            Token token = from;
            token.score = score + lp[static_cast<std::size_t>(m_nodes[static_cast<std::size_t>(child)].phone)];
            if (startsWord)
                token.wordStart = t;
            token.lastPhoneFrame = t;
            next.offer(2 * child, token);
        };

        for (int state : current.active()) {
            const Token &token = current.at(state);
            if (current.isRoot(state)) {
                const int lastClass = current.rootClass(state);
                next.offer(next.rootState(-1), Token{token.score + blank, token.link, t, t});
                const Node &root = m_nodes[0];
                for (int c = root.childBegin; c < root.childEnd; ++c) {
                    const int child = m_children[static_cast<std::size_t>(c)];
                    // After a blank lastClass is -1, which equals no phone, so every word may
                    // start.
                    if (m_nodes[static_cast<std::size_t>(child)].phone != lastClass)
                        enter(child, token, token.score, true);
                }
                continue;
            }
            const int node = state / 2;
            const bool inBlank = state % 2 == 1;
            const Node &here = m_nodes[static_cast<std::size_t>(node)];
            if (inBlank) {
                // lastPhoneFrame stays as it is, so blanks after the last phone do not lengthen
                // the word.
                Token stay = token;
                stay.score += blank;
                next.offer(state, stay);
            } else {
                Token stay = token;
                stay.score += lp[static_cast<std::size_t>(here.phone)];
                stay.lastPhoneFrame = t;
                next.offer(state, stay);
                Token toBlank = token;
                toBlank.score += blank;
                next.offer(state + 1, toBlank);
            }
            for (int c = here.childBegin; c < here.childEnd; ++c) {
                const int child = m_children[static_cast<std::size_t>(c)];
                // Without a blank, the same class in consecutive frames is one held phone, so a
                // doubled phone such as {5, 5} needs a blank in between.
                if (inBlank || m_nodes[static_cast<std::size_t>(child)].phone != here.phone)
                    enter(child, token, token.score, false);
            }
        }

        // Beam and histogram pruning.
        std::vector<int> &active = next.active();
        double best = kNone;
        for (int state : active)
            best = std::max(best, next.at(state).score);
        double threshold = best - m_options.beam;
        if (static_cast<int>(active.size()) > m_options.maxActive) {
            scores.clear();
            for (int state : active)
                scores.push_back(next.at(state).score);
            // Finds the maxActive-th best score: with maxActive 3 and scores -1, -2, -4, -7 it is
            // -4, and -7 drops out. Tokens tied with that score stay, so slightly more may
            // survive.
            auto nth = scores.begin() + (m_options.maxActive - 1);
            std::nth_element(scores.begin(), nth, scores.end(), std::greater<>());
            threshold = std::max(threshold, *nth);
        }
        next.prune(threshold);

        // Word ends: a token at a node that spells a word may leave the word for the root.
        const std::size_t survivors = active.size();
        // Offers below append root states to active. The fixed count leaves them out of this pass,
        // and the index stays valid if the list reallocates.
        for (std::size_t i = 0; i < survivors; ++i) {
            const int state = active[i];
            if (next.isRoot(state))
                continue;
            const Node &here = m_nodes[static_cast<std::size_t>(state / 2)];
            if (here.bestWord < 0)
                continue;
            const Token token = next.at(state);
            const DecoderWord &word = m_vocabulary.words[static_cast<std::size_t>(here.bestWord)];
            // The prior and the insertion penalty count only on leaving the word. The token in the
            // tree keeps its score without them and may go on into a longer word with the same
            // beginning.
            const double score = token.score + m_options.priorWeight * word.logPrior + m_options.insertionPenalty;
            // Root tokens made here come after pruning, so they are held to the threshold
            // separately.
            if (score < threshold)
                continue;
            // Leaving straight from a phone remembers its class, so the next word cannot start
            // with that class until a blank has passed.
            const int target = next.rootState(state % 2 == 1 ? -1 : here.phone);
            // Checked before the link is added, so the list gets no entry for an offer that would
            // lose.
            if (next.scoreAt(target) >= score)
                continue;
            links.push_back(Link{here.bestWord, token.wordStart, token.lastPhoneFrame, token.link});
            next.offer(target, Token{score, static_cast<int>(links.size()) - 1, t, t});
        }
        std::swap(current, next);
    }

    // The take should end between words (the word ends of the last frame are in place); a take
    // cut off inside a word keeps the words finished before.
    int bestLink = -1;
    double bestScore = kNone;
    bool between = false;
    for (int state : current.active()) {
        const Token &token = current.at(state);
        const bool isRoot = current.isRoot(state);
        if (between && !isRoot)
            continue;
        // The first root token replaces any token inside a word, even a better-scoring one; after
        // that only a better root token wins.
        if ((isRoot && !between) || token.score > bestScore) {
            bestScore = token.score;
            bestLink = token.link;
            between = between || isRoot;
        }
    }

    std::vector<DecodedWord> out;
    // The chain runs from the last word to the first, hence the reversal below. A take with no
    // finished word has link -1 and gives an empty result.
    for (int l = bestLink; l >= 0; l = links[static_cast<std::size_t>(l)].previous) {
        const Link &link = links[static_cast<std::size_t>(l)];
        out.push_back({m_vocabulary.words[static_cast<std::size_t>(link.word)].text, link.word, link.startFrame,
                       link.endFrame});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace quendal::transcription
