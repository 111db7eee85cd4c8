#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// brenu:// links reach the one running app over the session bus: a second start of the app hands
// its link over and exits. The bus belongs to the signed-in desktop user, so only that user's own
// programs can call; the receiver still checks every link it is given.
namespace LinkHandoff {

inline QString serviceName() {
    return QStringLiteral("app.brenu.Brenu");
}
inline QString objectPath() {
    return QStringLiteral("/app/brenu/Links");
}
inline QString interfaceName() {
    return QStringLiteral("app.brenu.Links");
}

// True when a running app took the link.
bool sendToRunningApp(const QUrl& link);

} // namespace LinkHandoff

// The running app's end: owns the bus name while it lives and hands on every link it is sent.
class LinkReceiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.brenu.Links")
public:
    explicit LinkReceiver(QObject* parent = nullptr);
    ~LinkReceiver() override;

    // Takes the bus name. False (and a log line) without a session bus, or when another app
    // already holds it.
    bool listen();

public slots:
    // Called over the bus. Answers at once; the link is handled afterwards.
    Q_SCRIPTABLE void Open(const QString& link);

signals:
    void linkReceived(const QUrl& link);

private:
    bool m_listening = false;
};
