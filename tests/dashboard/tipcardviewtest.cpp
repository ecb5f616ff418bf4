// The tip card in a real window: the placeholder, the detail under the content, a long text
// that scrolls inside its area while the title and the capsule stay in place, and the card's
// height at each scale.

#include "dashboard/tipmodel.h"
#include "dashboard/tipsviewmodel.h"
#include "language/languagemanager.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "theme/color.h"
#include "theme/systemcolors.h"
#include "uitest.h"

#include <QFontInfo>
#include <QQuickItem>
#include <QTest>
#include <QWheelEvent>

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
    void textAreaShowsWholeLines_data();
    void quoteTitlesKeepTheChineseFace_data();
    void quoteTitlesKeepTheChineseFace();
    void textAreaShowsWholeLines();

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

void TipCardViewTest::textAreaShowsWholeLines_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("detail");
    const QString sentence = u"A long sentence that goes on. "_qs;
    QTest::newRow("long content, 1.0")
        << 1.0 << sentence.repeated(12) << u"—— 苏轼《定风波·莫听穿林打叶声》"_qs;
    QTest::newRow("long content, 1.3")
        << 1.3 << sentence.repeated(12) << u"—— 苏轼《定风波·莫听穿林打叶声》"_qs;
    QTest::newRow("long detail, 1.15") << 1.15 << sentence.repeated(3) << sentence.repeated(8);
}

// Where the text area's bottom edge lies, a line of the text ends (or the text itself): no line
// is shown cut in half, at rest and after a scroll.
void TipCardViewTest::textAreaShowsWholeLines()
{
    QFETCH(qreal, scale);
    QFETCH(QString, content);
    QFETCH(QString, detail);
    auto scene = load(tip(content, detail), scale);
    QVERIFY2(scene->ready(), qPrintable(scene->errors()));
    QQuickItem *area = scene->item(u"tipTextArea"_qs);
    QQuickItem *text = scene->item(u"tipContent"_qs);
    QQuickItem *more = scene->item(u"tipDetail"_qs);
    QVERIFY(area && text && more);
    QVERIFY(area->property("contentHeight").toReal() > area->height());
    // The ends of the lines, in the area's content.
    QList<qreal> ends;
    for (QQuickItem *lines : {text, more}) {
        const qreal top
            = lines->mapToItem(area->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y()
            + lines->property("topPadding").toReal();
        for (int line = 1; line <= lines->property("lineCount").toInt(); ++line)
            ends.append(top + line * lines->property("lineHeight").toReal());
    }
    ends.append(area->property("contentHeight").toReal());
    const auto bottomIsALineEnd = [&] {
        const qreal bottom = area->property("contentY").toReal() + area->height();
        for (const qreal end : ends)
            if (qAbs(end - bottom) < 0.6)
                return true;
        qWarning() << "bottom at" << bottom << "line ends" << ends;
        return false;
    };
    QVERIFY(bottomIsALineEnd());

    // A turn of the wheel over the text, as a hand gives it.
    const QPointF at = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));
    QWheelEvent wheel(at, scene->view().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(&scene->view(), &wheel);
    QTRY_VERIFY(area->property("contentY").toReal() > 0 && !area->property("moving").toBool());
    scene->settle(100);
    QVERIFY(bottomIsALineEnd());
}

void TipCardViewTest::quoteTitlesKeepTheChineseFace_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tipFace");
    QTest::newRow("Japanese") << u"ja"_qs << u"Noto Sans CJK JP"_qs;
    QTest::newRow("English") << u"en"_qs << u"Noto Sans"_qs;
}

// A quote tip's title is fixed Chinese text: drawn in the Simplified Chinese face whatever the
// interface language, while a tip's own title takes the interface language's.
void TipCardViewTest::quoteTitlesKeepTheChineseFace()
{
    QFETCH(QString, language);
    QFETCH(QString, tipFace);
    m_sim->simDefaults().setString(u"selectedLanguage"_qs, language);
    LanguageManager::shared().applyLanguage();
    m_sim->simQueue().runUntilIdle();
    TipsViewModel tips;
    tips.loadTips();
    const auto quote = std::find_if(tips.tips().cbegin(), tips.tips().cend(),
        [](const TipModel &tip) { return tip.title == u"投资智慧"_qs; });
    QVERIFY(quote != tips.tips().cend());
    const auto faceOfTitle = [this](const TipModel &shown) {
        auto scene = load(shown);
        QQuickItem *title = scene->item(u"tipTitle"_qs);
        return title ? QFontInfo(title->property("font").value<QFont>()).family() : QString();
    };
    QCOMPARE(faceOfTitle(*quote), u"Noto Sans CJK SC"_qs);
    QCOMPARE(faceOfTitle(tips.tips().first()), tipFace);
}

QTEST_MAIN(TipCardViewTest)
#include "tipcardviewtest.moc"
