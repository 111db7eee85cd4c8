// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachment_list_controller.h"

#include "brenu_app.h"
#include "models/text/visible_text.h"
#include "platform/document_files.h"
#include "providers/attachment_store.h"
#include "providers/todo_provider.h"
#include "services/net/failure_sentence.h"

#include <QDir>
#include <QFileInfo>

// Runs the file list of one task: it turns the task's attachments into rows and carries out
// attaching, saving a copy and removing as coroutines. Each public action checks its conditions
// and then starts its task, which sets m_busy before its first wait, so a second action is turned
// away until finish() clears it. Results land in m_note or m_error and reach the interface through
// announce(). Rows are rebuilt in refresh(), which runs on a store change, a new task or a new
// read-only state. Saving over an existing file takes two steps, with the request parked in
// m_pendingReplace until it is confirmed or cancelled.
AttachmentListController::AttachmentListController(QObject* parent)
    : AttachmentListController(BrenuApp::current() ? BrenuApp::current()->todoProvider() : nullptr,
                               BrenuApp::current() ? BrenuApp::current()->attachmentStore() : nullptr,
                               parent) {}

AttachmentListController::AttachmentListController(TodoProvider* store, AttachmentStore* files,
                                                   QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_files(files) {
    // Both pointers may be null: without a store the list shows the task as it was given, and
    // without m_files the actions do nothing.
    if (m_store)
        connect(m_store, &TodoProvider::changed, this, &AttachmentListController::refresh);
}

void AttachmentListController::refresh() {
    QVariantList rows;
    for (const Attachment& attachment : attachments()) {
        rows.append(QVariantMap{{QStringLiteral("id"), attachment.id()},
                                {QStringLiteral("name"), attachment.name()},
                                {QStringLiteral("sizeLabel"), attachment.sizeLabel()},
                                {QStringLiteral("isImage"), attachment.contentType().startsWith(u"image/")}});
    }
    if (rows != m_rows) {
        m_rows = rows;
        emit attachmentsChanged();
    }
    // Needed even when the rows are the same, since the task or the read-only state may have
    // changed, and emptyText and attachLabel depend on them.
    announce();
}

QVariant AttachmentListController::todo() const {
    return m_given ? QVariant::fromValue(*m_given) : QVariant();
}

void AttachmentListController::setTodo(const QVariant& todo) {
    // Anything that is not a task, including null from QML, clears the current one and so empties
    // the list.
    if (todo.canConvert<Todo>() && !todo.isNull())
        m_given = todo.value<Todo>();
    else
        m_given.reset();
    refresh();
}

void AttachmentListController::setReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    refresh();
}

Todo AttachmentListController::currentTodo() const {
    if (!m_given)
        return Todo();
    // The store's copy wins over the one handed in, which may be out of date; the given one serves
    // while the store has not loaded that task.
    const std::optional<Todo> loaded = m_store ? m_store->loadedTodo(m_given->id()) : std::nullopt;
    return loaded.value_or(*m_given);
}

QList<Attachment> AttachmentListController::attachments() const {
    return m_given ? currentTodo().attachments() : QList<Attachment>();
}

QString AttachmentListController::emptyText() const {
    if (!attachments().isEmpty())
        return {};
    return m_readOnly ? QStringLiteral("No files.") : QStringLiteral("Nothing attached yet.");
}

QString AttachmentListController::attachLabel() const {
    return attachments().isEmpty() ? QStringLiteral("Attach a file") : QStringLiteral("Attach another");
}

std::optional<Attachment> AttachmentListController::findAttachment(int id) const {
    for (const Attachment& attachment : attachments()) {
        if (attachment.id() == id)
            return attachment;
    }
    return std::nullopt;
}

void AttachmentListController::setProgress(qint64 done, qint64 total) {
    // 512 of 2048 bytes gives 0.25. An empty file has a total of 0 and counts as done, which also
    // avoids dividing by zero.
    m_progress = total > 0 ? double(done) / double(total) : 1.0;
    announce();
}

// The shared end of the three tasks. Set m_note or m_error before calling it, so that the one
// announcement covers the result and the idle state together.
void AttachmentListController::finish() {
    m_busy = false;
    m_progress = -1;
    announce();
}

void AttachmentListController::attachFile(const QUrl& file) {
    if (m_readOnly || m_busy || !m_given || !m_files || !file.isLocalFile() || file.toLocalFile().isEmpty())
        return;
    attachTask(file.toLocalFile());
}

