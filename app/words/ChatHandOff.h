#pragma once
// The outside AI chats a word import hands its prompt to: their names, symbols and web
// addresses, and how an address is opened. The prompt also goes to the clipboard (the import's
// business); two of the chats take it in their address as the query item "q" as well.
#include <array>
#include <optional>

#include <QString>
#include <QUrl>

namespace quendal {

class UrlOpener;

enum class AIChat { chatGPT, claude, gemini };

namespace ChatHandOff {

// Every chat, in the order of the buttons.
inline constexpr std::array<AIChat, 3> kAllChats{AIChat::chatGPT, AIChat::claude, AIChat::gemini};

// "chatgpt", "claude", "gemini": the identity kept in the setting "importChat".
QString rawValue(AIChat chat);
// Only the three exact raw values (case-sensitive) make a chat.
std::optional<AIChat> chatFromRaw(const QString &raw);
QString name(AIChat chat);
QString symbol(AIChat chat);

// The chat's https address for a new chat. ChatGPT and Claude carry the whole prompt, untrimmed,
// as the only query item "q" (percent-encoded UTF-8, newlines included); Gemini's address never
// carries it. None when no address can be formed.
std::optional<QUrl> url(AIChat chat, const QString &prompt);

// Opens a chat's address. No app here claims web addresses for itself, so this is one request
// to the desktop, whose browser shows the service's website. Nothing is reported.
void openChatUrl(UrlOpener &opener, const QUrl &url);

} // namespace ChatHandOff
} // namespace quendal
