// The fixed working files of a compaction, all beside the database being compacted.
#pragma once

#include <string>
#include <string_view>

namespace orv::compact {

// The copy that Microsoft Access compacts and the front end verifies.
inline constexpr std::string_view kTemporaryCopyName = "_tmp.accdb";
// Left by the front end beside the copy when the verification fails.
inline constexpr std::string_view kErrorLogName = "_tmp.log";
// The verified copy, copied whole beside the database before it takes the database's place.
inline constexpr std::string_view kReplacementName = "_tmp.new";

struct WorkingFiles {
    std::string temporaryCopy;
    std::string errorLog;
    std::string replacement;
};

// The folder of a path: the text before its last "\" (empty when it has none).
std::string folderOf(std::string_view path);
// The file name of a path: the text after its last "\".
std::string fileNameOf(std::string_view path);

// The working files in the database's own folder. The paths are formed from the folder,
// so a folder whose name repeats the database's file name is kept as it is.
WorkingFiles workingFilesBeside(std::string_view databasePath);

}  // namespace orv::compact
