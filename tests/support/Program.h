#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// The crash-arena program run as a user runs it: exit code and standard output.
struct ProgramResult {
  int code;
  std::string out;
};

// `args` are already quoted for the shell; stderr is dropped.
inline ProgramResult RunProgram(const std::string& args) {
  std::string cmd = std::string(CA_BINARY) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
