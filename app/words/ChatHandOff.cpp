/*
 * Reads everything about a chat from one constant table and builds its address, adding the prompt
 * to the query where the table row asks for it.
 */
#include "app/words/ChatHandOff.h"

#include "app/foundation/devices/UrlOpener.h"

namespace quendal::ChatHandOff {
namespace {

struct ChatFacts {
    AIChat chat;
    const char *raw;
    const char *name;
    const char *symbol;
    const char *address;
    bool takesPrompt;
};

// Rows must stand in the order of the AIChat enumerators, because facts() uses the enumerator's
// value as index: AIChat::claude is 1 and takes the second row.
constexpr std::array<ChatFacts, 3> kFacts{{
    {AIChat::chatGPT, "chatgpt", "ChatGPT", "bubble.left.and.text.bubble.right.fill", "https://chatgpt.com/", true},
    {AIChat::claude, "claude", "Claude", "sparkle", "https://claude.ai/new", true},
    {AIChat::gemini, "gemini", "Gemini", "sparkles", "https://gemini.google.com/app", false},
}};

const ChatFacts &facts(AIChat chat)
{
    return kFacts[std::size_t(chat)];
}

} // namespace

QString rawValue(AIChat chat) { return QString::fromLatin1(facts(chat).raw); }

std::optional<AIChat> chatFromRaw(const QString &raw)
{
    for (const ChatFacts &f : kFacts)
        if (raw == QLatin1String(f.raw))
            return f.chat;
    return std::nullopt;
}

QString name(AIChat chat) { return QString::fromLatin1(facts(chat).name); }

QString symbol(AIChat chat) { return QString::fromLatin1(facts(chat).symbol); }

std::optional<QUrl> url(AIChat chat, const QString &prompt)
{
    QUrl address(QString::fromLatin1(facts(chat).address), QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    if (facts(chat).takesPrompt) {
        // Fully encoded, so "+", "&", "#" and "|" in the prompt survive any reader of the query.
        QString value = QString::fromLatin1(QUrl::toPercentEncoding(prompt));
        // A prompt "a&b" becomes "q=a%26b", so its ampersand can't begin a second query item. An
        // empty prompt still leaves "q=" in the address.
        address.setQuery(QStringLiteral("q=") + value, QUrl::StrictMode);
        if (!address.isValid())
            return std::nullopt;
    }
    return address;
}

void openChatUrl(UrlOpener &opener, const QUrl &url)
{
    opener.open(url);
}

} // namespace quendal::ChatHandOff
