// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "theme.h"

#include "config.h"
#include "platform/log_categories.h"
#include "providers/settings_provider.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <iterator>
#include <mutex>

namespace {

// Picks the app's colours and prepares its fonts. follow() settles on light or dark from the theme
// mode or the desktop's window colour, and m_switch then carries m_darkness towards 0 or 1. Each
// animation value goes through setProgress(), which blends the two fixed palettes and signals a
// change. Fonts take a separate path: addBundledFonts() registers the files, loadBundledFonts()
// adds the default font, and FontWarmUp then measures one face per call.
QColor lerpColor(const QColor& from, const QColor& to, double t) {
    // Rounded per channel, then clamped so that a t outside 0 to 1 still gives a valid colour:
    // from 246 to 11 at t = 0.5 is 128.5, which becomes 129.
    const auto channel = [t](int a, int b) { return qBound(0, qRound(a + (b - a) * t), 255); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

} // namespace

AppPalette AppPalette::light() {
    // The values are positional and follow the declaration order in AppPalette, from background to
    // onSelection; reordering the members there silently swaps colours here, in dark() and in
    // lerp().
    return {QColor(0xF6, 0xF7, 0xFB), QColor(0xFF, 0xFF, 0xFF), QColor(0xE7, 0xE9, 0xF0),
            QColor(0x0F, 0x12, 0x22), QColor(0x6B, 0x72, 0x80), QColor(0x9A, 0xA1, 0xAD),
            QColor(0x0D, 0x94, 0x88), QColor(0xFF, 0xFF, 0xFF), QColor(0xF0, 0xFD, 0xFA),
            QColor(0x0F, 0x76, 0x6E)};
}

AppPalette AppPalette::dark() {
    return {QColor(0x0B, 0x0D, 0x12), QColor(0x14, 0x16, 0x1C), QColor(0x26, 0x2A, 0x33),
            QColor(0xF3, 0xF4, 0xF6), QColor(0x9A, 0xA1, 0xAD), QColor(0x6B, 0x72, 0x80),
            QColor(0x2D, 0xD4, 0xBF), QColor(0x0B, 0x0D, 0x12), QColor(0x14, 0x33, 0x35),
            QColor(0x5E, 0xEA, 0xD4)};
}

AppPalette AppPalette::lerp(const std::optional<AppPalette>& other, double t) const {
    if (!other)
        return *this;
    return {lerpColor(background, other->background, t), lerpColor(surface, other->surface, t),
            lerpColor(border, other->border, t),         lerpColor(text, other->text, t),
            lerpColor(muted, other->muted, t),           lerpColor(faint, other->faint, t),
            lerpColor(accent, other->accent, t),         lerpColor(onAccent, other->onAccent, t),
            lerpColor(selection, other->selection, t),   lerpColor(onSelection, other->onSelection, t)};
}

Theme::Theme(SettingsProvider* settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {
    m_switch.setDuration(switchDurationMs);
    m_switch.setEasingCurve(QEasingCurve::Linear);
    connect(&m_switch, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    if (m_settings)
        connect(m_settings, &SettingsProvider::changed, this, &Theme::follow);
    if (qApp)
        qApp->installEventFilter(this);
    // The first frame already shows the right theme: only later switches are animated.
    follow();
    // follow() has started the animation if the theme is dark, so it is stopped and its end value
    // set directly. Without this a dark start would fade in from light.
    m_switch.stop();
    setProgress(m_dark ? 1.0 : 0.0);
}

QStringList Theme::groupColors() {
    return {QStringLiteral("#14b8a6"), QStringLiteral("#10b981"), QStringLiteral("#f59e0b"),
            QStringLiteral("#f43f5e"), QStringLiteral("#0ea5e9"), QStringLiteral("#a855f7")};
}

QString Theme::domainSuffix() {
    return AppConfig::domainSuffix();
}

bool Theme::systemPrefersDark() {
    if (!qApp)
        return false;
    // Lightness is the mean of the largest and smallest channel, 0 to 255: a window of (38, 42,
    // 51) gives 44 and counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Theme::addBundledFonts() {
    static std::once_flag added;
    // A second thread calling at the same time waits until the fonts are in. A file that fails to
    // load is logged and not tried again, because the lambda still returns normally.
    std::call_once(added, [] {
        const QStringList files = {
            QStringLiteral(":/fonts/Roboto-Regular.ttf"), QStringLiteral(":/fonts/Roboto-Medium.ttf"),
            QStringLiteral(":/fonts/Roboto-Bold.ttf"), QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")};
        for (const QString& file : files) {
            if (QFontDatabase::addApplicationFont(file) < 0)
                qCDebug(lcApp).noquote() << "Could not load font" << file;
        }
    });
}

namespace {

struct Face {
    bool icons;
    QFont::Weight weight;
    int pixelSize;
};

// The list screen's faces: titles, facts, counts, the side panel and the header, and its icons.
constexpr Face listFaces[] = {
    {false, QFont::Normal, 14},    {false, QFont::Normal, 13},    {false, QFont::Normal, 12},
    {false, QFont::Normal, 11},    {false, QFont::DemiBold, 15},  {false, QFont::DemiBold, 14},
    {false, QFont::DemiBold, 13},  {false, QFont::DemiBold, 12},  {false, QFont::Bold, 18},
    {false, QFont::Bold, 17},      {false, QFont::Bold, 14},      {false, QFont::Bold, 13},
    {false, QFont::Bold, 12},      {false, QFont::Bold, 11},      {false, QFont::ExtraBold, 26},
    {false, QFont::ExtraBold, 20}, {false, QFont::ExtraBold, 14}, {true, QFont::Normal, 14},
    {true, QFont::Normal, 16},     {true, QFont::Normal, 18},     {true, QFont::Normal, 20},
    {true, QFont::Normal, 22},     {true, QFont::Normal, 28},
};

} // namespace

// The call that sets up the last face still returns true; only the one after it returns false, and
// so does every later one.
bool FontWarmUp::warmNext() {
    if (m_next >= int(std::size(listFaces)))
        return false;
    const Face& face = listFaces[m_next++];
    QFont font(face.icons ? Theme::iconFontFamily() : Theme::fontFamily());
    font.setPixelSize(face.pixelSize);
    font.setWeight(face.weight);
    // Measuring a word sets up the face and shapes Latin text with it, as a first title would.
    QFontMetricsF(font).horizontalAdvance(face.icons ? QStringLiteral("\ue5cc") : QStringLiteral("brenu"));
    return true;
}

void Theme::loadBundledFonts() {
    addBundledFonts();
    QFont font(fontFamily());
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

bool Theme::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees the events of other objects too, so the receiver is
    // checked as well as the type.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp)
        follow();
    return QObject::eventFilter(watched, event);
}

void Theme::follow() {
    bool dark = false;
    switch (m_settings ? m_settings->themeMode() : SettingsProvider::ThemeMode::Light) {
    case SettingsProvider::ThemeMode::Light:
        dark = false;
        break;
    case SettingsProvider::ThemeMode::Dark:
        dark = true;
        break;
    case SettingsProvider::ThemeMode::System:
        dark = systemPrefersDark();
        break;
    }
    // The settings signal may come for a choice that leaves the darkness as it is; a running
    // switch then goes on undisturbed.
    if (dark == m_dark)
        return;
    // The flag flips at once, while the palette catches up over the animation.
    m_dark = dark;
    emit darkChanged();
    // From wherever a running switch has got to, so a quick back-and-forth never jumps.
    m_switch.stop();
    m_switch.setStartValue(m_darkness);
    m_switch.setEndValue(dark ? 1.0 : 0.0);
    // The time shrinks with the distance left, which keeps the speed constant: going back to light
    // from 0.25 takes 200 * 0.25 = 50 ms.
    m_switch.setDuration(qMax(1, qRound(switchDurationMs * qAbs((dark ? 1.0 : 0.0) - m_darkness))));
    m_switch.start();
}

void Theme::setProgress(double darkness) {
    m_darkness = darkness;
    const AppPalette next = AppPalette::light().lerp(AppPalette::dark(), darkness);
    // Small steps can round to the same colours, and then no signal is sent. m_darkness is already
    // stored, so a reversed switch still starts from the exact position.
    if (next == m_palette)
        return;
    m_palette = next;
    emit paletteChanged();
}
