/*
 * Parses ISO 8601 text; zoned moments become UTC, unzoned text stays local, unreadable text gives
 * an invalid value.
 */
#include "iso_date_time.h"

QDateTime parseIsoDateTime(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    if (parsed.timeSpec() == Qt::LocalTime)
        return parsed;
    return parsed.toUTC();
}
