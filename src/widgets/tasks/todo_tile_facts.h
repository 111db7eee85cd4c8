// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Everything a task row shows under its title, worked out once per build so the row only lays it
// out. Empty texts mean "not shown".
class TileFacts {
    Q_GADGET
    QML_VALUE_TYPE(tileFacts)
    Q_PROPERTY(QString priorityLabel MEMBER priorityLabel CONSTANT)
    Q_PROPERTY(QColor priorityColor MEMBER priorityColor CONSTANT)
    Q_PROPERTY(QString dueText MEMBER dueText CONSTANT)
    Q_PROPERTY(bool late MEMBER late CONSTANT)
    Q_PROPERTY(bool hasEstimate MEMBER hasEstimate CONSTANT)
    Q_PROPERTY(QString durationText MEMBER durationText CONSTANT)
    Q_PROPERTY(QString groupName MEMBER groupName CONSTANT)
    Q_PROPERTY(QColor groupColor MEMBER groupColor CONSTANT)
    Q_PROPERTY(bool hasNotes MEMBER hasNotes CONSTANT)
    Q_PROPERTY(int fileCount MEMBER fileCount CONSTANT)
    Q_PROPERTY(QString repeatText MEMBER repeatText CONSTANT)
    Q_PROPERTY(QString ownerText MEMBER ownerText CONSTANT)
    Q_PROPERTY(bool ownedByOther MEMBER ownedByOther CONSTANT)
    Q_PROPERTY(bool readOnly MEMBER readOnly CONSTANT)
    Q_PROPERTY(QString spokenSummary MEMBER spokenSummary CONSTANT)

public:
    static TileFacts of(const Todo& todo, const QDateTime& now);

    QString priorityLabel;
    QColor priorityColor;
    QString dueText; // "Mar 5", "Mar 5 · 09:00", "Mar 5 · 09:00 · late"
    bool late = false;
    bool hasEstimate = false; // an estimate of 0 is still an estimate, shown with its empty text
    QString durationText;
    QString groupName;
    QColor groupColor;
    bool hasNotes = false;
    int fileCount = 0;         // a paperclip with the number of files
    QString repeatText;        // "Every 2 weeks on Mon, Thu"
    QString ownerText;         // the owner's name, or "Shared" for a task the user shares
    bool ownedByOther = false; // person icon rather than link icon
    bool readOnly = false;
    // What assistive technology reads for the row: "Call mum, open, late, due Mar 5 · 09:00".
    QString spokenSummary;
};

// Red for high, amber for medium, green for anything else.
QColor priorityColorFor(int priority);

// A group colour text read as opaque RGB: "#" dropped, the rest hexadecimal; the default teal when
// the text is missing or not a number.
QColor groupColorFromText(const std::optional<QString>& text);
