// The shared service module: every other part of the program reaches the error
// reporter, the settings files, the file tests, the shell and the registry through
// these services.
#pragma once

#include "services/error_log.h"
#include "services/registry_services.h"
#include "services/settings_files.h"
#include "services/shell_services.h"
