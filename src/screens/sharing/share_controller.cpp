// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/sharing/share_controller.h"

#include "brenu_app.h"
#include "platform/system_clipboard.h"
#include "providers/share_store.h"
#include "providers/todo_provider.h"
#include "screens/sharing/share_screen_rules.h"
#include "services/net/failure_sentence.h"

namespace {

// Keeps the sharing state of one group or task and runs the changes made to it. Loads go through
// fetchInto, which may overlap, while changes go through run and runChange, which allow one at a
// time and fetch again after a success. Setters and coroutines update members first and then call
// announce, which rebuilds the people rows and the change signals. The ids arrive from QML as
// variants and are turned into optionals at the border.
std::optional<int> idFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const int id = value.toInt(&ok);
    // The flag separates a real 0 from a failed conversion: "12" gives 12, while "abc" gives no id
    // rather than 0.
    return ok ? std::optional<int>(id) : std::nullopt;
}

QVariant variantOf(const std::optional<int>& id) {
    return id ? QVariant(*id) : QVariant();
}

} // namespace

ShareController::ShareController(QObject* parent)
    : QObject(parent)
    , m_people(new KeyedListModel(this))
    , m_clipboard(SystemClipboard::instance()) {
    if (BrenuApp* app = BrenuApp::current()) {
        m_shares = app->shareStore();
        m_store = app->todoProvider();
    }
    // Must come after m_store is set, since it connects to that store's history and does nothing
    // without one.
    followHistory();
}

void ShareController::followHistory() {
    if (!m_store)
        return;
    // Only notes that a step was recorded; runChange reads the flag later to pick the kind of
    // toast.
    connect(m_store->history(), &ChangeHistory::recorded, this, [this] { m_stepRecorded = true; });
    connect(m_store->history(), &ChangeHistory::reported, this, [this] {
        // With no target there is nothing to fetch.
        if (m_target.categoryId || m_target.todoId)
            fetchInto(this);
    });
}

ShareController::ShareController(ShareStore* shares, TodoProvider* store, Clipboard* clipboard,
                                 QObject* parent)
    : QObject(parent)
    , m_shares(shares)
    , m_people(new KeyedListModel(this))
    , m_store(store)
    , m_clipboard(clipboard) {
    followHistory();
}

ShareController::~ShareController() = default;

void ShareController::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    announce();
}

QVariant ShareController::categoryId() const {
    return variantOf(m_target.categoryId);
}

void ShareController::setCategoryId(const QVariant& id) {
    // Sets this id only: the other id stays as it was, and nothing is fetched until load runs.
    m_target.categoryId = idFrom(id);
    announce();
}

QVariant ShareController::todoId() const {
    return variantOf(m_target.todoId);
}

void ShareController::setTodoId(const QVariant& id) {
    m_target.todoId = idFrom(id);
    announce();
}

QString ShareController::bodyName() const {
    switch (shareBody(m_loading, m_error.has_value())) {
    case ShareBody::Loading:
        return QStringLiteral("loading");
    case ShareBody::Error:
        return QStringLiteral("error");
    case ShareBody::Content:
        break;
    }
    return QStringLiteral("content");
}

QVariantList ShareController::peopleRows() const {
    QVariantList rows;
    if (!m_info)
        return rows;
    // Taken once, so all rows of one rebuild measure their times from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (const Share& share : m_info->shares()) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), share.id()},
            {QStringLiteral("name"), shareName(share)},
            {QStringLiteral("email"), share.email()},
            {QStringLiteral("badge"), shareBadge(share)},
            {QStringLiteral("statusLine"), shareStatusLine(share, now)},
            {QStringLiteral("access"), share.access()},
            {QStringLiteral("offersInviteLink"), offersInviteLink(share)},
            {QStringLiteral("inviteUrl"), share.inviteUrl()},
        });
    }
    return rows;
}

