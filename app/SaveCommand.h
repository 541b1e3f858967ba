#pragma once

namespace CLI {
class App;
}

// `crash-arena save show FILE` prints a progress or promotion file as JSON;
// `crash-arena save write FILE` writes one from JSON on standard input. Bad
// files and bad JSON exit with 2 and write nothing.
void AddSaveCommand(CLI::App& app, int& exitCode);
