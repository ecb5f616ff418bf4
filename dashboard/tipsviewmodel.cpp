#include "dashboard/tipsviewmodel.h"

#include "dashboard/quotemanager.h"
#include "language/language.h"
#include "language/languagemanager.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/userdefaults.h"

#include <QRandomGenerator>
#include <QStringBuilder>

#include <array>

namespace {

// The key is a view of a string literal, which lives as long as the program, so the table owns no
// text.
struct BuiltInTip
{
    TipCategory category;
    QStringView key;
};

// The size is written out, so it has to change with the rows: a surplus row fails to compile,
// while a missing one leaves an entry with an empty key. A row needs two translations, one under
// its key and one under the key plus ".detail".
constexpr std::array<BuiltInTip, 40> kBuiltInTips{{
    {TipCategory::life, u"tips.life.early_morning"},
    {TipCategory::life, u"tips.life.sleep_schedule"},
    {TipCategory::life, u"tips.life.workspace"},
    {TipCategory::life, u"tips.life.organize_closet"},
    {TipCategory::life, u"tips.life.new_cooking"},
    {TipCategory::health, u"tips.health.neck"},
    {TipCategory::health, u"tips.health.eyes"},
    {TipCategory::health, u"tips.health.diet"},
    {TipCategory::health, u"tips.health.wrist_exercise"},
    {TipCategory::health, u"tips.health.standing_work"},
    {TipCategory::productivity, u"tips.productivity.task"},
    {TipCategory::productivity, u"tips.productivity.pomodoro"},
    {TipCategory::productivity, u"tips.productivity.meeting"},
    {TipCategory::productivity, u"tips.productivity.batch_tasks"},
    {TipCategory::productivity, u"tips.productivity.two_minute_rule"},
    {TipCategory::technology, u"tips.technology.ai"},
    {TipCategory::technology, u"tips.technology.backup"},
    {TipCategory::technology, u"tips.technology.password"},
    {TipCategory::technology, u"tips.technology.clean_storage"},
    {TipCategory::technology, u"tips.technology.keyboard_shortcuts"},
    {TipCategory::environment, u"tips.environment.power"},
    {TipCategory::environment, u"tips.environment.plastic"},
    {TipCategory::environment, u"tips.environment.recycle"},
    {TipCategory::environment, u"tips.environment.reduce_paper"},
    {TipCategory::environment, u"tips.environment.sustainable_products"},
    {TipCategory::keyboard, u"tips.keyboard.cmd_tab"},
    {TipCategory::keyboard, u"tips.keyboard.cmd_space"},
    {TipCategory::keyboard, u"tips.keyboard.cmd_backtick"},
    {TipCategory::mindfulness, u"tips.mindfulness.deep_breathing"},
    {TipCategory::mindfulness, u"tips.mindfulness.single_tasking"},
    {TipCategory::mindfulness, u"tips.mindfulness.distraction_free"},
    {TipCategory::learning, u"tips.learning.spaced_repetition"},
    {TipCategory::learning, u"tips.learning.feynman_technique"},
    {TipCategory::learning, u"tips.learning.active_learning"},
    {TipCategory::creativity, u"tips.creativity.mind_mapping"},
    {TipCategory::creativity, u"tips.creativity.change_environment"},
    {TipCategory::creativity, u"tips.creativity.constraints"},
    {TipCategory::digital, u"tips.digital.minimalism"},
    {TipCategory::digital, u"tips.digital.device_boundaries"},
    {TipCategory::digital, u"tips.digital.declutter"},
}};

double now() { return Platform::current().clock().now(); }

// "—— " (two em dashes and a space) opens the attribution of a quote tip.
const QString kDashes = QStringLiteral("\u2014\u2014 ");

TipModel quoteTip(QuoteKind kind, const Quote &quote)
{
    TipModel tip{QUuid::createUuid(), quote.text, TipCategory::mindfulness, now(), {}, {}, std::nullopt};
    switch (kind) {
    case QuoteKind::investment:
        tip.title = QStringLiteral("投资智慧");
        tip.category = TipCategory::learning;
        tip.detail
            = kDashes % quote.author % (quote.source ? QStringLiteral("\uFF0C") % *quote.source : QString());
        break;
    case QuoteKind::wisdom:
        tip.title = QStringLiteral("智慧箴言");
        tip.detail = kDashes % quote.author % u'\uFF08' % quote.source.value_or(quote.author) % u'\uFF09';
        break;
    case QuoteKind::healing:
        tip.title = QStringLiteral("心灵治愈");
        tip.detail = quote.source;
        break;
    }
    tip.emoji = emoji(tip.category);
    tip.titleLanguage = rawValue(Language::chinese);
    return tip;
}

} // namespace

