#pragma once
// `tormevik prefs ...`: saved progress for players backing it up and for testers.
//   list                      every entry of the game that is set, with its value
//   get KEY [--plain]         one value
//   set KEY VALUE [--plain]   write one value and save
//   export FILE / import FILE  all entries as JSON, and back
// Only entries of the game's entry table are ever shown in the clear; other keys in the store
// are listed by their stored (hashed) key alone.
#include <cstdio>
#include <string>
#include <vector>

// `args` are the words after "prefs". Returns the exit code: 0 done, 1 failed, 2 bad usage.
int runPrefsTool(const std::vector<std::string>& args, const std::string& dataDir,
                 std::FILE* out = stdout, std::FILE* err = stderr);
