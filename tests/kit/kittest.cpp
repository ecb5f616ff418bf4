// The QML module as the screens meet it: shared services as singletons, view models that QML
// cannot make, texts that follow the language and symbols that the icon font can draw.

#include "uitest.h"

#include "devices/keyboardviewmodel.h"
#include "kit/emojitext.h"
#include "kit/gradientpaint.h"
#include "kit/renderchoice.h"
#include "kit/roundedshadow.h"
#include "kit/symbols.h"
#include "language/languagemanager.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "theme/thememanager.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// Compiles the QML text and makes its root object, which the caller owns and has to destroy before
// the engine. A null result means that the text did not compile or could not be instantiated;
// `errors`, when given, then holds the reason.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &qml, QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    // The text comes from memory; the URL is the base for relative paths in it and the place that
    // error messages name.
    component.setData(qml, QUrl(QStringLiteral("qrc:/kittest/Inline.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    return object;
}

// The number of glyphs the text shapes to in `font`.
int glyphCount(const QFont &font, const QString &text)
{
    // Shaping happens between beginLayout and endLayout, and without a line there would be no
    // glyph runs to count.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int count = 0;
    // One text can be split over several runs, so their sizes are added up.
    for (const QGlyphRun &run : layout.glyphRuns())
        count += int(run.glyphIndexes().size());
    return count;
}

// Reads the count out of the `counter` object that the QML text declares. A missing property or
// field reads as 0, so callers compare with an earlier reading.
int evaluations(const QObject &object)
{
    return object.property("counter").toMap().value(QStringLiteral("evaluations")).toInt();
}

} // namespace

class KitTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void singletonsAreTheSharedInstances();
    void textBindingRunsOncePerLanguageChange();
    void viewModelsCannotBeMadeInQml();
    void paletteFollowsThemeAndAppearance();
    void sheetDismissalClearsTheFlagOnce_data();
    void sheetDismissalClearsTheFlagOnce();
    void everySymbolIsDrawnByTheFont();
    void everySymbolUsedInQmlIsMapped();
    void symbolIconShowsWhatItsNameGives_data();
    void symbolIconShowsWhatItsNameGives();
    void emojiPictureIsMadeOnce();
    void roundedShadowPictureIsTheBlurredShape();
    void glyphShadowIsTheBlurredGlyph();
    void gradientPaintDrawsItsShape_data();
    void gradientPaintDrawsItsShape();
    void hiddenGradientHoldsNoPicture();
    void softwareRendererWithoutAGpu_data();
    void softwareRendererWithoutAGpu();
    void endlessMotionGoesBackAndForth_data();
    void endlessMotionGoesBackAndForth();

private:
    // Not owned: it points at the platform that install() returned for the current test.
    SimPlatform *m_sim = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
};

