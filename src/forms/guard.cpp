#include "forms/guard.h"

#include <exception>
#include <string>

#include "platform/context.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "services/error_log.h"

namespace orv::forms {

namespace {

struct Failure {
    int32_t number = err::kUnexpected;
    std::string description;
};

Failure describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RuntimeError& error) {
        return Failure{error.number(), error.description()};
    } catch (const std::exception& error) {
        return Failure{err::kUnexpected, error.what()};
    } catch (...) {
        return Failure{err::kUnexpected, "An unknown exception reached the window layer."};
    }
}

}  // namespace

void runHandler(std::string_view procedure, const std::function<void()>& handler) {
    std::exception_ptr failure;
    try {
        handler();
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    const Failure described = describe(failure);
    platform::ui().handlerFailed(failure);
    sysLogError(kFrameworkTitle, procedure, described.number, described.description, false);
}

}  // namespace orv::forms
