// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/in_memory_key_value_store.h"
#include "providers/settings_provider.h"
#include "services/desktop/settings_service.h"
#include "theme.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

// The palette roles and the animated switch between light and dark.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void halfwayIsTheMidpointOfEveryRole();
    void withoutOtherPaletteLerpKeepsThisOne();
    void withoutSettingsTheThemeIsLight();
    void switchAnimatesFromLightToDarkAndBack();
    void selectedAndHighlightedTextIsReadable_data();
    void selectedAndHighlightedTextIsReadable();
};

namespace {

// WCAG 2's contrast ratio of two opaque colours, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel is first turned from its stored sRGB value into linear
    // light, then weighted. The weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestTheme::halfwayIsTheMidpointOfEveryRole() {
    const AppPalette light = AppPalette::light();
    const AppPalette dark = AppPalette::dark();
    const AppPalette half = light.lerp(dark, 0.5);
    // Pairs the blended colour of a role with its two ends. A role added to the palette needs a
    // line here to be checked.
    const QList<QPair<QColor, QPair<QColor, QColor>>> roles = {
        {half.background, {light.background, dark.background}},
        {half.surface, {light.surface, dark.surface}},
        {half.border, {light.border, dark.border}},
        {half.text, {light.text, dark.text}},
        {half.muted, {light.muted, dark.muted}},
        {half.faint, {light.faint, dark.faint}},
        {half.accent, {light.accent, dark.accent}},
        {half.selection, {light.selection, dark.selection}},
        {half.onSelection, {light.onSelection, dark.onSelection}}};
    for (const auto& [mid, ends] : roles) {
        // Half a step is allowed for rounding: between 10 and 13 the midpoint is 11.5, and both 11
        // and 12 pass.
        QVERIFY(qAbs(mid.red() - (ends.first.red() + ends.second.red()) / 2.0) <= 0.5);
        QVERIFY(qAbs(mid.green() - (ends.first.green() + ends.second.green()) / 2.0) <= 0.5);
        QVERIFY(qAbs(mid.blue() - (ends.first.blue() + ends.second.blue()) / 2.0) <= 0.5);
    }
    // At 0 and 1 the ends must come back exactly, without rounding, because the finished switch is
    // compared with == below.
    QCOMPARE(light.lerp(dark, 0), light);
    QCOMPARE(light.lerp(dark, 1), dark);
    // Fixed values tie the two palettes to real colours; the checks above just compare them with
    // each other.
    QCOMPARE(dark.background, QColor(0x0B, 0x0D, 0x12));
    QCOMPARE(light.accent, QColor(0x0D, 0x94, 0x88));
}

void TestTheme::withoutOtherPaletteLerpKeepsThisOne() {
    // With nothing to blend towards, the amount has no effect.
    QCOMPARE(AppPalette::dark().lerp(std::nullopt, 0.7), AppPalette::dark());
}

void TestTheme::withoutSettingsTheThemeIsLight() {
    Theme theme;
    QCOMPARE(theme.palette(), AppPalette::light());
    QVERIFY(!theme.isDark());
}

void TestTheme::switchAnimatesFromLightToDarkAndBack() {
    InMemoryKeyValueStore store;
    // The stored choice must be there before load(), so that the theme starts out light and has
    // something to switch from.
    store.setValue(QStringLiteral("app_theme"), QStringLiteral("light"));
    SettingsService service(&store);
    SettingsProvider settings(&service);
    settings.load();
    Theme theme(&settings);
    QCOMPARE(theme.palette(), AppPalette::light());

    // Attached after the theme is built, so it counts the steps of the switch alone.
    QSignalSpy steps(&theme, &Theme::paletteChanged);
    settings.setAppTheme(AppThemeChoice::Dark);
    // The choice counts as dark at once, while the colours follow later. The next check holds
    // because no events are processed in between.
    QVERIFY(theme.isDark());
    QCOMPARE(theme.palette(), AppPalette::light()); // nothing jumps at once
    QTRY_COMPARE_WITH_TIMEOUT(theme.palette(), AppPalette::dark(), 2000);
    // A direct jump would not give more than two signals.
    QVERIFY2(steps.count() > 2, "the switch goes through in-between palettes");

    settings.setAppTheme(AppThemeChoice::Light);
    QTRY_COMPARE_WITH_TIMEOUT(theme.palette(), AppPalette::light(), 2000);
}

// Every text shown selected or highlighted, in both themes: a field's selected text, the menu's
// highlighted entry, a selected row's title and facts, the count badge of the selected filter.
void TestTheme::selectedAndHighlightedTextIsReadable_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("ground");
    // Adds the same five pairs for both themes, with the theme's name in front so that the row
    // names stay distinct.
    for (const auto& [theme, palette] :
         {std::pair{"light", AppPalette::light()}, std::pair{"dark", AppPalette::dark()}}) {
        const QString name = QString::fromLatin1(theme);
        QTest::newRow(qPrintable(name + ": selected text")) << palette.onSelection << palette.selection;
        QTest::newRow(qPrintable(name + ": selected row's title")) << palette.text << palette.selection;
        QTest::newRow(qPrintable(name + ": selected row's facts")) << palette.muted << palette.selection;
        // The selected filter's badge puts the selection's text colour on the surface colour, not
        // on the selection itself.
        QTest::newRow(qPrintable(name + ": selected filter's count"))
            << palette.onSelection << palette.surface;
        QTest::newRow(qPrintable(name + ": a filter's count")) << palette.muted << palette.background;
    }
}

void TestTheme::selectedAndHighlightedTextIsReadable() {
    QFETCH(QColor, text);
    QFETCH(QColor, ground);
    const double ratio = contrast(text, ground);
    // 4.5 to 1 is WCAG's AA minimum for normal-sized text. The message names both colours and the
    // ratio, such as "#ffffff on #000000: 21.00:1".
    QVERIFY2(
        ratio >= 4.5,
        qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), ground.name()).arg(ratio, 0, 'f', 2)));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
