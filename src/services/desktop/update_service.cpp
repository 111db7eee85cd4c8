#include "services/desktop/update_service.h"

UpdateService& UpdateService::instance() {
    static UpdateService service;
    return service;
}

QCoro::Task<std::optional<AvailableUpdate>> UpdateService::check() {
    co_return std::nullopt;
}
