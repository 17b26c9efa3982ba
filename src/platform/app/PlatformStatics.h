#pragma once

namespace platform {

// Puts back what the platform keeps between one use and the next as a fresh
// process has it: the asset libraries and their cache, the registered fonts
// and the default face's file, the log's sink, the storage trouble noted in
// a run, the link-rename switches of FileSystem, the clock, the mouse's
// visibility and every line said once in the run (SaidOnce.h). Tests call it
// in their set-up, beside kite::resetStatics(), and the harness at each boot.
//
// The process's input stays: the command line main handed over, and what a
// sandbox of the tests sets for its own life (the storage folder's override,
// the engine save's environment), which the sandbox puts back.
void resetStatics();

} // namespace platform