bool ShareController::hasLink() const {
    // Both levels can be empty: no fetch has succeeded yet, or there is no public link. The link
    // getters and link changes test this before dereferencing.
    return m_info && m_info->link().has_value();
}

QString ShareController::linkUrl() const {
    return hasLink() ? m_info->link()->url() : QString();
}

QString ShareController::viewLine() const {
    return hasLink() ? viewCountLine(*m_info->link(), QDateTime::currentDateTime()) : QString();
}

bool ShareController::showCompleted() const {
    return hasLink() && m_info->link()->showCompleted();
}

void ShareController::componentComplete() {
    // QML calls this after the initial properties are set, so the first fetch sees the target id;
    // fetching in the constructor would run with an empty target.
    load();
}

void ShareController::load() {
    fetchInto(this);
}

// Static with a guarded pointer, because the screen can be closed during the wait and no member
// may be touched until the pointer is tested again.
QCoro::Task<> ShareController::fetchInto(QPointer<ShareController> self) {
    if (!self || !self->m_shares)
        co_return;
    // Fetches may overlap (a refresh while a change reloads); only the last one started reports,
    // so an older answer never replaces a newer one.
    const int generation = ++self->m_fetchGeneration;
    self->m_loading = true;
    self->m_error.reset();
    self->announce();

    std::optional<SharingInfo> fetched;
    QString failure;
    try {
        fetched = co_await self->m_shares->fetch(self->m_target);
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"Loading the sharing");
    }
    // If fetch 1 is still out when fetch 2 starts, the counter is 2 and answer 1 is dropped
    // whenever it arrives. It leaves the loading flag alone too, as that now belongs to fetch 2.
    if (!self || generation != self->m_fetchGeneration)
        co_return;
    // A failure leaves the earlier m_info in place, so hasInfo stays true and the old rows are
    // kept beside the error.
    if (fetched)
        self->m_info = std::move(fetched);
    else
        self->m_error = failure;
    self->m_loading = false;
    self->announce();
}

bool ShareController::run(Action action, QString done, std::function<void(bool)> finished) {
    // A second change never starts while one runs, whichever control asked for it.
    if (m_busy || !m_shares)
        return false;
    setBusy(true);
    // Cleared before the action starts, so a step recorded by an earlier change or elsewhere isn't
    // taken for this one's.
    m_stepRecorded = false;
    runChange(this, std::move(action), std::move(done), std::move(finished));
    return true;
}

// The action is a parameter by value, so it and everything it captured live in the coroutine until
// the change ends.
QCoro::Task<> ShareController::runChange(QPointer<ShareController> self, Action action, QString done,
                                         std::function<void(bool)> finished) {
    QPointer<TodoProvider> store = self->m_store;
    std::optional<QString> failure;
    try {
        co_await action();
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"Changing the sharing");
    }
    // A screen closed meanwhile lets the change finish on the service and drops its report.
    if (!self)
        co_return;
    if (!failure) {
        // A failed fetch is caught inside and shown through the error property, so the success
        // toast still follows: the change itself went through.
        co_await fetchInto(self);
        // The screen may have closed during the fetch, hence the new test; it is repeated after
        // each further wait below.
        if (self && store)
            co_await store->load();
        if (self && !done.isEmpty()) {
            // Undo is offered only if the history recorded a step while this change ran. The flag
            // can't be reset meanwhile, because busy still blocks run.
            if (self->m_stepRecorded)
                emit self->undoableToastRequested(done);
            else
                emit self->toastRequested(done);
        }
    } else {
        // After a failure nothing is fetched or reloaded; the state shown stays as it was.
        emit self->toastRequested(*failure);
    }
    if (!self)
        co_return;
    // Busy falls before the callback and the signal, so a listener may start the next change
    // straight away. The callback can use the controller, so it runs only after the pointer test
    // above.
    self->setBusy(false);
    if (finished)
        finished(!failure.has_value());
    emit self->changeFinished();
}

