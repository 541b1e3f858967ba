#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

// The crash-arena program run as a user runs it: exit code, standard output
// and, for failure messages, standard error and the signal that ended it.
struct ProgramResult {
  int code;  // -1 when a signal ended the program
  std::string out;
  std::string err;
  int signal = 0;
  // For a failed expectation: how the program ended and what it said on stderr.
  std::string why() const {
    std::string how = signal ? std::string("killed by signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")"
                             : "exit code " + std::to_string(code);
    return how + "\n--- stderr ---\n" + err;
  }
};

// `args` are already quoted for the shell.
inline ProgramResult RunProgram(const std::string& args) {
  TempDir dir;
  std::string errFile = (dir / "stderr").string();
  std::string cmd = std::string(CA_BINARY) + " " + args + " 2>'" + errFile + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  int status = pclose(pipe);
  std::ifstream in(errFile);
  std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The shell reports a child killed by signal N as exit code 128 + N.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  int sig = WIFSIGNALED(status) ? WTERMSIG(status) : (code > 128 && code < 160 ? code - 128 : 0);
  if (sig) code = -1;
  return {code, out, err, sig};
}