TipsViewModel::TipsViewModel(QObject *parent)
    : QObject(parent)
    , m_quoteManager(QuoteManager::shared())
    , m_alive(std::make_shared<bool>(true))
{
    // Gives readers a complete tip to show until the queued load has run; m_tips is still empty at
    // this point.
    m_currentTip
        = TipModel{QUuid::createUuid(), LanguageManager::localizedString(QStringLiteral("tips.loading")),
            TipCategory::mindfulness, now(), emoji(TipCategory::mindfulness),
            LanguageManager::localizedString(QStringLiteral("module.daily_tip")), std::nullopt};
    Platform::current().mainQueue().async(whileAlive<TipsViewModel>(*this, m_alive, [](TipsViewModel &model) {
        model.loadTips();
        model.showRandomTip();
    }));
    // The callback holds a bare pointer to this model. Passing `this` as the observer is what lets
    // the destructor take the registration back.
    Platform::current().notificationCenter().addObserver(
        kLanguageChangedNotification, [this](const QVariantMap &) { languageChanged(); }, this);
}

TipsViewModel::~TipsViewModel() { Platform::current().notificationCenter().removeObservers(this); }

void TipsViewModel::languageChanged()
{
    Platform::current().console().writeLine(QStringLiteral("语言已变更，重新加载提示内容"));
    Platform::current().mainQueue().async(whileAlive<TipsViewModel>(*this, m_alive, [](TipsViewModel &model) {
        model.loadTips();
        model.showRandomTip();
        emit model.currentTipChanged();
    }));
}

// Texts are looked up at load time, so a new language shows only after another load. Tips get new
// ids each time, so an id kept from an earlier load matches nothing in the new list. The tip on
// show is not touched.
void TipsViewModel::loadTips()
{
    m_tips.clear();
    QList<TipModel> tips;
    // The 9 is three quote kinds times three requests in appendQuoteTips, which makes room for 49
    // tips; change it together with that loop.
    tips.reserve(qsizetype(kBuiltInTips.size()) + 9);
    for (const BuiltInTip &builtIn : kBuiltInTips) {
        const QString key = builtIn.key.toString();
        // For "tips.life.workspace" the text comes from that key, the detail from
        // "tips.life.workspace.detail", and the title from "tips.category." plus the category's
        // raw value.
        tips.append(TipModel{QUuid::createUuid(), LanguageManager::localizedString(key), builtIn.category,
            now(), emoji(builtIn.category),
            LanguageManager::localizedString(QStringLiteral("tips.category.") % rawValue(builtIn.category)),
            LanguageManager::localizedString(key % QStringLiteral(".detail"))});
    }
    m_tips = std::move(tips);
    // Has to follow the move, which replaces the whole of m_tips and would discard quotes added
    // before it.
    appendQuoteTips();
}

// Adds to the list without clearing it, so a second call without loadTips would add up to nine
// more.
void TipsViewModel::appendQuoteTips()
{
    for (const QuoteKind kind : {QuoteKind::investment, QuoteKind::wisdom, QuoteKind::healing}) {
        for (int request = 0; request < 3; ++request) {
            // Requests are independent and nothing is compared, so a quote may occur twice; one
            // with empty text is skipped, and the list is then shorter.
            const Quote quote = m_quoteManager.randomQuote(kind);
            if (!quote.text.isEmpty())
                m_tips.append(quoteTip(kind, quote));
        }
    }
}

void TipsViewModel::showRandomTip()
{
    const double moment = now();
    // The list is empty when this is called before the queued first load. Loading here also keeps
    // the bound below above zero; with 49 tips the index runs from 0 to 48.
    if (m_tips.isEmpty())
        loadTips();
    const TipModel &picked
        = m_tips.at(qsizetype(QRandomGenerator::global()->bounded(quint32(m_tips.size()))));
    // Works on a copy, so the catalogue entry keeps its own date while the tip on show gets the
    // time of the pick.
    TipModel tip = picked;
    tip.date = moment;
    tip.emoji = emoji(tip.category);
    // Assigned before the signal, since listeners read the property back as soon as they hear it.
    m_currentTip = std::move(tip);
    emit currentTipChanged();
    Platform::current().userDefaults().setData(currentTipKey, encodeTip(m_currentTip));
}

QColor TipsViewModel::categoryColor(const QString &category, int revision) const
{
    // The value is not used in the result. A QML binding that passes it is evaluated again when
    // the revision changes, and so picks up the new colour.
    Q_UNUSED(revision);
    // An unknown category name gets the mindfulness colour instead of failing.
    const std::optional<TipCategory> parsed = tipCategoryFromRawValue(category);
    return resolvedColor(color(parsed.value_or(TipCategory::mindfulness)));
}
