#include "brenu_app.h"

#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "theme.h"

extern void qml_register_types_Brenu();

namespace {
BrenuApp* g_current = nullptr;
}

BrenuApp::BrenuApp(ApiClient* api, SettingsService* settings, QObject* parent)
    : QObject(parent)
    , m_api(api) {
    // The stores in their fixed order: account, tasks, settings.
    m_auth = std::make_unique<AuthProvider>(api);
    m_auth->bootstrap();
    // Created empty; the task list starts its loading.
    m_todos = std::make_unique<TodoProvider>(api, settings);
    m_settings = std::make_unique<SettingsProvider>(settings);
    m_settings->load();
    m_theme = std::make_unique<Theme>(m_settings.get());
    g_current = this;
}

BrenuApp::~BrenuApp() {
    if (g_current == this)
        g_current = nullptr;
}

BrenuApp* BrenuApp::current() {
    return g_current;
}

void registerBrenuQml() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qml_register_types_Brenu();
    Theme::loadBundledFonts();
}
