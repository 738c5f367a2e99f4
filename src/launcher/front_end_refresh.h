// The refresh of a client's local front end from the server after a compaction.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace orv::launcher {

// The paths of one launch, worked out from the two settings files and the run state.
struct FrontEndPaths {
    std::string serverFrontEnd;  // ServerFolder + "\" + the server copy's [Client] FEDatabase
    std::string localFrontEnd;   // ClientFolder + "\" + the client copy's [Client] FEDatabase
};
FrontEndPaths frontEndPaths();

// The file the server front end is first copied to, beside the local front end: its
// name ends in no database extension, so nothing takes it for a database.
std::string frontEndDownloadFile(std::string_view localFrontEnd);

// Whether a refresh is due by the two [Server] LastCompacted values: the server's is a
// date, and the client's is missing, not a date, or an earlier date.
bool frontEndRefreshDue(const OptText& serverLastCompacted, const OptText& clientLastCompacted);

// Copies the server front end over the local one without ever leaving the user without
// a front end: the copy goes to frontEndDownloadFile first and is put in the local front
// end's place in one step only once it is whole (putCopyInPlace, which waits up to 5 s
// while a file is held open for a moment). On a failure the local front end is as it
// was, the download file is gone (where it can be removed), and the RuntimeError goes on
// to the caller.
void replaceLocalFrontEnd(std::string_view serverFrontEnd, std::string_view localFrontEnd);

// The refresh of a normal launch, for an online client separate from the server whose
// local front end is not open: when frontEndRefreshDue, replaces the local front end and
// then writes the server's LastCompacted text into the client copy. A refused write is in
// the application log (the next launch copies again). Failures of the copy reach the
// caller, with the client's LastCompacted left as it was.
void refreshFrontEndIfCompacted(const FrontEndPaths& paths);

}  // namespace orv::launcher
