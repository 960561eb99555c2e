/*
 * Checks how a chat and a prompt become a web address and how that address is opened. The first
 * test pins the raw strings, the second builds addresses and reads the prompt back from their
 * encoded form, and the third hands an address to a fake opener that records what it was asked to
 * open.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/words/ChatHandOff.h"
#include "support/FakeDevices.h"

using namespace quendal;
using quendal::testing::FakeUrlOpener;

TEST(ChatHandOff, ChatsAreKnownByTheirExactRawValues)
{
    ASSERT_EQ(ChatHandOff::kAllChats.size(), 3u);
    for (const AIChat chat : ChatHandOff::kAllChats)
        EXPECT_EQ(ChatHandOff::chatFromRaw(ChatHandOff::rawValue(chat)), chat);
    EXPECT_EQ(ChatHandOff::rawValue(AIChat::chatGPT), "chatgpt");
    EXPECT_EQ(ChatHandOff::name(AIChat::claude), "Claude");
    EXPECT_EQ(ChatHandOff::symbol(AIChat::gemini), "sparkles");
    // Case, a trailing blank and the empty string are not forgiven: chatFromRaw neither trims nor
    // folds its input.
    for (const char *raw : {"ChatGPT", "chatgpt ", "", "bard"})
        EXPECT_EQ(ChatHandOff::chatFromRaw(QString::fromUtf8(raw)), std::nullopt) << raw;
}

TEST(ChatHandOff, ThePromptTravelsWholeAsTheOnlyQueryItem)
{
    // Each prompt holds text that an encoding can lose: line breaks, outer blanks, letters outside
    // ASCII, or characters such as `&`, `#` and `+` that mean something in a query.
    const QString prompts[] = {
        QStringLiteral("Erstelle eine Liste.\nFormat: Artikel | Wort | Plural\nÄpfel, Größe, Fuß"),
        QStringLiteral("  leading and trailing  \n"),
        QStringLiteral("a+b & c=d #1 100% ?x=/y"),
        QStringLiteral("Persisch: سلام | 😀"),
    };
    const struct {
        AIChat chat;
        const char *host;
        const char *path;
    } chats[] = {{AIChat::chatGPT, "chatgpt.com", "/"}, {AIChat::claude, "claude.ai", "/new"}};
    for (const auto &c : chats) {
        for (const QString &prompt : prompts) {
            const auto url = ChatHandOff::url(c.chat, prompt);
            ASSERT_TRUE(url) << c.host;
            EXPECT_EQ(url->scheme(), "https");
            EXPECT_EQ(url->host(), c.host);
            EXPECT_EQ(url->path(), c.path);
            // As any reader of the address decodes it.
            const QUrl reparsed(url->toString(QUrl::FullyEncoded), QUrl::StrictMode);
            const QUrlQuery query(reparsed);
            ASSERT_EQ(query.queryItems().size(), 1);
            EXPECT_EQ(query.queryItems().front().first, "q");
            EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), prompt);
        }
    }
    // Gemini's address leaves the prompt out, unlike the other two.
    const auto gemini = ChatHandOff::url(AIChat::gemini, prompts[0]);
    ASSERT_TRUE(gemini);
    EXPECT_EQ(gemini->toString(), "https://gemini.google.com/app");
    EXPECT_FALSE(gemini->hasQuery());
}

TEST(ChatHandOff, OpensTheAddressOnceWithTheDesktopsOpener)
{
    FakeUrlOpener opener;
    opener.succeeds = false;
    const QUrl url = *ChatHandOff::url(AIChat::claude, "x");
    // The opener reports failure, yet one address is recorded: a failed open is not retried.
    ChatHandOff::openChatUrl(opener, url);
    EXPECT_EQ(opener.opened, QList<QUrl>{url});
}
