#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// A list answer of the service read for a caller that may already hold it: `records` is empty
// when the answer is the one tagged with the caller's `knownTag` (nothing changed), and `tag` is
// what to pass as `knownTag` next time.
template <typename T> struct Listing {
    std::optional<QList<T>> records;
    QByteArray tag;
};
