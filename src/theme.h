// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>
#include <optional>

class SettingsProvider;

// The colour roles every screen colours itself by, never by fixed colours.
class AppPalette {
    Q_GADGET
    QML_VALUE_TYPE(appPalette)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor muted MEMBER muted CONSTANT)
    Q_PROPERTY(QColor faint MEMBER faint CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    // Text on an `accent` button: white on light, near-black on dark.
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    // What is chosen or current (the selected side item, today's column, a chosen chip) is drawn
    // on `selection` with its text in `onSelection`: a pale teal on light, a deep one on dark.
    Q_PROPERTY(QColor selection MEMBER selection CONSTANT)
    Q_PROPERTY(QColor onSelection MEMBER onSelection CONSTANT)

public:
    QColor background;
    QColor surface;
    QColor border;
    QColor text;
    QColor muted;
    QColor faint;
    QColor accent;
    QColor onAccent;
    QColor selection;
    QColor onSelection;

    static AppPalette light();
    static AppPalette dark();

    // Every role interpolated between this palette (t = 0) and `other` (t = 1); this palette
    // unchanged when there is no other.
    AppPalette lerp(const std::optional<AppPalette>& other, double t) const;

    friend bool operator==(const AppPalette&, const AppPalette&) = default;
};

// The app's look: the palette of the current theme, switched between light and dark with a short
// animation whenever the theme choice (or, when following it, the desktop) changes.
class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppPalette palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(QStringList groupColors READ groupColors CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QString domainSuffix READ domainSuffix CONSTANT)

public:
    static constexpr int switchDurationMs = 200;

    // Without settings the theme stays light.
    explicit Theme(SettingsProvider* settings = nullptr, QObject* parent = nullptr);

    AppPalette palette() const { return m_palette; }
    bool isDark() const { return m_dark; }
    // The colours offered for a new group; the first is a group's default.
    static QStringList groupColors();
    static QString fontFamily() { return QStringLiteral("Roboto"); }
    static QString iconFontFamily() { return QStringLiteral("Material Icons"); }
    // Shown after the word "brenu" in the brand mark, e.g. ".app".
    static QString domainSuffix();

    // The desktop's own preference, judged by the brightness of its window colour.
    static bool systemPrefersDark();

    // Registers the bundled Roboto and Material Icons fonts, once per process; on any thread.
    static void addBundledFonts();
    // The same, and makes Roboto the application's default font.
    static void loadBundledFonts();

signals:
    void paletteChanged();
    void darkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void setProgress(double darkness);

    SettingsProvider* m_settings;
    bool m_dark = false;
    double m_darkness = 0; // 0 is the light palette, 1 the dark one
    AppPalette m_palette = AppPalette::light();
    QVariantAnimation m_switch;
};

// Sets up, one at a time, the faces the task list is drawn with, on the thread that draws it. A
// face costs a millisecond or two the first time (fontconfig weighs it against every installed
// font); set up while this thread would otherwise wait, the first screen finds them ready. A face
// missing from the list costs only that time later. Call after the bundled fonts are loaded.
class FontWarmUp {
public:
    // Sets up the next face; false once all are.
    bool warmNext();

private:
    int m_next = 0;
};