// Runs before each test function and each data row. The old engine goes before the platform is
// installed again, so no engine lives across that change.
void KitTest::init()
{
    m_engine.reset();
    m_sim = &SimPlatform::install();
    m_engine = std::make_unique<QQmlEngine>();
    // Makes `import Tarnello` in the inline texts find the module among the program's resources.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void KitTest::singletonsAreTheSharedInstances()
{
    auto object = create(*m_engine, R"(
        import QtQml
        import Tarnello
        QtObject {
            property QtObject language: LanguageManager
            property QtObject theme: ThemeManager
        })");
    QVERIFY(object);
    QCOMPARE(object->property("language").value<QObject *>(), &LanguageManager::shared());
    QCOMPARE(object->property("theme").value<QObject *>(), &ThemeManager::shared());
    // QML holds them without owning them: the engine going away leaves them alive.
    object.reset();
    m_engine.reset();
    QCOMPARE(LanguageManager::shared().selectedLanguage(), QStringLiteral("system"));
}

void KitTest::textBindingRunsOncePerLanguageChange()
{
    auto object = create(*m_engine, R"(
        import QtQuick
        import Tarnello
        Text {
            // Counted outside the bindings' reach: the fields of a var are not dependencies.
            property var counter: ({ evaluations: 0 })
            text: { ++counter.evaluations; return LanguageManager.text("bluetooth.state.connected", LanguageManager.revision) }
        })");
    QVERIFY(object);
    m_sim->simQueue().runUntilIdle(); // the manager's own first application
    // The binding has run at creation and may have run again in that first application, so only
    // the difference from here on is checked.
    const int before = evaluations(*object);

    LanguageManager &manager = LanguageManager::shared();
    manager.setSelectedLanguage(QStringLiteral("ja"));
    // Storing the choice does not announce it. applyLanguage queues a block, and the revision
    // moves when the queue runs it.
    manager.applyLanguage();
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(evaluations(*object), before + 1);
    QCOMPARE(object->property("text").toString(),
        LanguageManager::localizedString(QStringLiteral("bluetooth.state.connected")));

    // A second change must add exactly one more run, and a fixed English text shows that the
    // lookup used the new language.
    manager.setSelectedLanguage(QStringLiteral("en"));
    manager.applyLanguage();
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(evaluations(*object), before + 2);
    QCOMPARE(object->property("text").toString(), QStringLiteral("Connected"));

    // Nothing else re-runs it: not a theme change, not a queue turn.
    ThemeManager::shared().setCurrentTheme(Theme::dark);
    // Gives anything that the theme change may have queued its chance to run before the count is
    // read.
    m_sim->simQueue().runUntilIdle();
    QCOMPARE(evaluations(*object), before + 2);
}

void KitTest::viewModelsCannotBeMadeInQml()
{
    const QByteArray types[] = {"ShortcutViewModel", "KeyboardViewModel"};
    for (const QByteArray &type : types) {
        QString errors;
        auto object = create(*m_engine, "import Tarnello\n" + type + " {}\n", &errors);
        QVERIFY2(!object, type.constData());
        // A null object alone would also come from a misspelt type or a failed import; the message
        // shows that the type is known and refused.
        QVERIFY2(errors.contains(QStringLiteral("main window owns")), qPrintable(errors));
    }
}

void KitTest::paletteFollowsThemeAndAppearance()
{
    QString errors;
    auto object = create(*m_engine, R"(
        import QtQuick
        import Tarnello
        QtObject {
            property color text: ThemeColors.textPrimary
            property color window: SystemColors.windowBackground
            property color command: ThemeColors.keyBackground("Command", ThemeColors.revision)
        })",
        &errors);
    QVERIFY2(object, qPrintable(errors));
    // The theme is set after the object was made, so the expected colours appear only if the
    // bindings are run again.
    ThemeManager::shared().setCurrentTheme(Theme::dark);
    QCOMPARE(object->property("text").value<QColor>(), QColor(0xF9, 0xFA, 0xFB));
    // The expected opacity is 0.9 × 0.25 = 0.225. QColor keeps alpha as an integer, hence a
    // tolerance and not equality.
    QVERIFY(qAbs(object->property("command").value<QColor>().alphaF() - 0.9 * 0.25) < 0.001);
    ThemeManager::shared().setCurrentTheme(Theme::light);
    QCOMPARE(object->property("text").value<QColor>(), QColor(0x11, 0x18, 0x27));
    const QColor command = object->property("command").value<QColor>();
    // rgb() leaves the alpha out, so the opacity needs its own check below.
    QCOMPARE(command.rgb(), QColor(0x3B, 0x82, 0xF6).rgb());
    QVERIFY(qAbs(command.alphaF() - 0.15) < 0.001);

    // The desktop's appearance moves the standard colours, whatever the theme.
    const QColor lightWindow = object->property("window").value<QColor>();
    m_sim->simAppearance().setDark(true);
    QVERIFY(object->property("window").value<QColor>() != lightWindow);
    // Still the light theme's text colour: the dark desktop must not reach ThemeColors.
    QCOMPARE(object->property("text").value<QColor>(), QColor(0x11, 0x18, 0x27));
}

void KitTest::sheetDismissalClearsTheFlagOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close control") << QStringLiteral("control");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("window manager") << QStringLiteral("close");
}

