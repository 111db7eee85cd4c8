#include "http/app.h"
#include "http/conditional_get.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "http/visible_text.h"
#include "tasks/category_store.h"
#include "tasks/todo_json.h"

#include <cctype>
#include <regex>

namespace {

constexpr const char* kDefaultColor = "#14b8a6";
constexpr std::size_t kMaxNameCharacters = 100;

// "#rrggbb" in lower case; the "#" may be left out by the sender.
std::string checkedColor(const std::string& raw) {
    static const std::regex pattern("#?[0-9a-fA-F]{6}");
    const auto color = trimmed(raw);
    if (!std::regex_match(color, pattern))
        throw fieldError("color", "Pick a colour written as #RRGGBB.");
    std::string normalized = "#";
    for (const char c : color.substr(color.size() - 6))
        normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return normalized;
}

void listCategories(RequestContext& ctx) {
    auto db = ctx.app.db();
    applyAutoCompletion(*db);
    if (answeredNotModified(ctx, *db))
        return;
    ctx.sendJson(categoriesJson(*db, ctx.userId));
}

void createCategory(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto name = trimmed(withoutHiddenControls(requiredString(body, "name", "Give the group a name.")));
    if (name.empty())
        throw fieldError("name", "Give the group a name.");
    if (characterCount(name) > kMaxNameCharacters)
        throw fieldError("name", "Keep the group name to 100 characters.");
    const auto colorText = optionalString(body, "color");
    const auto color = colorText ? checkedColor(*colorText) : std::string(kDefaultColor);
    const auto parent = optionalInteger(body, "parent");

    auto db = ctx.app.db();
    std::int64_t id = 0;
    // The parent checked is the parent kept, even if another node removes it meanwhile.
    db->transaction([&] {
        if (parent)
            checkParentGroup(*db, ctx.userId, *parent);
        id = insertCategory(*db, ctx.userId, name, color, parent);
    });
    ctx.sendJson(categoriesJson(*db, ctx.userId, id).at(0), 201);
}

} // namespace

void registerCategoryRoutes(Router& router) {
    addRoute(router, "GET", "/api/categories/", Auth::Required, listCategories);
    addRoute(router, "POST", "/api/categories/", Auth::Required, createCategory);
}
