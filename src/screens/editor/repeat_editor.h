// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "todo_editor_repeat.h"

#include "widgets/common/change_announcer.h"
#include <QDate>

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The "Repeat" part of the task form: the chosen preset or the custom rule, and whether the next
// occurrence follows the due date or the day the task was done. A rule that the choices cannot say
// (written elsewhere) is kept as it is until the user picks another.
class RepeatEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the task form")
    Q_PROPERTY(QStringList choices READ choices NOTIFY ruleChanged)
    Q_PROPERTY(int choiceIndex READ choiceIndex NOTIFY ruleChanged)
    Q_PROPERTY(bool repeats READ repeats NOTIFY ruleChanged)
    Q_PROPERTY(bool custom READ custom NOTIFY ruleChanged)
    // The rule in words, as the list will show it; empty for "None".
    Q_PROPERTY(QString summary READ summary NOTIFY ruleChanged)
    Q_PROPERTY(bool fromCompletion READ fromCompletion WRITE setFromCompletion NOTIFY fromChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY customChanged)
    Q_PROPERTY(Unit unit READ unit WRITE setUnit NOTIFY customChanged)
    Q_PROPERTY(QStringList unitLabels READ unitLabels NOTIFY customChanged)
    // Monday first: {day (1 to 7), label ("Mon"), chosen}.
    Q_PROPERTY(QVariantList weekdays READ weekdays NOTIFY customChanged)
    Q_PROPERTY(End end READ end WRITE setEnd NOTIFY customChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY customChanged)
    Q_PROPERTY(QString untilLabel READ untilLabel NOTIFY customChanged)

public:
    // In the order the unit list shows them.
    enum class Unit { Days, Weeks, Months, Years };
    Q_ENUM(Unit)
    // In the order the end list shows them.
    enum class End { Never, AfterCount, OnDate };
    Q_ENUM(End)

    explicit RepeatEditor(QObject* parent = nullptr);

    // Starts from a task's rule text (none when it does not repeat) for a task due on `due`.
    void start(const std::optional<QString>& rule, bool fromCompletion, QDate due);
    // The presets follow the due date.
    void setDue(QDate due);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The rule's text as the service keeps it; none for "None".
    std::optional<QString> ruleText() const;

    QStringList choices() const;
    int choiceIndex() const;
    bool repeats() const { return ruleText().has_value(); }
    bool custom() const { return !m_kept && m_form.choice == RepeatChoice::Custom; }
    QString summary() const;
    bool fromCompletion() const { return m_fromCompletion; }
    void setFromCompletion(bool on);
    int interval() const { return m_form.custom.interval; }
    void setInterval(int interval);
    Unit unit() const { return static_cast<Unit>(m_form.custom.unit); }
    void setUnit(Unit unit);
    QStringList unitLabels() const;
    QVariantList weekdays() const;
    End end() const { return static_cast<End>(m_form.custom.end); }
    void setEnd(End end);
    int count() const { return m_form.custom.count; }
    void setCount(int count);
    QString untilLabel() const;

    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void toggleWeekday(int day);
    Q_INVOKABLE void setUntil(int year, int month, int day);
    // Where the date dialog for the end opens: the chosen end, or three months after the due date.
    Q_INVOKABLE QVariantMap untilDialogStart() const;

signals:
    // Each announces its properties, and only when one of them reads differently.
    void ruleChanged();
    void fromChanged();
    void customChanged();

private:
    void announce() { m_announcer.announce(); }
    void changeCustom(const std::function<void(CustomRepeat&)>& change);

    RepeatForm m_form;
    std::optional<QString> m_kept; // a rule the choices cannot say, while it stays chosen
    bool m_fromCompletion = false;
    bool m_readOnly = false;
    QDate m_due;
    // Declared last: it is made once the state it reads is.
    ChangeAnnouncer m_announcer{this, {"ruleChanged", "fromChanged", "customChanged"}};
};
