// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/attachment.h"
#include "models/records/todo.h"
#include "platform/document_files.h"

#include "widgets/common/change_announcer.h"
#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <utility>

class AttachmentStore;
class TodoProvider;

// The "Files" section of one task: the files as the store has them now, and attaching, saving a copy
// where the user chose in the save dialog and removing, one at a time. Files are read and written off the
// interface thread; `progress` follows reading and writing.
class AttachmentListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant todo READ todo WRITE setTodo NOTIFY taskChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY taskChanged)
    // Its own signal, raised only when the rows differ: a new list rebuilds every row, and a row must not
    // be rebuilt under the button that is being pressed.
    Q_PROPERTY(QVariantList attachments READ attachmentRows NOTIFY attachmentsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY workChanged)
    Q_PROPERTY(double progress READ progress NOTIFY workChanged)
    Q_PROPERTY(QString error READ error NOTIFY workChanged)
    Q_PROPERTY(QString note READ note NOTIFY workChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY workChanged)
    Q_PROPERTY(QString attachLabel READ attachLabel NOTIFY workChanged)
    // Set while a chosen name belongs to a file that is there already: the question to confirm
    // with confirmReplace() or drop with cancelReplace().
    Q_PROPERTY(QString replaceQuestion READ replaceQuestion NOTIFY replaceChanged)

public:
    explicit AttachmentListController(QObject* parent = nullptr);
    AttachmentListController(TodoProvider* store, AttachmentStore* files, QObject* parent = nullptr);

    QVariant todo() const;
    void setTodo(const QVariant& todo);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QList<Attachment> attachments() const;
    QVariantList attachmentRows() const { return m_rows; }
    bool busy() const { return m_busy; }
    // 0 to 1 while a file is read or written, -1 while only the server is at work or nothing runs.
    double progress() const { return m_progress; }
    QString error() const { return m_error; }
    QString note() const { return m_note; }
    QString emptyText() const;
    QString attachLabel() const;
    QString replaceQuestion() const { return m_replaceQuestion; }

    // The file the user picked in the file dialog; empty or non-local addresses change nothing.
    Q_INVOKABLE void attachFile(const QUrl& file);
    // Where the save dialog starts: the documents folder, and the file's name made safe.
    Q_INVOKABLE QUrl proposedCopy(int attachmentId) const;
    // Saves the file where the user chose in the save dialog. A file already there is replaced
    // only after confirmReplace(); a name starting with a dot is refused.
    Q_INVOKABLE void saveCopyTo(int attachmentId, const QUrl& target);
    Q_INVOKABLE void confirmReplace();
    Q_INVOKABLE void cancelReplace();
    Q_INVOKABLE void remove(int attachmentId);

signals:
    // Each announces its properties, and only when one of them reads differently.
    void taskChanged();
    void workChanged();
    void replaceChanged();
    void attachmentsChanged();

private:
    void announce() { m_announcer.announce(); }
    QCoro::Task<> attachTask(QString path);
    QCoro::Task<> saveTask(Attachment attachment, QString path, ExistingFile existing);
    QCoro::Task<> removeTask(int attachmentId);
    std::optional<Attachment> findAttachment(int id) const;
    Todo currentTodo() const;
    void setProgress(qint64 done, qint64 total);
    void finish();
    void refresh();

    QPointer<TodoProvider> m_store;
    AttachmentStore* m_files = nullptr;
    std::optional<Todo> m_given;
    bool m_readOnly = false;
    bool m_busy = false;
    double m_progress = -1;
    QString m_error;
    QString m_note;
    QString m_replaceQuestion;
    // The save waiting for the answer to m_replaceQuestion.
    std::optional<std::pair<Attachment, QString>> m_pendingReplace;
    QVariantList m_rows;
    // Declared last: it is made once the state it reads is.
    ChangeAnnouncer m_announcer{this, {"taskChanged", "workChanged", "replaceChanged"}};
};
