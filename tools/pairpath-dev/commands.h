#pragma once

#include <CLI/CLI.hpp>

namespace pairpath::dev {

// Each adds its subcommands to the tool.
void RegisterBoardCommands(CLI::App& app);
void RegisterContentCommands(CLI::App& app);
void RegisterSolverCommands(CLI::App& app);
void RegisterBackendCommands(CLI::App& app);
// Only where the backend client is built (not in the browser build).
void RegisterLogReportCommands(CLI::App& app);

}  // namespace pairpath::dev
