#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kShownQuotesDefaultsKey = QStringLiteral("ShownQuotes");
// The answer when a kind has no quote to give.
inline const QString kNoQuoteText = QStringLiteral("暂无更多提示");

enum class QuoteKind { investment, wisdom, healing };

struct Quote
{
    QString text;
    QString author;
    std::optional<QString> source;
};

// The quotes mixed into the tips: the entries of the program's own string table (the one the
// system's language preferences pick, not the interface language) whose keys begin with a
// kind's prefix, with "<key>.author" and "<key>.source" beside them. It hands out quotes not
// shown before, remembering the keys it gave (all kinds in one set, stored as "ShownQuotes"),
// and forgets them when the set holds at least as many keys as the asked kind has quotes.
class QuoteManager
{
public:
    QuoteManager();

    [[nodiscard]] static QuoteManager &shared();

    // "quotes.investment", "quotes.wisdom", "healing" (a plain prefix: "healingX" counts).
    [[nodiscard]] static QString prefix(QuoteKind kind);

    [[nodiscard]] Quote randomQuote(QuoteKind kind);
    // The quote keys of a kind, read from the table file anew at each call.
    [[nodiscard]] QStringList quoteKeys(QuoteKind kind) const;
    // The keys that begin with `prefix` and end in none of ".author", ".source", ".detail".
    [[nodiscard]] static QStringList keysWithPrefix(const QStringList &keys, const QString &prefix);
    [[nodiscard]] QStringList unshownKeys(const QStringList &keys) const;

    [[nodiscard]] const QSet<QString> &shownQuotes() const { return m_shownQuotes; }

private:
    [[nodiscard]] static QHash<QString, QString> readTable();
    void storeShownQuotes() const;

    QSet<QString> m_shownQuotes;
};