void KitTest::sheetDismissalClearsTheFlagOnce()
{
    QFETCH(QString, how);
    QString errors;
    auto object = create(*m_engine, R"(
        import QtQuick
        import Tarnello
        Window {
            id: main
            width: 400; height: 300; visible: true
            property bool showSheet: false
            property int clears: 0
            property alias sheet: sheet
            Sheet {
                id: sheet
                transientParent: main
                presented: main.showSheet
                onDismissed: { main.clears++; main.showSheet = false }
                Rectangle {
                    implicitWidth: 220; implicitHeight: 120
                    function closeControl() { sheet.dismiss() }
                }
            }
        })",
        &errors);
    QVERIFY2(object, qPrintable(errors));
    auto *sheet = qvariant_cast<QQuickWindow *>(object->property("sheet"));
    QVERIFY(sheet);

    object->setProperty("showSheet", true);
    QTRY_VERIFY(sheet->isVisible());
    QCOMPARE(sheet->size(), QSize(220, 120)); // sized by its content
    if (how == u"control") {
        QMetaObject::invokeMethod(sheet, "dismiss");
    } else if (how == u"escape") {
        // Under a window manager a new window has the keys only once it is given focus.
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet, Qt::Key_Escape);
    } else {
        sheet->close();
    }
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(object->property("clears").toInt(), 1);
    QCOMPARE(object->property("showSheet").toBool(), false);

    // Presented again and hidden by the presenter: no dismissal of its own.
    object->setProperty("showSheet", true);
    QTRY_VERIFY(sheet->isVisible());
    object->setProperty("showSheet", false);
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(object->property("clears").toInt(), 1);
}

void KitTest::everySymbolIsDrawnByTheFont()
{
    QFont font(Symbols::fontFamily.toString());
    font.setPixelSize(24);
    // QFontInfo tells which font was really matched, while QFont::family() would repeat the name
    // asked for even when a substitute is used.
    QVERIFY2(QFontInfo(font).family() == Symbols::fontFamily,
        "the icon font is missing: install fonts-material-design-icons-iconfont");
    // The name has 16 characters and no ligature, so it shapes to 16 glyphs.
    QCOMPARE(glyphCount(font, QStringLiteral("no_such_ligature")), 16); // the check can fail
    for (const QString &name : Symbols::names()) {
        // A ligature the font knows is one glyph; an unknown one spells its letters.
        QVERIFY2(
            glyphCount(font, Symbols::glyph(name)) == 1, qPrintable(name + u" → " + Symbols::glyph(name)));
    }
}

void KitTest::everySymbolUsedInQmlIsMapped()
{
    // Every symbol named in a QML file of the program: SymbolIcon's `name`, and the `symbol`
    // fields of the screens' tables.
    static const QRegularExpression use(
        QStringLiteral(R"re((?:\bname|\bsymbol|\bicon)\s*:\s*"([a-z0-9]+(?:\.[a-z0-9]+)*)")re"));
    // Collected over the whole scan, so that one run reports every unmapped name.
    QStringList unmapped;
    int seen = 0;
    // QML in a folder outside this list is not scanned.
    for (const char *folder : {"kit", "app", "screens", "dashboard"}) {
        QDirIterator it(QStringLiteral(TARNELLO_SOURCE_DIR "/") + QLatin1String(folder),
            {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // `icon: "a.b"` captures a.b. A value with a capital letter, or one that starts with
            // an expression, does not match and goes unchecked.
            for (const QRegularExpressionMatch &match : use.globalMatch(text)) {
                ++seen;
                if (Symbols::glyph(match.captured(1)).isEmpty())
                    unmapped.append(it.fileName() + u": " + match.captured(1));
            }
        }
    }
    // Without a single match the test would pass for nothing, as when the folders are not found or
    // the pattern no longer fits.
    QVERIFY(seen > 0);
    QVERIFY2(unmapped.isEmpty(), qPrintable(unmapped.join(u", ")));
}

void KitTest::symbolIconShowsWhatItsNameGives_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("painted");
    QTest::newRow("mapped") << u"keyboard"_qs << false << Symbols::glyph(u"keyboard") << false << false;
    QTest::newRow("mapped, gradient") << u"keyboard"_qs << true << QString() << false << true;
    QTest::newRow("not in the table") << u"no.such.symbol"_qs << false << u"?"_qs << true << false;
    QTest::newRow("not in the table, gradient") << u"no.such.symbol"_qs << true << u"?"_qs << true << false;
    QTest::newRow("no name") << QString() << false << QString() << false << false;
}

