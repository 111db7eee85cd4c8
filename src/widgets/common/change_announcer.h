// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayList>
#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QVariantList>

// Tells QML only what moved. A controller that works everything out again after any change calls
// announce(); each of the given notify signals is emitted only when a property it announces now
// reads differently, so a binding to the counts is not evaluated again because a group was
// renamed.
class ChangeAnnouncer {
public:
    // `notifySignals`: the names of `owner`'s notify signals to keep, e.g. "countsChanged".
    ChangeAnnouncer(QObject* owner, const QByteArrayList& notifySignals);

    void announce();

private:
    struct Group {
        QMetaMethod signal;
        QList<QMetaProperty> properties;
        QVariantList last;
        bool announced = false;
    };

    QObject* m_owner;
    QList<Group> m_groups;
};