void ShareController::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    announce();
}

// Returns a copy, since the next fetch replaces m_info and a pointer into it would dangle.
std::optional<Share> ShareController::findShare(int shareId) const {
    if (!m_info)
        return std::nullopt;
    for (const Share& share : m_info->shares()) {
        if (share.id() == shareId)
            return share;
    }
    return std::nullopt;
}

// Each change below is a step of the store's history, and its toast offers to undo it.

bool ShareController::invite(const QString& typed, const QString& access) {
    const std::optional<QString> address = inviteAddress(typed);
    if (!address) {
        emit toastRequested(QStringLiteral("Enter an email address."));
        return false;
    }
    // Target, title and address are captured by value, so the change keeps what it was started
    // with even if the screen's properties change during the wait. If another change is running,
    // this returns false without a toast.
    return run([shares = m_shares, target = m_target, name = m_title, email = *address,
                access] { return shares->invite(target, name, email, access); },
               QStringLiteral("Shared with %1.").arg(*address),
               [this](bool succeeded) { emit inviteFinished(succeeded); });
}

void ShareController::setAccess(int shareId, const QString& access) {
    const std::optional<Share> share = findShare(shareId);
    // An id no longer in the fetched state is ignored.
    if (!share || share->access() == access)
        return;
    // The whole earlier share goes along, not just its id. The empty text means success shows no
    // toast.
    run([shares = m_shares, target = m_target, before = *share,
         access] { return shares->setAccess(target, before, access); },
        QString());
}

void ShareController::revoke(int shareId) {
    const std::optional<Share> share = findShare(shareId);
    if (!share)
        return;
    run([shares = m_shares, target = m_target, name = m_title,
         share = *share] { return shares->revoke(target, name, share); },
        QStringLiteral("Access removed."));
}

void ShareController::publish() {
    run([shares = m_shares, target = m_target, name = m_title] { return shares->publish(target, name); },
        QStringLiteral("Public link created."));
}

void ShareController::unpublish() {
    if (!hasLink())
        return;
    // The link is copied, because a fetch may replace m_info while the request still needs it.
    run([shares = m_shares, target = m_target, name = m_title,
         link = *m_info->link()] { return shares->unpublish(target, name, link); },
        QStringLiteral("Public link switched off."));
}

void ShareController::rotate() {
    if (!hasLink())
        return;
    // Read now for the same reason: by the time the action runs, only the captured number is
    // needed.
    const int linkId = m_info->link()->id();
    run([shares = m_shares, linkId] { return shares->rotate(linkId); }, QStringLiteral("New link issued."));
}

void ShareController::setShowCompleted(bool show) {
    if (!hasLink())
        return;
    run([shares = m_shares, target = m_target, link = *m_info->link(),
         show] { return shares->setShowCompleted(target, link, show); },
        QString());
}

void ShareController::copy(const QString& text, const QString& what) {
    if (m_clipboard)
        m_clipboard->setText(text);
    emit toastRequested(QStringLiteral("%1 copied.").arg(what));
}

// Only builds the question; nothing is removed until revoke is called with the id.
QVariant ShareController::revokeQuestion(int shareId) const {
    const std::optional<Share> share = findShare(shareId);
    return QVariantMap{
        {QStringLiteral("title"), QStringLiteral("Remove %1?").arg(share ? shareName(*share) : QString())},
        {QStringLiteral("message"), QStringLiteral("They lose access straight away.")},
        {QStringLiteral("action"), QStringLiteral("Remove")},
    };
}

// Uses no state, so it reads the same with or without a link; rotate makes that check itself.
QVariant ShareController::rotateQuestion() const {
    return QVariantMap{
        {QStringLiteral("title"), QStringLiteral("Reset the link?")},
        {QStringLiteral("message"),
         QStringLiteral("The current link stops working for everyone you sent it to.")},
        {QStringLiteral("action"), QStringLiteral("Reset")},
    };
}
