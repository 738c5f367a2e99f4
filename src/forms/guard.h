// The one guard through which the window layer calls every event handler of the
// program, so that no exception goes on into the window procedure that called it.
#pragma once

#include <functional>
#include <string_view>

namespace orv::forms {

// Runs one handler. The program's handlers catch their own errors and tell the user;
// whatever still gets here is written to the application log under the procedure's
// name (with the show flag off: no box) and dropped, and the caller goes on as if the
// handler had returned. On the simulated machine a programming or test-script error
// (std::logic_error) is not dropped but goes on to the test.
void runHandler(std::string_view procedure, const std::function<void()>& handler);

}  // namespace orv::forms
