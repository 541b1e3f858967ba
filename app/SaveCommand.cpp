/*
 * Registers the save subcommand with its show and write actions, whose callbacks run SaveTool on
 * the named file during parsing and leave its status in the caller's exitCode.
 */
#include "app/SaveCommand.h"

#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "core/save/SaveTool.h"

void AddSaveCommand(CLI::App& app, int& exitCode) {
  CLI::App* save = app.add_subcommand("save", "Show or write a save file (GameState.Gd, Promodata.Gd) as JSON");
  save->require_subcommand(1);
  // Shared by both callbacks, which run after this function has returned; exitCode is captured by
  // reference, so the caller's variable must outlive the parse.
  auto file = std::make_shared<std::string>();

  CLI::App* show = save->add_subcommand("show", "Print FILE as JSON");
  show->add_option("FILE", *file, "Progress or promotion file")->required();
  show->callback([file, &exitCode] { exitCode = ca::save::SaveTool::Show(*file, std::cout, std::cerr); });

  CLI::App* write = save->add_subcommand("write", "Write FILE from JSON on standard input");
  write->add_option("FILE", *file, "File to write; replaced only when the JSON is good")->required();
  write->callback([file, &exitCode] { exitCode = ca::save::SaveTool::Write(*file, std::cin, std::cerr); });
}
