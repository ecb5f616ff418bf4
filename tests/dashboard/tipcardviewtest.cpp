// The tip card in a real window: the placeholder, the detail under the content, a long text
// that scrolls inside its area while the title and the capsule stay in place, and the card's
// height at each scale.

#include "dashboard/tipmodel.h"
#include "language/languagemanager.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "theme/color.h"
#include "theme/systemcolors.h"
#include "uitest.h"

#include <QQuickItem>
#include <QTest>

class TipCardViewTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_sim = &SimPlatform::install();
        m_sim->simDefaults().setString(u"selectedLanguage"_qs, u"en"_qs);
        (void)LanguageManager::shared();
        m_sim->simQueue().runUntilIdle();
    }

    void placeholderTip();
    void detailStartsBelowTheContent();
    void longTextScrollsInsideItsArea_data();
    void longTextScrollsInsideItsArea();

private:
    std::unique_ptr<UiTest::Scene> load(const TipModel &tip, qreal scale = 1.0)
    {
        return std::make_unique<UiTest::Scene>(*m_sim,
            QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/dashboard/TipCardTestScene.qml")),
            QVariantMap{{u"tip"_qs, tipToVariantMap(tip)}, {u"scaleFactor"_qs, scale}},
            QSize(int(320 * scale), int(320 * scale)));
    }
    static TipModel tip(const QString &content, std::optional<QString> detail = std::nullopt)
    {
        return TipModel{QUuid::createUuid(), content, TipCategory::keyboard, 0, emoji(TipCategory::keyboard),
            u"Title"_qs, std::move(detail)};
    }
    static QRectF rectIn(QQuickItem *item, QQuickItem *in)
    {
        return item->mapRectToItem(in, QRectF(0, 0, item->width(), item->height()));
    }
    SimPlatform *m_sim = nullptr;
};

void TipCardViewTest::placeholderTip()
{
    const TipModel placeholder{QUuid::createUuid(), LanguageManager::localizedString(u"tips.loading"_qs),
        TipCategory::mindfulness, 0, u"🧠"_qs, LanguageManager::localizedString(u"module.daily_tip"_qs),
        std::nullopt};
    auto scene = load(placeholder);
    QVERIFY2(scene->ready(), qPrintable(scene->errors()));
    QCOMPARE(scene->item(u"tipTitle"_qs)->property("text").toString(), u"Daily Tip"_qs);
    // The category's colour, in the shade of its hue that reads on the card.
    const QColor title = scene->item(u"tipTitle"_qs)->property("color").value<QColor>();
    QVERIFY2(std::abs(title.hslHueF() - resolvedColor(NamedColor::teal).hslHueF()) < 0.02,
        qPrintable(title.name()));
    QVERIFY2(Color::contrastRatio(title, SystemColors::windowBackground()) >= 4.5, qPrintable(title.name()));
    QCOMPARE(scene->item(u"tipContent"_qs)->property("text").toString(),
        LanguageManager::localizedString(u"tips.loading"_qs));
    QVERIFY(!scene->item(u"tipDetail"_qs)->isVisible());
    QCOMPARE(
        scene->item(u"tipCategory"_qs)->childItems().last()->childItems().last()->property("text").toString(),
        u"Mindfulness"_qs);
}

void TipCardViewTest::detailStartsBelowTheContent()
{
    auto scene = load(tip(u"Short text."_qs, u"A detail."_qs), 1.15);
    QVERIFY2(scene->ready(), qPrintable(scene->errors()));
    QQuickItem *content = scene->item(u"tipContent"_qs);
    QQuickItem *detail = scene->item(u"tipDetail"_qs);
    QVERIFY(detail->isVisible());
    // 10 of spacing and 4 of the detail's own padding above its text, times the scale.
    QCOMPARE(detail->y() - (content->y() + content->height()), 10 * 1.15);
    QCOMPARE(detail->property("topPadding").toReal(), 4 * 1.15);
}

void TipCardViewTest::longTextScrollsInsideItsArea_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1.0") << 1.0;
    QTest::newRow("1.3") << 1.3;
}

void TipCardViewTest::longTextScrollsInsideItsArea()
{
    QFETCH(qreal, scale);
    auto scene = load(tip(QString(u"A long sentence that goes on. "_qs).repeated(40), u"Detail."_qs), scale);
    QVERIFY2(scene->ready(), qPrintable(scene->errors()));
    QQuickItem *card = scene->item(u"tipCardView"_qs);
    QCOMPARE(card->height(), 300 * scale);
    QQuickItem *area = scene->item(u"tipTextArea"_qs);
    QVERIFY(area->height() <= 180 * scale);
    QVERIFY(area->property("contentHeight").toReal() > area->height());
    // The title and the capsule stay inside the card and clear of the text area.
    const QRectF cardRect(0, 0, card->width(), card->height());
    const QRectF title = rectIn(scene->item(u"tipTitle"_qs), card);
    const QRectF capsule = rectIn(scene->item(u"tipCategory"_qs), card);
    const QRectF text = rectIn(area, card);
    QVERIFY(cardRect.contains(title) && cardRect.contains(capsule));
    QVERIFY(title.bottom() <= text.top());
    QVERIFY(text.bottom() <= capsule.top());
}

QTEST_MAIN(TipCardViewTest)
#include "tipcardviewtest.moc"