QCoro::Task<> AttachmentListController::attachTask(QString path) {
    // The controller can be destroyed while the coroutine waits, for instance when its view
    // closes. The pointer then turns null, so it is tested after each wait before any member is
    // touched.
    QPointer<AttachmentListController> self(this);
    // Only the last part of the path is passed on as the name: /tmp/a/report.pdf is attached as
    // report.pdf.
    const QString name = QFileInfo(path).fileName();
    m_busy = true;
    m_progress = 0;
    m_error.clear();
    m_note.clear();
    announce();
    try {
        // The callback is a named local: GCC 12 mishandles temporaries with destructors inside a
        // co_await expression.
        const TransferProgress progress = [this](qint64 done, qint64 total) { setProgress(done, total); };
        QByteArray bytes = co_await readLocalFile(path, this, progress);
        if (!self)
            co_return;
        m_progress = -1; // the server's part has no measure
        announce();
        co_await m_files->attach(m_given->id(), name, std::move(bytes));
        if (!self)
            co_return;
        m_note = QStringLiteral("%1 attached.").arg(isolated(name));
    } catch (const std::exception& failure) {
        // A wait that ends in an exception can also resume after the controller is gone, so the
        // test is repeated here.
        if (!self)
            co_return;
        m_error = failureSentence(failure, u"Attaching a file");
    }
    finish();
}

// Creates the documents folder if it is missing, so the call can write to disk although it is
// const. An unknown id still gives a proposal, made from an empty name.
QUrl AttachmentListController::proposedCopy(int attachmentId) const {
    const QString folder = documentsFolder();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    const std::optional<Attachment> attachment = findAttachment(attachmentId);
    return QUrl::fromLocalFile(
        QDir(folder).filePath(copyNameFor(attachment ? attachment->name() : QString())));
}

void AttachmentListController::saveCopyTo(int attachmentId, const QUrl& target) {
    // Read-only is not checked here, unlike in attachFile() and remove(): saving a copy leaves the
    // task as it is.
    if (m_busy || !m_files || !target.isLocalFile())
        return;
    const std::optional<Attachment> attachment = findAttachment(attachmentId);
    if (!attachment)
        return;
    const QString path = target.toLocalFile();
    // Empty for a path that ends in a slash, such as /tmp/, which the check below refuses along
    // with dot names.
    const QString name = QFileInfo(path).fileName();
    m_note.clear();
    m_error.clear();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) {
        // A hidden file is where shells and programs keep their settings; a copy never goes there.
        m_error = QStringLiteral("Choose a name that does not start with a dot.");
        announce();
        return;
    }
    if (QFileInfo::exists(path)) {
        // The attachment is kept by value, so the answer can come after the list has changed.
        // m_busy stays false while the question is open.
        m_pendingReplace = std::make_pair(*attachment, path);
        m_replaceQuestion = QStringLiteral("%1 already exists. Replace it?").arg(isolated(name));
        announce();
        return;
    }
    saveTask(*attachment, path, ExistingFile::Keep);
}

void AttachmentListController::confirmReplace() {
    // Another action may have started since the question was asked; the question then stays open
    // and can be confirmed later.
    if (!m_pendingReplace || m_busy)
        return;
    // Taken out before the save starts, so a second confirmation finds nothing to do. The cleared
    // question is announced by saveTask(), which runs at once up to its first wait.
    auto [attachment, path] = *std::exchange(m_pendingReplace, std::nullopt);
    m_replaceQuestion.clear();
    saveTask(attachment, path, ExistingFile::Replace);
}

void AttachmentListController::cancelReplace() {
    m_pendingReplace.reset();
    m_replaceQuestion.clear();
    announce();
}

// Downloads the whole file before writing, so a failed download never touches the target. The
// arguments are taken by value because the coroutine outlives the caller's variables.
QCoro::Task<> AttachmentListController::saveTask(Attachment attachment, QString path, ExistingFile existing) {
    QPointer<AttachmentListController> self(this);
    m_busy = true;
    m_progress = -1;
    m_error.clear();
    m_note.clear();
    announce();
    try {
        QByteArray bytes = co_await m_files->downloadAttachment(attachment);
        if (!self)
            co_return;
        const TransferProgress progress = [this](qint64 done, qint64 total) { setProgress(done, total); };
        co_await writeLocalFile(path, std::move(bytes), existing, this, progress);
        if (!self)
            co_return;
        m_note = QStringLiteral("Saved to %1").arg(isolated(path));
    } catch (const std::exception& failure) {
        if (!self)
            co_return;
        m_error = failureSentence(failure, u"Saving a file");
    }
    finish();
}

void AttachmentListController::remove(int attachmentId) {
    if (m_readOnly || m_busy || !m_files || !findAttachment(attachmentId))
        return;
    removeTask(attachmentId);
}

QCoro::Task<> AttachmentListController::removeTask(int attachmentId) {
    QPointer<AttachmentListController> self(this);
    m_busy = true;
    m_progress = -1;
    announce();
    try {
        // The rows are not edited here; the removed file leaves the list when refresh() next reads
        // the task.
        co_await m_files->removeAttachment(attachmentId);
    } catch (const std::exception& failure) {
        if (!self)
            co_return;
        m_error = failureSentence(failure, u"Removing a file");
    }
    if (self)
        finish();
}
