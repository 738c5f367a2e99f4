#include "forms/guard.h"

#include <exception>

#include "forms/failure.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "services/error_log.h"

namespace orv::forms {

void runHandler(std::string_view procedure, const std::function<void()>& handler) {
    std::exception_ptr failure;
    try {
        handler();
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    const FailureReport described = describeFailure(failure);
    platform::ui().handlerFailed(failure);
    sysLogError(kFrameworkTitle, procedure, described.number, described.description, false);
}

}  // namespace orv::forms
