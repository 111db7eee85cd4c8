// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "change_announcer.h"

#include <QMetaObject>

// Looks up each signal name once through Qt's meta-object and gathers the properties that share
// that signal. announce() reads those properties afresh, compares them with the values kept from
// the last emission and fires the signal on a difference. The owner is held as a plain pointer, so
// it must outlive this object.
ChangeAnnouncer::ChangeAnnouncer(QObject* owner, const QByteArrayList& notifySignals)
    : m_owner(owner) {
    const QMetaObject* meta = owner->metaObject();
    for (const QByteArray& name : notifySignals) {
        Group group;
        for (int i = 0; i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == name)
                group.signal = meta->method(i);
        }
        Q_ASSERT_X(group.signal.isValid(), "ChangeAnnouncer", name.constData());
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal() && property.notifySignal() == group.signal)
                group.properties.append(property);
        }
        m_groups.append(group);
    }
}

void ChangeAnnouncer::announce() {
    for (Group& group : m_groups) {
        QVariantList now;
        now.reserve(group.properties.size());
        for (const QMetaProperty& property : std::as_const(group.properties))
            now.append(property.read(m_owner));
        // The first call emits even if the values equal the empty starting list, as with a signal
        // that no property uses.
        if (group.announced && now == group.last)
            continue;
        // Stored before the signal goes out, so a handler that calls announce() again compares
        // with the new values.
        group.last = std::move(now);
        group.announced = true;
        group.signal.invoke(m_owner, Qt::DirectConnection);
    }
}
