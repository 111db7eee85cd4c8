// What the task store asks the service for directly: files and invitations are the service's
// business, not records the copy changes, and a round afterwards brings what they changed.

#include "providers/todo_provider.h"
#include "services/net/api_exception.h"
#include "services/sync/sync_engine.h"

#include <QPointer>

QCoro::Task<> TodoProvider::attach(int todoId, QString filename, QByteArray bytes) {
    QPointer<TodoProvider> self(this);
    // A task made here has the service's id once a round has sent it.
    qint64 id = engine().currentId(QStringLiteral("todo"), todoId);
    if (id < 0) {
        co_await load();
        if (!self)
            co_return;
        id = engine().currentId(QStringLiteral("todo"), todoId);
        if (id < 0)
            throw TransportException(QStringLiteral("the task is not on the server yet"));
    }
    co_await m_todoService.attach(int(id), std::move(bytes), std::move(filename));
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::removeAttachment(int id) {
    QPointer<TodoProvider> self(this);
    co_await m_todoService.removeAttachment(id);
    if (self)
        co_await load();
}

QCoro::Task<QByteArray> TodoProvider::downloadAttachment(Attachment attachment) {
    co_return co_await m_todoService.downloadAttachment(std::move(attachment));
}

QCoro::Task<> TodoProvider::acceptInvitation(Invitation invitation) {
    QPointer<TodoProvider> self(this);
    const int id = invitation.id();
    m_invitations.removeIf([id](const Invitation& pending) { return pending.id() == id; });
    notify();
    co_await m_shareService.acceptInvitation(id);
    if (self)
        co_await load(); // the new group and its tasks arrive
}

QCoro::Task<> TodoProvider::declineInvitation(Invitation invitation) {
    const int id = invitation.id();
    m_invitations.removeIf([id](const Invitation& pending) { return pending.id() == id; });
    notify();
    co_await m_shareService.declineInvitation(id);
}

QCoro::Task<> TodoProvider::claimInvitation(QString link) {
    QPointer<TodoProvider> self(this);
    co_await m_shareService.claimInvitation(link);
    if (self)
        co_await load();
}
