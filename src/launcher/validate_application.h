// The installation validation: whether the installation that the running program
// belongs to is fit to use.
#pragma once

namespace orv::launcher {

// Works out ClientFolder and ServerFolder (always, before any check), then checks the
// settings file beside the program, finds the server folder (offering to redirect a
// moved one through the folder picker), checks the application files this kind of run
// needs, refuses while the server is being upgraded and, for a client with a separate
// server folder, whether this computer's client is up to date (offering to start the
// setup program from the server). True: the caller goes on. False: the user has been
// told why, and the caller stops. Never lets a run-time error escape: it is reported
// through the error reporter and the result is false.
bool ValidateApplication();

}  // namespace orv::launcher
