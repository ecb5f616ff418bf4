#include "dashboard/quotemanager.h"

#include "language/languagemanager.h"
#include "language/stringstable.h"
#include "platform/platform.h"
#include "platform/regularfile.h"
#include "platform/resources.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"

#include <QRandomGenerator>
#include <QStringBuilder>

namespace {

// The text of `key`, or the key itself when the table has none (an empty text stays empty).
QString lookUp(const QHash<QString, QString> &table, const QString &key)
{
    const auto it = table.constFind(key);
    return it == table.cend() ? key : *it;
}

} // namespace

QuoteManager::QuoteManager()
{
    // A list with anything but strings in it is not ours to interpret: it is ignored whole, and
    // the first quote handed out replaces it.
    const QVariant stored = Platform::current().userDefaults().object(kShownQuotesDefaultsKey);
    if (stored.typeId() != QMetaType::QVariantList)
        return;
    QSet<QString> keys;
    for (const QVariant &element : stored.toList()) {
        if (element.typeId() != QMetaType::QString)
            return;
        keys.insert(element.toString());
    }
    m_shownQuotes = std::move(keys);
}

QuoteManager &QuoteManager::shared() { return SharedInstances::get<QuoteManager>(); }

QString QuoteManager::prefix(QuoteKind kind)
{
    switch (kind) {
    case QuoteKind::investment: return QStringLiteral("quotes.investment");
    case QuoteKind::wisdom: return QStringLiteral("quotes.wisdom");
    case QuoteKind::healing: break;
    }
    return QStringLiteral("healing");
}

QHash<QString, QString> QuoteManager::readTable()
{
    const QString path = Platform::current().resources().filePath(QStringLiteral("strings/")
        % LanguageManager::bundleLanguageCode() % QStringLiteral(".lproj/Localizable.strings"));
    const RegularFile::Contents file = RegularFile::read(path);
    if (!file.bytes)
        return {};
    StringsTable::Result result = StringsTable::parse(*file.bytes);
    return result.ok() ? std::move(result.entries) : QHash<QString, QString>();
}

QStringList QuoteManager::quoteKeys(QuoteKind kind) const
{
    return keysWithPrefix(readTable().keys(), prefix(kind));
}

QStringList QuoteManager::keysWithPrefix(const QStringList &keys, const QString &prefix)
{
    QStringList kept;
    for (const QString &key : keys) {
        if (key.startsWith(prefix) && !key.endsWith(QLatin1String(".author"))
            && !key.endsWith(QLatin1String(".source")) && !key.endsWith(QLatin1String(".detail")))
            kept.append(key);
    }
    return kept;
}

QStringList QuoteManager::unshownKeys(const QStringList &keys) const
{
    QStringList unshown;
    for (const QString &key : keys) {
        if (!m_shownQuotes.contains(key))
            unshown.append(key);
    }
    return unshown;
}

Quote QuoteManager::randomQuote(QuoteKind kind)
{
    const QHash<QString, QString> table = readTable();
    const QStringList keys = keysWithPrefix(table.keys(), prefix(kind));
    // The set counts every kind, so it is emptied before a kind can run out: whatever the
    // stored set held, there is a candidate whenever the kind has a quote at all.
    if (m_shownQuotes.size() >= keys.size())
        m_shownQuotes.clear();
    const QStringList candidates = unshownKeys(keys);
    if (candidates.isEmpty())
        return {kNoQuoteText, QString(), std::nullopt};

    const QString key
        = candidates.at(qsizetype(QRandomGenerator::global()->bounded(quint32(candidates.size()))));
    Quote quote{lookUp(table, key), lookUp(table, key % QStringLiteral(".author")), std::nullopt};
    const QString source = lookUp(table, key % QStringLiteral(".source"));
    if (!source.isEmpty())
        quote.source = source;
    m_shownQuotes.insert(key);
    storeShownQuotes();
    return quote;
}

void QuoteManager::storeShownQuotes() const
{
    QVariantList list;
    list.reserve(m_shownQuotes.size());
    for (const QString &key : m_shownQuotes)
        list.append(key);
    Platform::current().userDefaults().setObject(kShownQuotesDefaultsKey, list);
}