// What an icon shows: its glyph, its gradient's painted twin, the magenta frame and question
// mark of a name the table lacks, or nothing without a name. The twin and the frame exist only
// while they show.
void KitTest::symbolIconShowsWhatItsNameGives()
{
    QFETCH(QString, name);
    QFETCH(bool, gradient);
    QFETCH(QString, shownText);
    QFETCH(bool, frame);
    QFETCH(bool, painted);
    QString errors;
    auto object = create(*m_engine,
        QByteArrayLiteral("import QtQuick\nimport Tarnello\nSymbolIcon { size: 20; name: \"") + name.toUtf8()
            + (gradient ? "\"; gradient: [\"red\", \"blue\"] }" : "\" }"),
        &errors);
    QVERIFY2(object, qPrintable(errors));
    auto *icon = qobject_cast<QQuickItem *>(object.get());
    QVERIFY(icon);
    QString text;
    bool frameShown = false;
    bool paintedShown = false;
    for (QQuickItem *child : icon->childItems()) {
        if (child->objectName() == u"symbolGlyph") {
            if (child->isVisible())
                text = child->property("text").toString();
            continue;
        }
        for (QQuickItem *made : child->childItems()) {
            frameShown |= made->objectName() == u"symbolPlaceholderFrame" && made->isVisible();
            paintedShown |= qobject_cast<GradientPaint *>(made) != nullptr && made->isVisible();
        }
    }
    QCOMPARE(text, shownText);
    QCOMPARE(frameShown, frame);
    QCOMPARE(paintedShown, painted);
}

// An emoji is measured as a line of its face and drawn in colour, each picture made once per
// text, size and pixel ratio; an item takes the measure as its size.
void KitTest::emojiPictureIsMadeOnce()
{
    const QString flag = u"\U0001F1EF\U0001F1F5"_qs;
    QFont font(EmojiText::family.toString());
    font.setPixelSize(20);
    const QFontMetricsF metrics(font);
    const QSizeF size = EmojiText::measure(flag, 20);
    QCOMPARE(size, QSizeF(std::ceil(metrics.horizontalAdvance(flag)), std::ceil(metrics.height())));
    QVERIFY(size.width() > 10);

    const QImage picture = EmojiText::picture(flag, 20, 1);
    QCOMPARE(picture.size(), size.toSize());
    // The flag's white and red, not one flat colour.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) == 255)
                colours.insert(pixel);
        }
    }
    QVERIFY2(colours.size() > 2, qPrintable(QString::number(colours.size())));
    QCOMPARE(EmojiText::picture(flag, 20, 1).cacheKey(), picture.cacheKey());
    const QImage sharp = EmojiText::picture(flag, 20, 2);
    QCOMPARE(sharp.size(), size.toSize() * 2);
    QCOMPARE(sharp.deviceIndependentSize(), size);
    QVERIFY(EmojiText::picture(QString(), 20, 1).isNull());

    auto item
        = create(*m_engine, "import Tarnello\nEmojiText { text: \"\U0001F1EF\U0001F1F5\"; pixelSize: 20 }");
    QVERIFY(item);
    QCOMPARE(
        QSizeF(item->property("implicitWidth").toReal(), item->property("implicitHeight").toReal()), size);
}

