#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// What both palettes share: one change signal for every colour, and a revision that counts the
// changes, so a binding that calls a function with a key name (keyColor) can pass it and be
// re-run when the theme or the desktop's appearance changes.
class PaletteBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
public:
    explicit PaletteBase(QObject *parent = nullptr);

    [[nodiscard]] int revision() const { return m_revision; }
    // The desktop's appearance (not the theme).
    [[nodiscard]] bool isDark() const;
    // `color` with its alpha multiplied by `opacity`.
    Q_INVOKABLE QColor withOpacity(const QColor &color, qreal opacity) const;
    // `text` as a text drawn on `background` shows it: as it is where it stands out enough
    // (4.5:1, or 3:1 for large text: 18 px and up, or bold from 14 px), else the nearest shade
    // of its hue that does. A translucent `background` is taken as a tint over the desktop's
    // window background.
    Q_INVOKABLE QColor readable(const QColor &text, const QColor &background, bool large = false) const;

signals:
    void changed();

private:
    void bump();

    int m_revision = 0;
};

// The desktop's standard colours, one table for each appearance; they follow the desktop's
// light or dark appearance and not the theme.
class SystemColorsQml : public PaletteBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SystemColors)
    QML_SINGLETON
    Q_PROPERTY(QColor label READ label NOTIFY changed)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY changed)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY changed)
    Q_PROPERTY(QColor controlBackground READ controlBackground NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor blue READ blue NOTIFY changed)
    Q_PROPERTY(QColor purple READ purple NOTIFY changed)
    Q_PROPERTY(QColor green READ green NOTIFY changed)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY changed)
    Q_PROPERTY(QColor orange READ orange NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor pink READ pink NOTIFY changed)
    Q_PROPERTY(QColor teal READ teal NOTIFY changed)
    Q_PROPERTY(QColor indigo READ indigo NOTIFY changed)
    Q_PROPERTY(QColor gray READ gray NOTIFY changed)
public:
    using PaletteBase::PaletteBase;

    [[nodiscard]] QColor label() const;
    [[nodiscard]] QColor secondaryLabel() const;
    [[nodiscard]] QColor windowBackground() const;
    [[nodiscard]] QColor controlBackground() const;
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] QColor blue() const;
    [[nodiscard]] QColor purple() const;
    [[nodiscard]] QColor green() const;
    [[nodiscard]] QColor yellow() const;
    [[nodiscard]] QColor orange() const;
    [[nodiscard]] QColor red() const;
    [[nodiscard]] QColor pink() const;
    [[nodiscard]] QColor teal() const;
    [[nodiscard]] QColor indigo() const;
    [[nodiscard]] QColor gray() const;
};

// The theme's palette for QML: the same colours as the ThemeColors functions, re-read at every
// change of the theme or of the desktop's appearance.
class ThemeColorsQml : public PaletteBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeColors)
    QML_SINGLETON
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor indigo READ indigo CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor rose READ rose CONSTANT)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY changed)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY changed)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY changed)
    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor indigoAccent READ indigoAccent NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QVariantList purpleGradient READ purpleGradient NOTIFY changed)
    Q_PROPERTY(QVariantList blueGradient READ blueGradient NOTIFY changed)
    Q_PROPERTY(QVariantList indigoGradient READ indigoGradient NOTIFY changed)
    // From the top-leading to the bottom-trailing corner.
    Q_PROPERTY(QVariantList cardBorderGradient READ cardBorderGradient NOTIFY changed)
public:
    using PaletteBase::PaletteBase;

    [[nodiscard]] QColor blue() const;
    [[nodiscard]] QColor amber() const;
    [[nodiscard]] QColor indigo() const;
    [[nodiscard]] QColor purple() const;
    [[nodiscard]] QColor rose() const;
    [[nodiscard]] QColor accentText() const;
    [[nodiscard]] QColor textPrimary() const;
    [[nodiscard]] QColor textSecondary() const;
    [[nodiscard]] QColor windowBackground() const;
    [[nodiscard]] QColor cardBackground() const;
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] QColor indigoAccent() const;
    [[nodiscard]] QColor success() const;
    [[nodiscard]] QColor warning() const;
    [[nodiscard]] QColor shadow() const;
    [[nodiscard]] QVariantList purpleGradient() const;
    [[nodiscard]] QVariantList blueGradient() const;
    [[nodiscard]] QVariantList indigoGradient() const;
    [[nodiscard]] QVariantList cardBorderGradient() const;

    // A key cap's text and background colours; pass `revision` from a binding.
    Q_INVOKABLE QColor keyColor(const QString &keyName, int revision = 0) const;
    Q_INVOKABLE QColor keyBackground(const QString &keyName, int revision = 0) const;
    // Color.fromHex for QML.
    Q_INVOKABLE QColor fromHex(const QString &hex) const;
};

// The fixed spacing steps for QML.
class ThemeMetricsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeMetrics)
    QML_SINGLETON
    Q_PROPERTY(qreal spacingXXS READ spacingXXS CONSTANT)
    Q_PROPERTY(qreal spacingXS READ spacingXS CONSTANT)
    Q_PROPERTY(qreal spacingS READ spacingS CONSTANT)
    Q_PROPERTY(qreal spacingM READ spacingM CONSTANT)
    Q_PROPERTY(qreal spacingL READ spacingL CONSTANT)
    Q_PROPERTY(qreal spacingXL READ spacingXL CONSTANT)
    Q_PROPERTY(qreal sectionSpacing READ sectionSpacing CONSTANT)
public:
    using QObject::QObject;

    [[nodiscard]] qreal spacingXXS() const;
    [[nodiscard]] qreal spacingXS() const;
    [[nodiscard]] qreal spacingS() const;
    [[nodiscard]] qreal spacingM() const;
    [[nodiscard]] qreal spacingL() const;
    [[nodiscard]] qreal spacingXL() const;
    [[nodiscard]] qreal sectionSpacing() const;
};
