// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/failure_sentence.h"

#include "models/records/parse_exception.h"
#include "platform/document_files.h"
#include "platform/log_categories.h"
#include "services/net/api_exception.h"
#include "services/sync/local_store.h"

// Picks the sentence a user sees for a caught exception and writes the technical reason to the
// debug log. The overload for an exception_ptr rethrows it to recover the type, then hands it to
// the one that sorts by type.
QString unreachableSentence() {
    return QStringLiteral("Could not reach the server. Check your connection.");
}

QString failureSentence(const std::exception& error, QStringView attempt, const QString& otherwise) {
    if (const auto* answered = dynamic_cast<const ApiException*>(&error)) {
        qCDebug(lcNet).noquote() << attempt << "refused:" << answered->message();
        return answered->message();
    }
    qCDebug(lcNet).noquote() << attempt << "failed:" << QString::fromUtf8(error.what());
    // A FileError's own text is shown as it is; the types below get fixed sentences.
    if (dynamic_cast<const FileError*>(&error))
        return QString::fromUtf8(error.what());
    if (dynamic_cast<const ParseException*>(&error))
        return QStringLiteral("The server's answer could not be read. Try again later.");
    if (dynamic_cast<const LocalStoreError*>(&error))
        return QStringLiteral("Could not save on this computer. Check that the disk has room.");
    // An unrecognised failure also reads as unreachable when the caller gave no `otherwise`.
    if (dynamic_cast<const TransportException*>(&error) || otherwise.isEmpty())
        return unreachableSentence();
    return otherwise;
}

QString failureSentence(const std::exception_ptr& failure, QStringView attempt) {
    try {
        // `failure` must hold an exception: rethrowing a null pointer is undefined behaviour.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return failureSentence(error, attempt);
    } catch (...) {
        qCDebug(lcNet).noquote() << attempt << "failed for an unknown reason";
    }
    return unreachableSentence();
}
