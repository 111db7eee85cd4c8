// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// The desktop widget's tick reaches the one running app over the session bus: `brenu
// --complete-task N`, started by the widget, hands the task over and exits. The bus belongs to the
// signed-in desktop user, so only that user's own programs can call; no link a web page or a chat
// opens can, as brenu:// links only ever open a task.
namespace CompletionHandoff {

inline QString objectPath() {
    return QStringLiteral("/app/brenu/Completion");
}
inline QString interfaceName() {
    return QStringLiteral("app.brenu.Completion");
}

// True when a running app took the task. `occurrence` (YYYY-MM-DD, or empty) names the occurrence
// of a repeating task the tick completes.
// `account` (a signed-in account's key, or empty) names whose task it is.
bool sendToRunningApp(int taskId, const QString& occurrence = QString(), const QString& account = QString());

} // namespace CompletionHandoff

// The running app's end: an object on the app's bus connection that hands on every task it is
// sent. The app's bus name is AppActivation's; a caller finds this object under it.
class CompletionReceiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.brenu.Completion")
public:
    explicit CompletionReceiver(QObject* parent = nullptr);
    ~CompletionReceiver() override;

    // Puts the object on the session bus. False (and a log line) without one.
    bool listen();

public slots:
    // Called over the bus. Answers at once; the task is completed afterwards.
    Q_SCRIPTABLE void Complete(int taskId, const QString& occurrence);
    // The tick of a task of the signed-in account `account`, which may not be the one shown.
    Q_SCRIPTABLE void CompleteOfAccount(const QString& account, int taskId, const QString& occurrence);

signals:
    void completionRequested(int taskId, const QString& occurrence);
    void accountCompletionRequested(const QString& account, int taskId, const QString& occurrence);

private:
    bool m_listening = false;
};
