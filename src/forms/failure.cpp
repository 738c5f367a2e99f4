#include "forms/failure.h"

#include <new>

#include "platform/context.h"
#include "platform/error.h"
#include "platform/ui.h"

namespace orv::forms {

FailureReport describeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RuntimeError& error) {
        return FailureReport{error.number(), error.description()};
    } catch (const std::bad_alloc&) {
        return FailureReport{err::kOutOfMemory, std::string(errorText(err::kOutOfMemory))};
    } catch (const std::exception& error) {
        return FailureReport{err::kUnexpected, error.what()};
    } catch (...) {
        return FailureReport{err::kUnexpected, "An unexpected error occurred."};
    }
}

FailureReport caughtFailure() {
    const std::exception_ptr failure = std::current_exception();
    platform::ui().failureCaught(failure);
    return describeFailure(failure);
}

}  // namespace orv::forms
