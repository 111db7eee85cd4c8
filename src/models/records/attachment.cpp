// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachment.h"
#include "models/text/visible_text.h"

#include "json_reader.h"

Attachment Attachment::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "Attachment");
    Attachment attachment;
    attachment.m_id = reader.requiredInt("id");
    attachment.m_name = withoutHiddenControls(reader.textOr("name", QStringLiteral("file")));
    // The exact byte count is not shown anywhere, but a wrong type still means a broken answer.
    reader.checkOptionalInt("size_bytes");
    attachment.m_sizeLabel = reader.textOr("size_label", QString());
    attachment.m_contentType = reader.textOr("content_type", QString());
    attachment.m_url = reader.textOr("url", QString());
    return attachment;
}
