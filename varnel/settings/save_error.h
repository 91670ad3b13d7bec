#pragma once
// Why a save of the settings file left it as it was.

namespace settings {

enum class SaveError {
  kNone,           // written, or nothing to write
  kUnreadable,     // the file could not be read, so it is never overwritten
  kNotWritable,    // the user may not write the file (or create it in its folder)
  kNotRegular,     // the path names a folder, a device or the like
  kNoFolder,       // the file's folder does not exist
  kUnsafeLink,     // a symbolic link of another user in a folder others may write
  kLocked,         // another save held the file locked for too long
  kNoStateFolder,  // no copy of an in-place save could be kept in the state folder
  kIo,             // a read, write or flush failed (a full disk, for one)
};

}  // namespace settings