// The stretched picture of a shadow: the shape's colour inside, fading to nothing beyond the
// blur's reach, the same along each edge's middle, so stretching its middle row and column
// draws any size.
void KitTest::roundedShadowPictureIsTheBlurredShape()
{
    const QRgb colour = qRgba(20, 40, 60, 128);
    const RoundedShadow::Picture picture = RoundedShadow::picture(12, 8, colour);
    const QImage &image = picture.image;
    QCOMPARE(image.width(), 2 * picture.border + 1);
    QCOMPARE(image.height(), image.width());
    const int middle = picture.border;
    const QRgb inside = reinterpret_cast<const QRgb *>(image.constScanLine(middle))[middle];
    QCOMPARE(qAlpha(inside), 128);
    QCOMPARE(inside, qPremultiply(colour));
    const auto alphaAt = [&image](int x, int y) { return qAlpha(image.pixel(x, y)); };
    QCOMPARE(alphaAt(0, 0), 0);
    QCOMPARE(alphaAt(0, middle), 0);
    // Fading out across an edge, never back in.
    for (int x = 1; x <= middle; ++x)
        QVERIFY2(alphaAt(x, middle) >= alphaAt(x - 1, middle), qPrintable(QString::number(x)));
    // The corner's bend does not reach the middle row and column.
    for (int y = 0; y < image.height(); ++y)
        QCOMPARE(alphaAt(middle - 1, y), alphaAt(middle, y));
    // Made once per radius, blur and colour.
    QCOMPARE(RoundedShadow::picture(12, 8, colour).image.cacheKey(), image.cacheKey());
}

// A symbol's shadow: its glyph blurred in the shadow's colour, centred in the box, with the
// blur's reach around it.
void KitTest::glyphShadowIsTheBlurredGlyph()
{
    QFont font(Symbols::fontFamily.toString());
    font.setPixelSize(40);
    const QString glyph = Symbols::glyph(u"shield.fill");
    QVERIFY(!glyph.isEmpty());
    const QRgb colour = qRgba(0, 0, 255, 200);
    const RoundedShadow::Picture picture
        = RoundedShadow::glyphPicture(glyph, font, QSize(50, 50), 10, colour);
    const QImage &image = picture.image;
    QCOMPARE(image.size(), QSize(50 + 2 * picture.reach, 50 + 2 * picture.reach));
    const auto alphaAt = [&image](int x, int y) { return qAlpha(image.pixel(x, y)); };
    QVERIFY(alphaAt(image.width() / 2, image.height() / 2) > 100);
    QCOMPARE(alphaAt(0, 0), 0);
    QCOMPARE(alphaAt(image.width() - 1, image.height() - 1), 0);
    // Blurred: a wide band of partial cover around the glyph, where a sharp glyph has a
    // one-pixel edge.
    int partial = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            partial += alphaAt(x, y) > 10 && alphaAt(x, y) < 190 ? 1 : 0;
    }
    QVERIFY2(partial > 1000, qPrintable(QString::number(partial)));
    QCOMPARE(RoundedShadow::glyphPicture(glyph, font, QSize(50, 50), 10, colour).image.cacheKey(),
        image.cacheKey());
}

