// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/share_steps.h"

#include "providers/change_steps.h"
#include "services/net/share_service.h"

#include <memory>

namespace share_steps {

namespace {

// The ids a step works on change when it makes a share or link anew; every copy of the step
// shares them.
using LiveId = std::shared_ptr<int>;

// Builds history steps for sharing changes, each with a text and two closures, the first to undo
// and the second to redo. The closures capture by value, so a step doesn't depend on the caller's
// variables. Both run one of the coroutines below, which reads the sharing state, compares it with
// what the step expects, makes the change and then reloads. On a mismatch they throw before
// anything is changed.
const QString kChangedElsewhere =
    QStringLiteral("Sharing was changed elsewhere since, so it was left as it is.");

// Fetches anew on each call, and gives none when the share is gone. The service is taken by
// reference, which holds because the calling coroutine keeps it in its frame while it waits.
QCoro::Task<std::optional<Share>> currentShare(ShareService& service, ShareTarget target, int shareId) {
    const SharingInfo info = co_await service.fetch(target);
    for (const Share& share : info.shares()) {
        if (share.id() == shareId)
            co_return share;
    }
    co_return std::nullopt;
}

// Looks for the person rather than a share id, since a share made elsewhere has an id this step
// never saw. Case is ignored, so an address typed with a capital still matches.
QCoro::Task<bool> sharedWith(ShareService& service, ShareTarget target, QString email) {
    const SharingInfo info = co_await service.fetch(target);
    for (const Share& share : info.shares()) {
        if (share.email().compare(email, Qt::CaseInsensitive) == 0)
            co_return true;
    }
    co_return false;
}

QCoro::Task<std::optional<PublicLink>> currentLink(ShareService& service, ShareTarget target) {
    const SharingInfo info = co_await service.fetch(target);
    co_return info.link();
}

// The access must still be the one the step knows: a share whose access was changed since is left
// alone. The id is read when the step runs, not when it was built, so it is the one of the latest
// share.
QCoro::Task<> removeShare(ApiClient* api, ShareTarget target, LiveId id, QString access, Reload reload) {
    ShareService service(api);
    const std::optional<Share> share = co_await currentShare(service, target, *id);
    if (!share || share->access() != access)
        throw ChangeConflict(kChangedElsewhere);
    co_await service.revoke(*id);
    co_await reload();
}

// Refuses when the person already has a share of the target, whatever its access.
QCoro::Task<> addShare(ApiClient* api, ShareTarget target, LiveId id, QString email, QString access,
                       Reload reload) {
    ShareService service(api);
    if (co_await sharedWith(service, target, email))
        throw ChangeConflict(kChangedElsewhere);
    // The new id is stored before the reload, so the opposite closure finds this share even when
    // the reload fails.
    const Share made = co_await service.invite(email, access, target);
    *id = made.id();
    co_await reload();
}

// Serves both directions: the undo passes the new access as `from` and the old one as `to`, the
// redo the reverse.
QCoro::Task<> changeAccess(ApiClient* api, ShareTarget target, int shareId, QString from, QString to,
                           Reload reload) {
    ShareService service(api);
    const std::optional<Share> share = co_await currentShare(service, target, shareId);
    if (!share || share->access() != from)
        throw ChangeConflict(kChangedElsewhere);
    co_await service.setAccess(shareId, to);
    co_await reload();
}

// Comparing ids keeps a link that was made elsewhere in the meantime from being switched off in
// place of the step's own.
QCoro::Task<> switchOff(ApiClient* api, ShareTarget target, LiveId id, Reload reload) {
    ShareService service(api);
    const std::optional<PublicLink> link = co_await currentLink(service, target);
    if (!link || link->id() != *id)
        throw ChangeConflict(kChangedElsewhere);
    co_await service.unpublish(*id);
    co_await reload();
}

// Any link on the target is a conflict here, as the step expects it to have none.
QCoro::Task<> switchOn(ApiClient* api, ShareTarget target, LiveId id, bool showCompleted, Reload reload) {
    ShareService service(api);
    if (co_await currentLink(service, target))
        throw ChangeConflict(kChangedElsewhere);
    // The id is kept before the next request, so it is known even if setting the finished tasks
    // fails.
    const PublicLink made = co_await service.publish(target);
    *id = made.id();
    // publish takes no choice about finished tasks, so a second request follows only when the new
    // link differs from the old one.
    if (made.showCompleted() != showCompleted)
        co_await service.setShowCompleted(made.id(), showCompleted);
    co_await reload();
}

// The link must be the same one and still have the setting `from`; otherwise nothing is sent.
QCoro::Task<> showCompleted(ApiClient* api, ShareTarget target, int linkId, bool from, bool to,
                            Reload reload) {
    ShareService service(api);
    const std::optional<PublicLink> link = co_await currentLink(service, target);
    if (!link || link->id() != linkId || link->showCompleted() != from)
        throw ChangeConflict(kChangedElsewhere);
    co_await service.setShowCompleted(linkId, to);
    co_await reload();
}

} // namespace

ChangeStep invited(Share share, ShareTarget target, QString name, ApiClient* api, Reload reload) {
    // One id for both closures: if share 7 is undone and the redo makes share 9, the next undo
    // removes 9.
    const LiveId id = std::make_shared<int>(share.id());
    const QString email = share.email();
    const QString access = share.access();
    return {QStringLiteral("Share %1 with %2").arg(change_steps::quoted(name), email),
            [=] { return removeShare(api, target, id, access, reload); },
            [=] { return addShare(api, target, id, email, access, reload); }};
}

ChangeStep accessChanged(Share before, QString access, ShareTarget target, ApiClient* api, Reload reload) {
    // A plain number is enough, as neither closure makes a new share.
    const int id = before.id();
    const QString was = before.access();
    return {QStringLiteral("Change access of %1").arg(before.email()),
            [=] { return changeAccess(api, target, id, access, was, reload); },
            [=] { return changeAccess(api, target, id, was, access, reload); }};
}

// The reverse of invited: the undo invites the person again with the old access, and the redo
// removes the share that the undo made.
ChangeStep revoked(Share share, ShareTarget target, QString name, ApiClient* api, Reload reload) {
    const LiveId id = std::make_shared<int>(share.id());
    const QString email = share.email();
    const QString access = share.access();
    return {QStringLiteral("Stop sharing %1 with %2").arg(change_steps::quoted(name), email),
            [=] { return addShare(api, target, id, email, access, reload); },
            [=] { return removeShare(api, target, id, access, reload); }};
}

ChangeStep published(PublicLink link, ShareTarget target, QString name, ApiClient* api, Reload reload) {
    const LiveId id = std::make_shared<int>(link.id());
    // Remembered so that a link switched on again shows finished tasks as this one did.
    const bool completed = link.showCompleted();
    return {QStringLiteral("Publish %1").arg(change_steps::quoted(name)),
            [=] { return switchOff(api, target, id, reload); },
            [=] { return switchOn(api, target, id, completed, reload); }};
}

// The id is that of the link already switched off; the undo replaces it with the new link's, which
// the redo then needs.
ChangeStep unpublished(PublicLink link, ShareTarget target, QString name, ApiClient* api, Reload reload) {
    const LiveId id = std::make_shared<int>(link.id());
    const bool completed = link.showCompleted();
    return {QStringLiteral("Switch off the link of %1").arg(change_steps::quoted(name)),
            [=] { return switchOn(api, target, id, completed, reload); },
            [=] { return switchOff(api, target, id, reload); }};
}

// Takes the earlier setting to be the opposite of `show`. With show true, the undo expects true
// and sets false, and the redo expects false and sets true.
ChangeStep completedShown(PublicLink link, bool show, ShareTarget target, ApiClient* api, Reload reload) {
    const int id = link.id();
    return {show ? QStringLiteral("Show finished tasks on the link")
                 : QStringLiteral("Hide finished tasks on the link"),
            [=] { return showCompleted(api, target, id, show, !show, reload); },
            [=] { return showCompleted(api, target, id, !show, show, reload); }};
}

} // namespace share_steps
