// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "category.h"
#include "models/text/visible_text.h"

#include "colour_value.h"
#include "json_reader.h"
#include "optional_variant.h"

// Reads a task group from JSON and answers what the user may do with it. Permissions come from the
// access text alone, and absent optional values reach QML through the variant getters.
Category Category::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "Category");
    Category category;
    category.m_id = reader.requiredInt("id");
    category.m_name = withoutHiddenControls(reader.requiredText("name"));
    category.m_color = reader.textOr("color", QStringLiteral("#14b8a6"));
    category.m_todoCount = reader.intOr("todo_count", 0);
    category.m_parent = reader.optionalInt("parent");
    // pathLabel tests only for presence, so an empty text kept here would show as " / Errands".
    category.m_parentName = reader.nonEmptyText("parent_name");
    // An answer without this field counts as the user's own group, with editing allowed.
    category.m_access = reader.textOr("access", QStringLiteral("owner"));
    category.m_isShared = reader.boolOr("is_shared", false);
    category.m_shareCount = reader.intOr("share_count", 0);
    category.m_ownerName = visibleName(reader.optionalText("owner_name"));
    return category;
}

bool Category::canEdit() const {
    // Any other text, such as "read", denies editing, yet still counts as shared with the user.
    return m_access == u"owner" || m_access == u"write";
}

bool Category::isMine() const {
    return m_access == u"owner";
}

bool Category::sharedWithMe() const {
    // Independent of m_isShared, which is stored as received.
    return m_access != u"owner";
}

quint32 Category::colorValue() const {
    // Matches the default text "#14b8a6", with full alpha added.
    return colourValueFromText(m_color, 0xFF14B8A6);
}

QString Category::pathLabel() const {
    if (!m_parentName)
        return m_name;
    return *m_parentName + QStringLiteral(" / ") + m_name;
}

QVariant Category::parentOrNull() const {
    return variantOrNull(m_parent);
}
QVariant Category::parentNameOrNull() const {
    return variantOrNull(m_parentName);
}
QVariant Category::ownerNameOrNull() const {
    return variantOrNull(m_ownerName);
}
QString Category::colorValueName() const {
    return colourValueName(colorValue());
}