void KitTest::gradientPaintDrawsItsShape_data()
{
    QTest::addColumn<QVariantMap>("properties");
    // Points of the 100 x 60 item and the colour each must show (transparent: nothing drawn).
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours");
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor clear(0, 0, 0, 0);
    const QVariantList redToBlue{red, blue};
    QTest::newRow("box, left to right")
        << QVariantMap{{u"colors"_qs, redToBlue}, {u"end"_qs, QPointF(100, 0)}}
        << QList<QPoint>{{1, 30}, {98, 30}} << QList<QColor>{red, blue};
    QTest::newRow("box, rounded corners stay clear")
        << QVariantMap{{u"colors"_qs, QVariantList{red}}, {u"radius"_qs, 20}}
        << QList<QPoint>{{0, 0}, {99, 59}, {50, 30}} << QList<QColor>{clear, clear, red};
    QTest::newRow("outline, the middle stays clear")
        << QVariantMap{{u"shape"_qs, int(GradientPaint::Shape::Outline)}, {u"colors"_qs, QVariantList{blue}},
               {u"lineWidth"_qs, 4}}
        << QList<QPoint>{{1, 30}, {50, 1}, {50, 30}} << QList<QColor>{blue, blue, clear};
    QTest::newRow("radial, clear from its radius out")
        << QVariantMap{{u"radial"_qs, true}, {u"colors"_qs, QVariantList{red, clear}},
               {u"horizontalRadius"_qs, 20}, {u"verticalRadius"_qs, 20}}
        << QList<QPoint>{{50, 30}, {75, 30}, {0, 0}} << QList<QColor>{red, clear, clear};
    QTest::newRow("positions hold a colour before fading")
        << QVariantMap{{u"colors"_qs, QVariantList{red, red, blue}},
               {u"positions"_qs, QVariantList{0, 0.5, 1}}, {u"end"_qs, QPointF(100, 0)}}
        << QList<QPoint>{{45, 30}, {99, 30}} << QList<QColor>{red, blue};
    QTest::newRow("label fills its glyph") << QVariantMap{{u"shape"_qs, int(GradientPaint::Shape::Label)},
        {u"colors"_qs, QVariantList{red}}, {u"text"_qs, u"\u25A0"_qs}}
                                           << QList<QPoint>{{50, 30}, {2, 2}} << QList<QColor>{red, clear};
    QTest::newRow("hollow label keeps only its edge")
        << QVariantMap{{u"shape"_qs, int(GradientPaint::Shape::Label)}, {u"colors"_qs, QVariantList{red}},
               {u"text"_qs, u"\u25A0"_qs}, {u"hollowScale"_qs, QSizeF(0.5, 0.5)}}
        << QList<QPoint>{{50, 30}} << QList<QColor>{clear};
    QTest::newRow("blurred box fades inside its reach")
        << QVariantMap{{u"colors"_qs, QVariantList{blue}}, {u"blur"_qs, 6}} << QList<QPoint>{{0, 0}, {50, 30}}
        << QList<QColor>{clear, blue};
}

void KitTest::gradientPaintDrawsItsShape()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);
    GradientPaint paint;
    paint.setSize(QSizeF(100, 60));
    QFont font;
    font.setPixelSize(50);
    paint.setFont(font);
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        QVERIFY2(paint.setProperty(it.key().toUtf8().constData(), it.value()), qPrintable(it.key()));
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paint.paint(&painter);
    }
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QColor seen = image.pixelColor(points[i]);
        const QColor want = colours[i];
        const bool same = want.alpha() == 0
            ? seen.alpha() < 8
            : std::abs(seen.red() - want.red()) < 24 && std::abs(seen.green() - want.green()) < 24
                && std::abs(seen.blue() - want.blue()) < 24 && seen.alpha() > 230;
        QVERIFY2(same,
            qPrintable(
                u"(%1, %2) is %3"_qs.arg(points[i].x()).arg(points[i].y()).arg(seen.name(QColor::HexArgb))));
    }
}

// Qt Quick asks a hidden item for its node too: a hidden gradient makes no picture, a shown
// one its own.
void KitTest::hiddenGradientHoldsNoPicture()
{
    struct Probe : GradientPaint
    {
        QSGNode *node() { return updatePaintNode(nullptr, nullptr); }
    };
    QQuickWindow window;
    window.resize(200, 200);
    Probe paint;
    paint.setParentItem(window.contentItem());
    paint.setSize(QSizeF(100, 5000));
    paint.setColors({QColor(Qt::blue)});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    paint.setVisible(false);
    QCOMPARE(paint.node(), nullptr);
    paint.setVisible(true);
    const std::unique_ptr<QSGNode> shown(paint.node());
    QVERIFY(shown);
}

