// The start-up module of the launcher: the start procedure, run state, installation
// validation, Microsoft Access detection, trusted locations, command lines, the in-use
// test and the hold splash's window hook.
#pragma once

#include "launcher/access_command_lines.h"
#include "launcher/access_detection.h"
#include "launcher/database_lock.h"
#include "launcher/installed_clients.h"
#include "launcher/run_state.h"
#include "launcher/splash_hook.h"
#include "launcher/start_up.h"
#include "launcher/trusted_locations.h"
#include "launcher/validate_application.h"