void KitTest::softwareRendererWithoutAGpu_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("software");
    QTest::newRow("no device node") << QStringList{} << QByteArray() << QByteArray() << true;
    QTest::newRow("a render node") << QStringList{u"renderD128"_qs} << QByteArray() << QByteArray() << false;
    QTest::newRow("a card node") << QStringList{u"card0"_qs} << QByteArray() << QByteArray() << false;
    QTest::newRow("other nodes only") << QStringList{u"by-path"_qs} << QByteArray() << QByteArray() << true;
    QTest::newRow("the user's renderer wins")
        << QStringList{} << QByteArray("QT_QUICK_BACKEND") << QByteArray("rhi") << false;
    QTest::newRow("the user's graphics API wins")
        << QStringList{} << QByteArray("QSG_RHI_BACKEND") << QByteArray("opengl") << false;
    QTest::newRow("Mesa told to draw on the processor")
        << QStringList{u"renderD128"_qs} << QByteArray("LIBGL_ALWAYS_SOFTWARE") << QByteArray("1") << true;
}

void KitTest::softwareRendererWithoutAGpu()
{
    QFETCH(QStringList, nodes);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, software);
    QTemporaryDir dri;
    QVERIFY(dri.isValid());
    for (const QString &node : nodes) {
        QFile file(dri.filePath(node));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QList<QByteArray> variables{"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "LIBGL_ALWAYS_SOFTWARE"};
    QHash<QByteArray, QByteArray> saved;
    for (const QByteArray &name : variables) {
        if (qEnvironmentVariableIsSet(name.constData()))
            saved.insert(name, qgetenv(name.constData()));
        qunsetenv(name.constData());
    }
    if (!variable.isEmpty())
        qputenv(variable.constData(), value);
    const bool answer = RenderChoice::wantsSoftware(dri.path());
    for (const QByteArray &name : variables) {
        if (saved.contains(name))
            qputenv(name.constData(), saved.value(name));
        else
            qunsetenv(name.constData());
    }
    QCOMPARE(answer, software);
}

QTEST_MAIN(KitTest)
void KitTest::endlessMotionGoesBackAndForth_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<bool>("bezier");
    QTest::addColumn<double>("value");
    // A swing from -10 to 10, 3 s each way, eased in and out quadratically.
    QTest::newRow("start") << 0.0 << false << -10.0;
    QTest::newRow("before its start, at rest") << -0.5 << false << -10.0;
    QTest::newRow("a quarter of the way, eased in") << 0.75 << false << -7.5;
    QTest::newRow("half way") << 1.5 << false << 0.0;
    QTest::newRow("three quarters, eased out") << 2.25 << false << 7.5;
    QTest::newRow("the far end") << 3.0 << false << 10.0;
    QTest::newRow("on its way back") << 3.75 << false << 7.5;
    QTest::newRow("back at the start") << 6.0 << false << -10.0;
    QTest::newRow("a later round, as the first") << 60.75 << false << -7.5;
    // The same by the ease-in-out Bezier curve [0.42, 0, 0.58, 1]: slower out of the ends.
    QTest::newRow("bezier: start") << 0.0 << true << -10.0;
    QTest::newRow("bezier: a tenth of the way") << 0.3 << true << -9.6056;
    QTest::newRow("bezier: a quarter of the way") << 0.75 << true << -7.4168;
    QTest::newRow("bezier: half way") << 1.5 << true << 0.0;
    QTest::newRow("bezier: three quarters") << 2.25 << true << 7.4168;
    QTest::newRow("bezier: the far end") << 3.0 << true << 10.0;
    QTest::newRow("bezier: on its way back") << 3.75 << true << 7.4168;
    QTest::newRow("bezier: a later round, as the first") << 60.75 << true << -7.4168;
}

void KitTest::endlessMotionGoesBackAndForth()
{
    QFETCH(double, time);
    QFETCH(bool, bezier);
    QFETCH(double, value);
    auto object = create(*m_engine,
        QByteArray(R"(
        import QtQuick
        import Tarnello
        QtObject { readonly property real value: Curves.backAndForth()")
            + QByteArray::number(time) + ", 3, -10, 10, "
            + (bezier ? "Easing.BezierSpline" : "Easing.InOutQuad") + ") }");
    QVERIFY(object);
    const double got = object->property("value").toDouble();
    QVERIFY2(std::abs(got - value) < 1e-3, qPrintable(QString::number(got)));
}

#include "kittest.moc"
